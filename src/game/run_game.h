// The game's one main sequence: start-up, introduction, set-up, 31 years and
// the end sequence, each phase once and in order.
#pragma once

#include "model/game.h"

namespace trudgemere {

// Plays one whole game on the game's platform. Returns after the closing screen.
// Throws InputClosed (saving nothing) when the keyboard runs dry.
void runGame(Game& game);

// The screen that opens every year: the years to go, then each player's
// block of five people followed by that player's job offer.
void showYearStatus(Game& game);

// The phases of one year, from the status screen to the end-of-year notice.
void playYear(Game& game);

// The end of a game, after its last year: the final results, both halls of
// fame read, filled, saved and shown, the statistics saved, the salary and
// popularity screens, then the closing screen.
void runEndSequence(Game& game);

}  // namespace trudgemere
