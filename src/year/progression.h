// The yearly pay, promotion, retirement and awards of every person.
#pragma once

#include "model/game.h"

namespace trudgemere {

// For every person of every player, in order: one random draw, the pay of the
// rank held, the promotion test on that draw, then a promotion or (at the top
// rank) a retirement, and last the theft of a criminal who did not retire.
void progressCareers(Game& game);

// Person `person` of player `player` leaves `career` at its top rank: no career
// from now on, the retirement notice, the career's award (a first award pays
// 70, a repeated one "with bar" 140), and the lifetime award when two or more
// awards are held afterwards. Each notice is followed by a 4-second wait.
void retirePerson(Game& game, float player, float person, float career);

// Pays 50 × (awardCount − 1) to the person and their player, with a notice and
// a 4-second wait. Called for awardCount of 2 or more.
void grantLifetimeAward(Game& game, float player, float person, float awardCount);

}  // namespace trudgemere
