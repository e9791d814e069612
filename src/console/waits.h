// The game's two kinds of wait: a timed pause and the "Press RETURN" prompt.
#pragma once

#include "model/game.h"

namespace trudgemere {

// Shows the screen and waits `seconds` (a negative wait is none): it reads
// the clock as it begins and has the clock sleep until the whole wait has
// passed (Clock::sleepUntil, which looks at least every quarter of a second).
// When the clock goes back more than 100 seconds (as at midnight) it says
// "Timing Error! Game continues." in colour 4 as soon as it is seen, and
// waits the full time again from then.
void pauseSeconds(Game& game, float seconds);

// Colour 7, a line end, then the prompt "Press RETURN"; the answer is not used.
void waitForReturn(Game& game);

}  // namespace trudgemere
