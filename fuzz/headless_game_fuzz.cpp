// A whole game driven by fuzzed answers and fuzzed random numbers. The first
// bytes become random draws, the rest the typed lines. After every phase the
// money rules must hold; the game must end (finished or out of input).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testing/headless.h"

using namespace trudgemere;
using namespace trudgemere::testing;

namespace {

void checkMoney(const GameState& state) {
    for (int p = 1; p <= state.playerCount; ++p) {
        const Player& player = state.players[p];
        float sum = 0;
        for (int n = 1; n <= 5; ++n) {
            if (player.people[n].earnings < 0) std::abort();
            sum += player.people[n].earnings;
        }
        if (player.fortune < 0 || player.fortune != sum) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t randomBytes = std::min<std::size_t>(size / 2, 2048);
    std::vector<float> draws;
    for (std::size_t i = 0; i + 2 <= randomBytes; i += 2) {
        draws.push_back(static_cast<float>(data[i] << 8 | data[i + 1]) / 65536.0f);
    }
    std::vector<std::string> lines{""};
    for (std::size_t i = randomBytes; i < size; ++i) {
        if (data[i] == '\n') lines.emplace_back();
        else lines.back() += static_cast<char>(data[i]);
    }
    // Keep the game short enough for the fuzzer: one to three players.
    if (!lines.empty() && !lines[0].empty()) lines[0] = std::to_string(1 + (data[size - 1] % 3));

    HeadlessGame headless(lines);
    headless.random.add(draws);
    bool afterYears = false;
    headless.game.afterPhase = [&](std::string_view phase) {
        if (!afterYears) checkMoney(headless.game.state);
        if (phase == "announceYearEnd" && headless.game.state.yearsLeft == 0) afterYears = true;
    };
    headless.run();
    return 0;
}
