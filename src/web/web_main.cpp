// The game in a web page: the browser's terminal, clock, calendar, storage and
// downloads under the same game as the real program's. The page passes its
// options as arguments: "speed=N" runs the game's clock N times faster, and
// "seed=N" fixes the random numbers (for tests), which are otherwise seeded
// from the clock.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "game/run_game.h"
#include "model/game.h"
#include "portable/clock_random.h"
#include "web/browser_records.h"
#include "web/page_bridge.h"
#include "web/web_clock.h"
#include "web/web_terminal.h"

namespace {

// The number after "name=" in the argument, when the argument has that name.
std::optional<double> option(std::string_view argument, std::string_view name) {
    if (argument.size() <= name.size() || argument.substr(0, name.size()) != name ||
        argument[name.size()] != '=') {
        return std::nullopt;
    }
    const std::string value(argument.substr(name.size() + 1));
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0') return std::nullopt;
    return number;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace trudgemere;
    double speed = 1;
    std::optional<std::uint32_t> seed;
    for (int i = 1; i < argc; ++i) {
        if (const auto value = option(argv[i], "speed")) speed = *value;
        if (const auto value = option(argv[i], "seed");
            value && *value >= 0 && *value < 4294967296.0) {
            seed = static_cast<std::uint32_t>(*value);
        }
    }
    WebTerminal terminal;
    WebClock clock(speed);
    ClockRandom random = seed ? ClockRandom(*seed) : ClockRandom(clock);
    WebCalendar calendar;
    BrowserRecordFiles files;
    DownloadPrinter printer;
    Game game(Platform{terminal, clock, random, calendar, files, printer});
    runGame(game);
    terminal.paint(game.screen);
    page::gameOver();
    return 0;
}
