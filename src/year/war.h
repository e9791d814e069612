// The last two phases of every year: the war and the end-of-year notice.
#pragma once

#include "game/game.h"

namespace trudgemere {

// A yearly draw may start (or restart) a war; a war ends seven years after it began.
void updateWar(Game& game);

// "Info -> That is the end of the year." in colour 15, then a 2-second wait.
void announceYearEnd(Game& game);

}  // namespace trudgemere
