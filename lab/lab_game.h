// One seeded headless game of the real engine with every seat played by a
// strategy: waits skipped, record files and the printer in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "strategy.h"

namespace trudgemere::lab {

// What the lab keeps of one seat at the end of a game.
struct SeatResult {
    float fortune = 0;              // thousands of pounds, as the final results show it
    std::uint16_t retirements = 0;  // retirements at the top of a career, all five people
    std::uint8_t awards = 0;        // career awards the five people hold at the end
};

// The seeds of a run: each game's engine seed and each seat's strategy seed
// come from the run's seed and the game's number alone.
std::uint32_t engineSeed(std::uint64_t runSeed, std::uint64_t game);
std::uint64_t seatSeed(std::uint64_t runSeed, std::uint64_t game, int seat);

// The set-up answers: the player count, then "Player <p>" and the people
// "P<p>n<n>" (no name is a set-up command).
std::vector<std::string> setUpLines(int players);

// Plays game `game` (from 1) of a run with seed `runSeed`; seat p (1..players)
// is played by `seats[p - 1]`. Fills `results` with one entry per seat. When
// `answers` is given it receives every answer typed at an offer, in order.
// Throws std::runtime_error when the game does not reach its end.
void playLabGame(std::uint64_t runSeed, std::uint64_t game,
                 const std::vector<const StrategyKind*>& seats, SeatResult* results,
                 std::vector<int>* answers = nullptr);

}  // namespace trudgemere::lab
