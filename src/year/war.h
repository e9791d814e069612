// The last two phases of every year: the war and the end-of-year notice.
#pragma once

#include "model/game.h"

namespace trudgemere {

// One draw of 1..220 every year. A 1 while more than six years are left starts
// a war, or restarts one already going, from this year (notice, 4-second wait).
// Then a war that began more than six years ago ends (notice, 2-second wait).
void updateWar(Game& game);

// "Info -> That is the end of the year." in colour 15, then a 2-second wait.
// The colour is left at 15.
void announceYearEnd(Game& game);

}  // namespace trudgemere
