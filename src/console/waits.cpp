#include "console/waits.h"

#include <algorithm>

#include "console/console.h"
#include "console/line_input.h"

namespace trudgemere {

namespace {
// The longest a wait sleeps before it looks at the clock again.
constexpr double longestLookAway = 0.25;
}  // namespace

void pauseSeconds(Game& game, float seconds) {
    const double length = std::max(0.0f, seconds);
    Clock& clock = game.platform.clock;
    game.platform.terminal.paint(game.screen);
    if (length > 0) clock.waitBegins(length);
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
        // Sleep for what is left, but look at the clock again at least every
        // quarter of a second, so that a clock set back is seen at once.
        const double left = length - elapsed;
        clock.sleep(clock.steadyFor(left) ? left : std::min(left, longestLookAway));
    }
}

void waitForReturn(Game& game) {
    setColour(game, 7);
    endLine(game);
    inputText(game, "Press RETURN", false);
}

}  // namespace trudgemere
