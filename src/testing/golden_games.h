// The golden check: seeded headless games whose every screen (text, colours,
// cursor) at every paint and every prompt, the plain transcript, the printed
// listing and the record files are folded into digests. Kept in the repository
// (golden/screens.txt), they pin everything the game shows and stores.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "testing/golden_dump.h"

namespace trudgemere::testing {

// How many games the stored digests hold.
inline constexpr int goldenGameCount = 240;

// What a golden game left behind, handed to a watcher when it is over. The
// views are valid during that call only.
struct GoldenGameOver {
    int seed;
    int screens;    // how many screens were folded in (and handed out)
    bool finished;  // the game came to its end, rather than to the keyboard's closing
    std::string_view transcript;
    std::string_view listing;                         // what was printed
    const std::map<std::string, std::string>& files;  // all the record files so far
    std::string_view digestLine;                      // the game's line of goldenDigests
};

// Sees the golden games as they are played, in order: each screen at the
// moment the digest folds it, then each game's end.
class GoldenWatcher {
  public:
    virtual ~GoldenWatcher() = default;
    // Screen `number` (from 1, as the digest counts them) of game `seed`.
    virtual void screen(int seed, int number, ScreenKind kind, const Screen& screen) = 0;
    virtual void gameOver(const GoldenGameOver& over) = 0;
};

// One line per game, seeds 1..`games`, played in order on one set of record
// files in memory (so the all-time tables fill up as the games go by):
// "game <seed> players <n> screens <count> digest <hex> files <hex>". Game
// k has 1 + k % 6 players and set-up names that take turns at the name
// commands; every eighth game answers even its set-up at random. The watcher,
// when there is one, is handed every screen folded in and every game's end.
std::vector<std::string> goldenDigests(int games = goldenGameCount,
                                       GoldenWatcher* watcher = nullptr);

// Golden game `seed` as text (see golden_dump.h), played as goldenDigests
// plays it, after games 1..seed-1.
struct GoldenShow {
    // Its digest line; then every screen (or only screen `onlyScreen` when
    // that is not 0); then, for every screen, the parts "end" (end or input
    // closed), "transcript", "listing" and "file <name>" for each record file.
    std::string dump;
    int screens = 0;  // how many screens the game has
};
GoldenShow showGoldenGame(int seed, int onlyScreen = 0);

}  // namespace trudgemere::testing
