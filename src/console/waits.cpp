#include "console/waits.h"

#include <algorithm>

#include "console/console.h"
#include "console/line_input.h"

namespace trudgemere {

void pauseSeconds(Game& game, float seconds) {
    const double length = std::max(0.0f, seconds);
    game.platform.terminal.paint(game.screen);
    if (!(length > 0)) return;
    // The clock sleeps to the wait's end, and wakes early when the time goes
    // back: more than 100 seconds back, the wait begins again from there.
    Clock& clock = game.platform.clock;
    double start = clock.secondsSinceMidnight();
    double end = start + length;
    for (;;) {
        const double now = clock.sleepUntil(end);
        if (!(now < end)) return;  // also a clock that reads NaN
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
