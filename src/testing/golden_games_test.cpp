// The seeded games still show and store exactly what the stored digests say.
// After a change that alters screens or record files on purpose, remake them
// with `make golden` (see golden/README.md) and commit golden/screens.txt.
#include "testing/golden_games.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "testing/shell_support.h"

namespace trudgemere::testing {
namespace {

std::vector<std::string> storedDigests() {
    std::ifstream file(std::string(TRUDGEMERE_SOURCE_DIR) + "/golden/screens.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST(GoldenGames, EveryScreenAndRecordFileIsAsStored) {
    const std::vector<std::string> stored = storedDigests();
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(goldenGameCount))
        << "golden/screens.txt is missing or short: run `make golden`";
    const std::vector<std::string> now = goldenDigests();
    int differences = 0;
    for (std::size_t i = 0; i < stored.size() && differences < 5; ++i) {
        if (now[i] != stored[i]) {
            ++differences;
            ADD_FAILURE() << "stored: " << stored[i] << "\nnow:    " << now[i];
        }
    }
}

// A game's show is played in the sequence (game 2 after game 1) and holds each
// screen its digest counts; asked for one screen, it holds that one alone.
TEST(GoldenGames, AShowIsOfTheGameItsDigestLineCounts) {
    const std::string line = goldenDigests(2)[1];
    const GoldenShow show = showGoldenGame(2);
    ASSERT_EQ(show.dump.substr(0, show.dump.find('\n')), line);
    EXPECT_NE(line.find(" screens " + std::to_string(show.screens) + " "), std::string::npos);
    int screens = 0;
    for (std::size_t at = 0; (at = show.dump.find("\n== screen ", at)) != std::string::npos; ++at) {
        ++screens;
    }
    EXPECT_EQ(screens, show.screens);

    const std::size_t seventh = show.dump.find("\n== screen 7 ") + 1;
    const std::size_t eighth = show.dump.find("\n== screen 8 ") + 1;
    EXPECT_EQ(showGoldenGame(2, 7).dump, line + "\n" + show.dump.substr(seventh, eighth - seventh));
}

struct Refusal {
    const char* arguments;
    const char* error;
};

// trudgemere_golden names a bad argument in one line and exits with status 2.
TEST(GoldenGames, TheToolRefusesBadArgumentsInOneLine) {
    const Refusal refusals[] = {
        {"0", "the game count must be a whole number from 1, not '0'"},
        {"12x", "the game count must be a whole number from 1, not '12x'"},
        {"3 4", "unexpected argument '4'"},
        {"--shwo 3", "unknown option '--shwo'"},
        {"--show", "--show needs a game number"},
        {"--show -1", "--show needs a game number from 1, not '-1'"},
        {"--show 3 --show 4", "--show is given twice"},
        {"--screen 2", "--screen goes with --show"},
        {"--show 1 --screen x", "--screen needs a screen number from 1, not 'x'"},
        {"5 --show 1", "the game count '5' does not go with --show"},
        {"--show 1 --screen 100000", "--screen 100000: game 1 has 313 screens"},
    };
    const std::string errors = ::testing::TempDir() + "golden-refusal.txt";
    for (const Refusal& refusal : refusals) {
        const int status = std::system((quote(TRUDGEMERE_GOLDEN_BINARY) + " " + refusal.arguments +
                                        " > /dev/null 2> " + quote(errors))
                                           .c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << refusal.arguments;
        EXPECT_EQ(readFile(errors), std::string("trudgemere_golden: ") + refusal.error + "\n")
            << refusal.arguments;
    }
}

}  // namespace
}  // namespace trudgemere::testing
