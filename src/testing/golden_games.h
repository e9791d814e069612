// The golden check: seeded headless games whose every screen (text, colours,
// cursor) at every paint and every prompt, the plain transcript, the printed
// listing and the record files are folded into digests. Kept in the repository
// (golden/screens.txt), they pin everything the game shows and stores.
#pragma once

#include <string>
#include <vector>

namespace trudgemere::testing {

// How many games the stored digests hold.
inline constexpr int goldenGameCount = 240;

// One line per game, seeds 1..`games`, played in order on one set of record
// files in memory (so the all-time tables fill up as the games go by):
// "game <seed> players <n> screens <count> digest <hex> files <hex>". Game
// k has 1 + k % 6 players and set-up names that take turns at the name
// commands; every eighth game answers even its set-up at random.
std::vector<std::string> goldenDigests(int games = goldenGameCount);

}  // namespace trudgemere::testing
