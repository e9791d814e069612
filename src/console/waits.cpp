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
    // Sleeps of a quarter second at most, each ending with a look at the clock
    // (the time the sleep gives back), so that a clock set back is seen at
    // once; the wait then begins again from there.
    Clock& clock = game.platform.clock;
    double start = clock.secondsSinceMidnight();
    double end = start + length;
    double now = start;
    for (;;) {
        now = clock.sleep(std::min(end - now, longestLookAway));
        if (now >= end) return;
        if (now - start < -100) {
            start = now;
            end = start + length;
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
