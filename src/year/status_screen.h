// The screen that opens every year, with each player's job offer under their list.
#pragma once

#include "game/game.h"

namespace trudgemere {

// Clears the screen, shows the years to go and every player's five people with
// titles, honours and wait reminders; calls offerJob for each player right
// after that player's list.
void showYearStatus(Game& game);

}  // namespace trudgemere
