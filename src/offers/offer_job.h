// The yearly job offer to one player and the hiring that may follow.
#pragma once

#include "model/game.h"

namespace trudgemere {

// Draws a career by rarity (war class in a war), shows it in its colour, asks
// which person takes it (a whole number 0..5) and hires that person at rank 1.
void offerJob(Game& game, float player);

}  // namespace trudgemere
