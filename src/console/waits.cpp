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
    game.platform.terminal.paint(game.screen);
    if (!(length > 0)) return;
    // Sleeps of a quarter second at most, each followed by a look at the
    // clock, so that a clock set back is seen at once; the wait then begins
    // again from there.
    Clock& clock = game.platform.clock;
    double start = clock.secondsSinceMidnight();
    double left = length;
    for (;;) {
        clock.sleep(std::min(left, longestLookAway));
        const double now = clock.secondsSinceMidnight();
        left = length - (now - start);
        if (!(left > 0)) return;
        if (now - start < -100) {
            start = now;
            left = length;
            setColour(game, 4);
            printText(game, "Timing Error! Game continues.");
            endLine(game);
            game.platform.terminal.paint(game.screen);
        }
    }
}

void waitForReturn(Game& game) {
    setColour(game, 7);
    endLine(game);
    inputText(game, "Press RETURN", false);
}

}  // namespace trudgemere
