// The players' and the people's all-time top-20 tables and their files.
#pragma once

#include "game/game.h"

namespace trudgemere {

// Players' table: read "TR.TXT", insert every player, save, show, wait; then
// people's table: read "TR2.TXT", insert every person, save. The people's
// table stays in memory for showPeopleHallOfFame.
void recordHallsOfFame(Game& game);

// Draws the people's table held in memory (labels cut to 55 characters).
void showPeopleHallOfFame(Game& game);

}  // namespace trudgemere
