#include "console/waits.h"

#include <algorithm>

#include "console/console.h"
#include "console/line_input.h"

namespace trudgemere {

void pauseSeconds(Game& game, float seconds) {
    const double length = std::max(0.0f, seconds);
    Clock& clock = game.platform.clock;
    game.platform.terminal.paint(game.screen);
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
        // Sleep for what is left, never longer than the whole wait, so that a
        // clock set back a little only stretches the wait by that much.
        clock.sleep(std::min(length - elapsed, length));
    }
}

void waitForReturn(Game& game) {
    setColour(game, 7);
    endLine(game);
    inputText(game, "Press RETURN", false);
}

}  // namespace trudgemere
