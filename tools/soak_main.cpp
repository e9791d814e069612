// The long soak: plays many random headless games and checks every rule
// between phases. Usage: trudgemere_soak [games] [first seed]
// Exits with status 1 when any game failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/soak.h"

int main(int argc, char** argv) {
    trudgemere::testing::SoakOptions options;
    options.games = 10000;
    if (argc > 1) options.games = std::atoi(argv[1]);
    if (argc > 2)
        options.firstSeed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    if (options.games < 1) {
        std::fprintf(stderr, "usage: %s [games] [first seed]\n", argv[0]);
        return 2;
    }
    const int step = options.games >= 20 ? options.games / 20 : 1;
    options.onGame = [&](int game) {
        if ((game + 1) % step == 0) std::fprintf(stderr, "  %d games\n", game + 1);
    };

    const auto start = std::chrono::steady_clock::now();
    const trudgemere::testing::SoakReport report = trudgemere::testing::runSoak(options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s", report.summary().c_str());
    std::printf("%.1f s, %.0f games a second, seeds %u..%u\n", seconds, report.games / seconds,
                options.firstSeed, options.firstSeed + static_cast<unsigned>(options.games) - 1);
    return report.passed() ? 0 : 1;
}
