// A whole game driven by fuzzed answers and fuzzed random numbers. The first
// bytes become random draws, the rest the typed lines. After every phase the
// money rules must hold: no negative earnings or fortunes, each fortune the
// sum of its people's earnings, every amount finite. The game must end: either
// it runs out of answers, or it plays exactly 31 years and reaches the closing
// screen with the record files saved whole.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testing/headless.h"
#include "testing/soak.h"

using namespace trudgemere;
using namespace trudgemere::testing;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// 40 or 102 lines, each ended by CR LF.
void checkSaved(const MemoryRecordFiles& files, const char* name, std::size_t lines) {
    const auto found = files.files.find(name);
    check(found != files.files.end());
    std::size_t count = 0;
    for (std::size_t at = 0; (at = found->second.find("\r\n", at)) != std::string::npos; at += 2)
        ++count;
    check(count == lines && found->second.size() >= 2 &&
          found->second.compare(found->second.size() - 2, 2, "\r\n") == 0);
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
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    // Keep the game short enough for the fuzzer: one to three players.
    if (!lines.empty() && !lines[0].empty()) lines[0] = std::to_string(1 + (data[size - 1] % 3));

    HeadlessGame headless(lines);
    headless.random.add(draws);
    // The phases belong to the years only, so the POLICE penalty after the
    // last year, which breaks the money sum on purpose, is not checked.
    std::vector<std::string> problems;
    const auto checkPhase = checkEveryPhase(headless.game, problems);
    int yearEnds = 0;
    headless.game.afterPhase = [&](std::string_view phase) {
        checkPhase(phase);
        check(problems.empty());
        if (phase == "announceYearEnd") ++yearEnds;
    };
    const bool finished = headless.run();
    check(yearEnds <= 31);
    if (finished) {
        check(yearEnds == 31);
        check(headless.transcript().find("Thanks for playing") != std::string::npos);
        checkSaved(headless.files, "TR.TXT", 40);
        checkSaved(headless.files, "TR2.TXT", 40);
        checkSaved(headless.files, "TR3.TXT", 102);
    }
    return 0;
}
