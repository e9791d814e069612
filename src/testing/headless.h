// Plays whole games in-process: scripted answers, a virtual clock, scripted or
// seeded random numbers, record files in memory.
#pragma once

#include <string>
#include <vector>

#include "testing/test_platform.h"

namespace trudgemere::testing {

struct HeadlessGame : TestGame {
    // Queues these answer lines, one per prompt.
    explicit HeadlessGame(const std::vector<std::string>& lines = {}) { keyboard.typeLines(lines); }

    // Runs the whole game. True when it reached its end; false when the script
    // ran out first (the game then stopped as on a closed input).
    bool run();

    // Everything printed so far, code page 437, one "\n" per screen row.
    std::string_view transcript() const { return game.screen.transcript(); }
};

// The answers of a game in which nobody ever takes a job: the player count,
// the names, "0" to every offer, then enough empty lines for the end screens.
std::vector<std::string> quietGameScript(int players);

// The set-up answers of six players with ordinary names (so no set-up
// command runs): "6", then "Player p" and "Person p.n" for each. Made once,
// so that a benchmark measures its games, not the building of their script.
const std::vector<std::string>& sixPlayerSetUp();

}  // namespace trudgemere::testing
