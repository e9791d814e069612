#include "abilities/abilities.h"

#include <cmath>
#include <initializer_list>

#include "console/console.h"
#include "console/waits.h"

namespace trudgemere {

namespace {

bool isOneOf(float career, std::initializer_list<float> named) {
    for (float c : named) {
        if (career == c) return true;
    }
    return false;
}

bool isClergy(float career) {
    return isOneOf(career, {careers::church, careers::romanCatholicChurch, careers::monastery});
}

// The start of a notice about a person: "Info -> " in white, then the person's
// current title and a blank in the colour of their career.
void beginNoticeWithTitle(Game& game, const Person& person) {
    setColour(game, 15);
    printText(game, "Info -> ");
    setColour(game, game.catalogue.career(person.career).colour);
    printTogether(game, {game.catalogue.rank(person.career, person.rank).title, " "});
}

// "Info -> <title> <name> gets £<amount><ending>", then the wait: the notice
// of the accounts bonus and of the recruiters' commission.
void announceGain(Game& game, const Person& person, float amount, std::string_view ending,
                  float seconds) {
    beginNoticeWithTitle(game, person);
    setColour(game, 15);
    MoneyText room;
    printTogether(
        game, {person.name, " gets \x9C", formatMoney(MoneyField::narrow, amount, room), ending});
    endLine(game);
    pauseSeconds(game, seconds);
}

}  // namespace

void stealMoney(Game& game, float player, float person) {
    const float players = game.state.playerCount;
    if (players < 2) return;
    // Any other player; a draw that names the thief's own player (or, through
    // rounding, none at all) is drawn again.
    float victimPlayer = player;
    while (victimPlayer == player || victimPlayer < 1 || victimPlayer > players) {
        victimPlayer = game.drawWhole(players);
    }
    const float victimPerson = std::fmin(game.drawWhole(peoplePerPlayer), peoplePerPlayer);
    Person& thief = game.person(player, person);
    float amount =
        7 + std::floor(11 * static_cast<double>(game.platform.random.next())) + thief.rank;
    if (thief.career == careers::mafia) amount += 3;

    Person& victim = game.person(victimPlayer, victimPerson);
    const bool unrobbable =
        isClergy(victim.career) ||
        isOneOf(victim.career, {careers::police, careers::secretService, careers::mafia});
    if (victim.earnings <= 0 || unrobbable) return;
    if (victim.earnings < amount) amount = victim.earnings;

    credit(game, player, person, amount);
    credit(game, victimPlayer, victimPerson, -amount);

    setColour(game, 15);
    MoneyText room;
    printTogether(game, {"Info -> ", thief.name, " has STOLEN \x9C",
                         formatMoney(MoneyField::narrow, amount, room), " from "});
    setColour(game, game.catalogue.career(victim.career).colour);
    printTogether(game, {game.catalogue.rank(victim.career, victim.rank).title, " "});
    setColour(game, 7);
    printTogether(game, {victim.name, "!"});
    endLine(game);
    pauseSeconds(game, 4);
}

void payAccountsBonus(Game& game, float player, float person) {
    const Person& accountant = game.person(player, person);
    double divisor = 0;
    if (accountant.career == careers::bank) divisor = 2.5;
    if (accountant.career == careers::actuarialProfession) divisor = 3;
    if (accountant.career == careers::accountancyProfession) divisor = 2;
    if (divisor == 0) return;
    const float salary = game.catalogue.rank(accountant.career, accountant.rank).salary;
    const float bonus = static_cast<float>(std::floor(salary / divisor));

    announceGain(game, accountant, bonus, " for preparing accounts!", 5);
    credit(game, player, person, bonus);
}

bool criminalsInPlay(const Game& game) {
    bool found = false;
    forEachPerson(game, [&](int, int, const Person& someone) {
        if (isCriminal(someone.career)) found = true;
    });
    return found;
}

void catchCriminals(Game& game, float player, float person) {
    forEachPerson(game, [&](int p, int n, const Person& someone) {
        if (isCriminal(someone.career)) tryArrest(game, player, person, p, n);
    });
}

void tryArrest(Game& game, float catcherPlayer, float catcherPerson, float targetPlayer,
               float targetPerson) {
    const Person& catcher = game.person(catcherPlayer, catcherPerson);
    Person& target = game.person(targetPlayer, targetPerson);
    // The floor sees the sum in double, 3.3 being the single-precision constant.
    float chance = static_cast<float>(
        25 - std::floor(2.0 * catcher.rank + static_cast<double>(3.3f) * target.rank));
    if (target.career == careers::mafia) chance -= 10;
    if (catcher.career != careers::police) chance -= 10;
    if (chance < 2) chance = 1;
    // chance / 100 is compared unrounded: a draw equal to the float nearest
    // 0.18 lies above 18 / 100 and catches no one.
    if (static_cast<double>(game.platform.random.next()) > chance / 100.0) return;

    float reward = 2 * target.rank + 30;
    if (target.career == careers::mafia) reward += 12;
    target.career = 0;
    target.rank = 1;
    credit(game, catcherPlayer, catcherPerson, reward);

    beginNoticeWithTitle(game, catcher);
    setColour(game, 15);
    MoneyText room;
    printTogether(game, {catcher.name, " has caught ", target.name, "!  (\x9C",
                         formatMoney(MoneyField::narrow, reward, room), " reward)"});
    endLine(game);
    pauseSeconds(game, 5);
}

void payCommission(Game& game, float player, float person, float career, float leftOldJob) {
    (void)person;
    if (isOneOf(career,
                {careers::criminalUnderworld, careers::mafia, careers::recruitmentAgency})) {
        return;
    }
    const Career& hired = game.catalogue.career(career);
    const double topSalary = game.catalogue.rank(career, hired.rankCount).salary;
    forEachPerson(game, [&](int q, int k, const Person& recruiter) {
        if (!recruits(recruiter.career)) return;
        // The divisor is held in single precision; the quotient is taken
        // unrounded, so with 1 or 4 players a whole quotient falls just short.
        float divisor = static_cast<float>(game.state.playerCount / 3.0 + 5);
        if (q == player) divisor += 1;
        if (leftOldJob == 0) divisor += 1;
        if (isClergy(career)) divisor += 1;
        const float commission = static_cast<float>(std::floor(topSalary / divisor));

        announceGain(game, recruiter, commission, " commision!", 2);
        credit(game, q, k, commission);
    });
}

}  // namespace trudgemere
