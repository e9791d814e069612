// The screen that opens every year: the years to go, then each player's
// block of five people; the main sequence puts each player's job offer right
// after that player's block.
#pragma once

#include "model/game.h"

namespace trudgemere {

// Clears the screen and shows the years to go (or the final year).
void showStatusHeading(Game& game);
// Player `player`'s block: a separator and a blank row, the player's name
// (with their fortune in the 6th and 15th years), then their five people
// with titles, honours and wait reminders.
void showPlayerBlock(Game& game, int player);
// The separator under the last player's offer.
void showStatusEnd(Game& game);

}  // namespace trudgemere
