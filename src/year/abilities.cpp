/*
 * Each function here returns at once and leaves the game as it was, so a call has no effect on the
 * people or players named. The casts to void only keep the unused parameters from raising compiler
 * warnings.
 */
#include "year/abilities.h"

namespace trudgemere {

void stealMoney(Game& game, float player, float person) { (void)game, (void)player, (void)person; }

void payAccountsBonus(Game& game, float player, float person) {
    (void)game, (void)player, (void)person;
}

void catchCriminals(Game& game, float player, float person) {
    (void)game, (void)player, (void)person;
}

void tryArrest(Game& game, float catcherPlayer, float catcherPerson, float targetPlayer,
               float targetPerson) {
    (void)game, (void)catcherPlayer, (void)catcherPerson, (void)targetPlayer, (void)targetPerson;
}

void payCommission(Game& game, float player, float person, float career, float leftOldJob) {
    (void)game, (void)player, (void)person, (void)career, (void)leftOldJob;
}

}  // namespace trudgemere
