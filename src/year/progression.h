// The yearly pay, promotion, retirement and awards of every person.
#pragma once

#include "game/game.h"

namespace trudgemere {

// For every person of every player, in order: one draw, pay, the promotion
// test, a promotion or a retirement, then the theft of a criminal.
void progressCareers(Game& game);

}  // namespace trudgemere
