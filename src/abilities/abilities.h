// The careers' special abilities: theft, the accounts bonus, arrests and the
// recruiters' commission. Every amount moves a person's earnings and their
// player's fortune together.
#pragma once

#include <cstdint>
#include <cstring>

#include "catalogue/careers.h"
#include "model/game.h"

namespace trudgemere {

// True when `career` is career `number`. A float equals a whole number above
// zero exactly when their bits are the same (such a number has one form, and
// NaN equals nothing), so the bits are compared: one integer test where a
// float comparison takes three (its result is unordered for NaN). The walks
// over every person each year and at each hire are made of the tests below:
// as float comparisons they cost some 380,000 more instructions in the 20
// benchmark games (1.35 %). abilities_test.cpp holds every test to the float
// comparison.
template <int number>
inline bool inCareer(float career) {
    static_assert(number > 0, "zero has two forms, +0 and -0");
    static_assert(number < (1 << 24), "every whole number below 2^24 is a float");
    constexpr float wanted = number;
    std::uint32_t careerBits;
    std::uint32_t wantedBits;
    std::memcpy(&careerBits, &career, sizeof careerBits);
    std::memcpy(&wantedBits, &wanted, sizeof wantedBits);
    return careerBits == wantedBits;
}

// The careers whose people steal: the ones an arrest can catch.
inline bool isCriminal(float career) {
    return inCareer<careers::criminalUnderworld>(career) || inCareer<careers::mafia>(career);
}
// The careers whose people try to catch every criminal each year.
inline bool catchesCriminals(float career) {
    return inCareer<careers::police>(career) || inCareer<careers::secretService>(career) ||
           inCareer<careers::warSecretService>(career);
}
// The careers paid for preparing accounts.
inline bool preparesAccounts(float career) {
    return inCareer<careers::bank>(career) || inCareer<careers::actuarialProfession>(career) ||
           inCareer<careers::accountancyProfession>(career);
}
// The career whose people earn a commission on every hire.
inline bool recruits(float career) {
    return inCareer<careers::recruitmentAgency>(career);
}

// A thief (a criminal career) robs a random person of another player.
void stealMoney(Game& game, float player, float person);

// Person `person` of player `player`, in a career that prepares accounts,
// gets a share of their salary, with a notice and a 5-second wait.
void payAccountsBonus(Game& game, float player, float person);

// True when a person of a player in play is in a criminal career: without one,
// no catcher has anyone to try.
bool criminalsInPlay(const Game& game);

// The catcher tries to arrest every person of every player in a criminal career.
void catchCriminals(Game& game, float player, float person);

// One arrest attempt by the catcher on the target.
void tryArrest(Game& game, float catcherPlayer, float catcherPerson, float targetPlayer,
               float targetPerson);

// After a hire into `career` by `player`, every recruiter of every player
// earns a part of the career's top salary. `leftOldJob` is 1 when the
// hired person gave up a career for this one.
void payCommission(Game& game, float player, float person, float career, float leftOldJob);

}  // namespace trudgemere
