// Prints the golden digests of the seeded headless games, one line per game;
// `make golden` stores them in golden/screens.txt. Usage: trudgemere_golden [games]
#include <cstdio>
#include <cstdlib>

#include "testing/golden_games.h"

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : trudgemere::testing::goldenGameCount;
    if (games < 1) {
        std::fprintf(stderr, "usage: %s [games]\n", argv[0]);
        return 2;
    }
    for (const std::string& line : trudgemere::testing::goldenDigests(games)) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
