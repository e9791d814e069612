// Whole six-player headless games per second on one core: random answers to
// every offer, the virtual clock skipping every wait, record files and the
// printer in memory. Built on Google Benchmark when it is installed, else a
// plain timed loop (TRUDGEMERE_PLAIN_BENCH).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/run_game.h"
#include "model/game.h"
#include "testing/headless.h"
#include "testing/random_keyboard.h"
#include "testing/test_platform.h"

#ifndef TRUDGEMERE_PLAIN_BENCH
#include <benchmark/benchmark.h>
#endif

namespace {

using namespace trudgemere;
using namespace trudgemere::testing;

// Plays one game; false when it did not reach its end.
bool playSixPlayerGame(std::uint32_t seed, MemoryRecordFiles& files) {
    RandomKeyboard keyboard(seed);
    keyboard.typeFirst(sixPlayerSetUp());
    SeededMachine machine(seed);
    Game game(machine.platform(keyboard, files));
    try {
        runGame(game);
    } catch (const InputClosed&) {
        return false;
    }
    files.writes.clear();
    return game.state.playerCount == 6;
}

}  // namespace

#ifndef TRUDGEMERE_PLAIN_BENCH

static void SixPlayerGame(benchmark::State& state) {
    MemoryRecordFiles files;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        if (!playSixPlayerGame(seed++, files)) state.SkipWithError("a game did not finish");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items/s = whole games a second");
}
BENCHMARK(SixPlayerGame)->Unit(benchmark::kMillisecond)->MinTime(3);

#endif

namespace {

// `--games N`: seeds 1..N and nothing else, for a profiler's exact counts
// (valgrind --tool=callgrind build/trudgemere_bench --games 20).
int playCountedGames(int count) {
    MemoryRecordFiles files;
    for (int seed = 1; seed <= count; ++seed) {
        if (!playSixPlayerGame(static_cast<std::uint32_t>(seed), files)) {
            std::fprintf(stderr, "game %d did not finish\n", seed);
            return 1;
        }
    }
    std::printf("%d six-player games played\n", count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--games") return playCountedGames(std::atoi(argv[2]));
#ifndef TRUDGEMERE_PLAIN_BENCH
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
#else
    MemoryRecordFiles files;
    std::uint32_t seed = 1;
    int games = 0;
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    while (seconds < 3) {
        if (!playSixPlayerGame(seed++, files)) {
            std::fprintf(stderr, "game %d did not finish\n", games);
            return 1;
        }
        ++games;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("%d six-player games in %.2f s: %.1f games a second, %.3f ms a game\n", games,
                seconds, games / seconds, 1000 * seconds / games);
    return 0;
#endif
}
