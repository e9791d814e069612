#include "console/waits.h"

#include <algorithm>

#include "console/console.h"
#include "console/line_input.h"

namespace trudgemere {

namespace {

// The longest a wait sleeps before it looks at the clock again.
constexpr double longestLookAway = 0.25;

// A wait of `length` seconds on a clock that may be set back meanwhile: it
// looks at the clock at least every quarter of a second, so that a clock set
// back is seen at once, and then waits the full time again from there. Kept
// out of line: the wait on a steady clock, the common one, then saves and
// restores none of the registers this loop needs.
[[gnu::noinline]] void watchClockFor(Game& game, double length) {
    Clock& clock = game.platform.clock;
    double start = clock.secondsSinceMidnight();
    for (;;) {
        const double elapsed = clock.secondsSinceMidnight() - start;
        if (elapsed >= length) return;
        if (elapsed < -100) {
            start = clock.secondsSinceMidnight();
            setColour(game, 4);
            printText(game, "Timing Error! Game continues.");
            endLine(game);
            game.platform.terminal.paint(game.screen);
            continue;
        }
        clock.sleep(std::min(length - elapsed, longestLookAway));
    }
}

}  // namespace

void pauseSeconds(Game& game, float seconds) {
    const double length = std::max(0.0f, seconds);
    Clock& clock = game.platform.clock;
    game.platform.terminal.paint(game.screen);
    if (!(length > 0)) return;
    // A clock that nothing can set back meanwhile has no error to look for:
    // the whole wait is one sleep, without reading the clock at all.
    if (clock.sleepWhole(length)) return;
    watchClockFor(game, length);
}

void waitForReturn(Game& game) {
    setColour(game, 7);
    endLine(game);
    inputText(game, "Press RETURN", false);
}

}  // namespace trudgemere
