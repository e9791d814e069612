// The seeded games still show and store exactly what the stored digests say.
// After a change that alters screens or record files on purpose, remake them
// with `make golden` (see golden/README.md) and commit golden/screens.txt.
#include "testing/golden_games.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace trudgemere::testing
