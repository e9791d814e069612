// Prints the golden digests of the seeded headless games, one line per game;
// `make golden` stores them in golden/screens.txt. Or shows one game of the
// sequence as text: every screen, then what the game left behind.
// Usage: trudgemere_golden [games]
//        trudgemere_golden --show SEED [--screen N]
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/golden_games.h"

namespace {

// What the command line asks for; `error` is set when it is not understood.
struct Request {
    int games = trudgemere::testing::goldenGameCount;
    int showSeed = 0;  // 0: print the digests
    int screen = 0;    // with showSeed: only this screen
    std::string error;
};

// The whole number from 1 in `text`, or nullopt.
std::optional<int> positive(std::string_view text) {
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// Reads the arguments; each fault is named in one line.
Request readRequest(const std::vector<std::string_view>& arguments) {
    Request request;
    std::string_view gamesGiven;  // the game count's argument, if any
    for (std::size_t i = 0; i < arguments.size() && request.error.empty(); ++i) {
        const std::string_view argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        const std::string value = hasValue ? std::string(arguments[i + 1]) : "";
        if (argument == "--show" || argument == "--screen") {
            const bool show = argument == "--show";
            int& number = show ? request.showSeed : request.screen;
            const char* what = show ? "a game number" : "a screen number";
            const auto given = hasValue ? positive(value) : std::nullopt;
            if (number != 0) {
                request.error = std::string(argument) + " is given twice";
            } else if (!hasValue) {
                request.error = std::string(argument) + " needs " + what;
            } else if (!given) {
                request.error =
                    std::string(argument) + " needs " + what + " from 1, not '" + value + "'";
            } else {
                number = *given;
                ++i;
            }
        } else if (argument.starts_with("-")) {
            request.error = "unknown option '" + std::string(argument) + "'";
        } else if (!gamesGiven.empty()) {
            request.error = "unexpected argument '" + std::string(argument) + "'";
        } else if (const auto games = positive(argument)) {
            request.games = *games;
            gamesGiven = argument;
        } else {
            request.error =
                "the game count must be a whole number from 1, not '" + std::string(argument) + "'";
        }
    }
    if (!request.error.empty()) return request;
    if (request.screen != 0 && request.showSeed == 0) request.error = "--screen goes with --show";
    if (!gamesGiven.empty() && request.showSeed != 0) {
        request.error = "the game count '" + std::string(gamesGiven) + "' does not go with --show";
    }
    return request;
}

}  // namespace

int main(int argc, char** argv) {
    const Request request = readRequest(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!request.error.empty()) {
        std::fprintf(stderr, "trudgemere_golden: %s\n", request.error.c_str());
        return 2;
    }
    if (request.showSeed != 0) {
        const trudgemere::testing::GoldenShow show =
            trudgemere::testing::showGoldenGame(request.showSeed, request.screen);
        if (request.screen > show.screens) {
            std::fprintf(stderr, "trudgemere_golden: --screen %d: game %d has %d screens\n",
                         request.screen, request.showSeed, show.screens);
            return 2;
        }
        std::fwrite(show.dump.data(), 1, show.dump.size(), stdout);
        return 0;
    }
    for (const std::string& line : trudgemere::testing::goldenDigests(request.games)) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
