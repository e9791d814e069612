/*
 * Runs a game over queued answer lines and builds two such scripts: a full one for any player
 * count and a set-up alone for six.
 */
#include "testing/headless.h"

#include "game/run_game.h"

namespace trudgemere::testing {

bool HeadlessGame::run() {
    try {
        runGame(game);
        return true;
    } catch (const InputClosed&) {
        // Only a closed input counts as an unfinished game; any other exception reaches the
        // caller.
        return false;
    }
}

std::vector<std::string> quietGameScript(int players) {
    std::vector<std::string> lines{std::to_string(players)};
    for (int p = 1; p <= players; ++p) {
        lines.push_back("Player " + std::to_string(p));
        for (int n = 1; n <= 5; ++n)
            lines.push_back("P" + std::to_string(p) + "n" + std::to_string(n));
    }
    // With 2 players the script holds 1 + 12 + 62 + 10 = 85 lines.
    for (int i = 0; i < 31 * players; ++i) lines.push_back("0");
    for (int i = 0; i < 10; ++i) lines.push_back("");
    return lines;
}

const std::vector<std::string>& sixPlayerSetUp() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> made{"6"};
        for (int p = 1; p <= 6; ++p) {
            made.push_back("Player " + std::to_string(p));
            for (int n = 1; n <= 5; ++n)
                made.push_back("Person " + std::to_string(p) + "." + std::to_string(n));
        }
        return made;
    }();
    return lines;
}

}  // namespace trudgemere::testing
