// Plays many whole games on random answers and checks the game's invariants
// after every phase of every year: the short form runs with the tests, the
// long form from tools/.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"

namespace trudgemere::testing {

// What one soak run saw; `problems` holds the first faults found (at most
// `maxProblems` of them), each naming its game's seed.
struct SoakReport {
    int games = 0;
    int failedGames = 0;
    std::vector<std::string> problems;
    std::map<int, int> gamesByPlayerCount;
    std::map<std::string, int> gamesWithCommand;  // exact command words typed as names
    long long answers = 0;
    long long wars = 0, retirements = 0, lifetimeAwards = 0, thefts = 0, arrests = 0, hires = 0;

    bool passed() const { return failedGames == 0; }
    std::string summary() const;
};

struct SoakOptions {
    int games = 300;
    std::uint32_t firstSeed = 1;  // game k plays on seed firstSeed + k
    std::size_t maxProblems = 20;
    // Called after each game with its number (from 0); for progress output.
    std::function<void(int game)> onGame;
    // Called after each phase, before the checks; lets a test plant a fault to
    // show that the checks see it.
    std::function<void(Game& game, std::string_view phase)> tamper;
};

// Plays `options.games` games, each on its own seed, sharing one set of record
// files in memory (so the all-time tables fill up as games go by) and an
// in-memory printer. A game fails when a check fails after any phase, when it
// does not print exactly 31 end-of-year notices, when it does not reach the
// closing screen, or when it throws.
SoakReport runSoak(const SoakOptions& options);

// A check to call after each phase of the years (as Game::afterPhase does): it
// adds to `problems` every rule the state breaks, as the soak checks them
// (phase order, money adding up, ranks, counters, the war). `problems` must
// outlive the check.
std::function<void(std::string_view phase)> checkEveryPhase(Game& game,
                                                            std::vector<std::string>& problems);

// The faults of one game on `seed` (none when it is sound), as runSoak checks it.
std::vector<std::string> soakOneGame(std::uint32_t seed);

}  // namespace trudgemere::testing
