// The careers' special abilities: theft, the accounts bonus, arrests and the
// recruiters' commission. Every amount moves a person's earnings and their
// player's fortune together.
#pragma once

#include <cstdint>
#include <cstring>

#include "model/game.h"

namespace trudgemere {

// True when `career` is career `number`. A float equals a whole number above
// zero exactly when their bits are the same (such a number has one form, and
// NaN equals nothing), so the bits are compared: one integer test where a
// float comparison takes three. The walks over every person that run each
// year and at each hire are made of these tests.
template <int number>
inline bool inCareer(float career) {
    static_assert(number > 0, "zero has two forms, +0 and -0");
    static_assert(number < (1 << 24), "every whole number below 2^24 is a float");
    // The float's bits worked out, as the browser build's library has no
    // std::bit_cast: the exponent of the highest bit set, the bits below it.
    constexpr std::uint32_t bits = [] {
        int high = 0;
        while ((number >> (high + 1)) != 0) ++high;
        const auto fraction = (static_cast<std::uint32_t>(number) << (23 - high)) & 0x7FFFFFu;
        return static_cast<std::uint32_t>(127 + high) << 23 | fraction;
    }();
    std::uint32_t careerBits;
    std::memcpy(&careerBits, &career, sizeof careerBits);
    return careerBits == bits;
}

// The careers whose people steal (7 and 13): the ones an arrest can catch.
inline bool isCriminal(float career) { return inCareer<7>(career) || inCareer<13>(career); }
// The careers whose people try to catch every criminal each year (3, 12 and 19).
inline bool catchesCriminals(float career) {
    return inCareer<3>(career) || inCareer<12>(career) || inCareer<19>(career);
}
// The careers paid for preparing accounts (32, 44 and 49).
inline bool preparesAccounts(float career) {
    return inCareer<32>(career) || inCareer<44>(career) || inCareer<49>(career);
}
// The career whose people earn a commission on every hire (47).
inline bool recruits(float career) { return inCareer<47>(career); }

// A thief (career 7 or 13) robs a random person of another player.
void stealMoney(Game& game, float player, float person);

// Person `person` of player `player` in career 32, 44 or 49 gets a share of
// their salary, with a notice and a 5-second wait.
void payAccountsBonus(Game& game, float player, float person);

// True when a person of a player in play is in a criminal career: without one,
// no catcher has anyone to try.
bool criminalsInPlay(const Game& game);

// The catcher tries to arrest every person of every player in career 7 or 13.
void catchCriminals(Game& game, float player, float person);

// One arrest attempt by the catcher on the target.
void tryArrest(Game& game, float catcherPlayer, float catcherPerson, float targetPlayer,
               float targetPerson);

// After a hire into `career` by `player`, every recruiter (career 47) of every
// player earns a part of the career's top salary. `leftOldJob` is 1 when the
// hired person gave up a career for this one.
void payCommission(Game& game, float player, float person, float career, float leftOldJob);

}  // namespace trudgemere
