// A whole lab run: many seeded games spread over threads. The results depend
// on the plan alone, never on the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lab_game.h"
#include "strategy.h"

namespace trudgemere::lab {

struct RunPlan {
    int players = 4;          // 1..6
    std::uint64_t games = 1;  // at least 1
    std::uint64_t seed = 1;
    std::vector<const StrategyKind*> strategies;  // at least one, in the order given
    unsigned threads = 1;                         // at least 1
};

// The strategy of seat `seat` (1..players) in game `game` (from 1). The seats
// of the whole run are counted in turn, game after game, and take the
// strategies in turn, so every strategy plays even when there are more
// strategies than seats at one table.
std::size_t seatStrategy(const RunPlan& plan, std::uint64_t game, int seat);

// Every seat of every game: game g's seat p at index (g - 1) × players + p - 1.
struct RunResults {
    std::vector<SeatResult> seats;
};

// Plays every game of the plan on plan.threads threads. `progress`, when set,
// is called on the calling thread about ten times a second with the games
// done so far. Throws std::runtime_error when a game fails.
RunResults runGames(const RunPlan& plan,
                    const std::function<void(std::uint64_t done)>& progress = {});

}  // namespace trudgemere::lab
