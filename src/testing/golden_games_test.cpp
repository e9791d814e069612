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

}  // namespace
}  // namespace trudgemere::testing
