#include "year/progression.h"

#include <string_view>

#include "abilities/abilities.h"
#include "catalogue/careers.h"
#include "console/console.h"
#include "console/waits.h"

namespace trudgemere {

namespace {

constexpr float firstAwardPrize = 70;
constexpr float barPrize = 140;
constexpr float lifetimeAwardStep = 50;
constexpr float messageWait = 4;

// People at the top of these careers stay there for good instead of retiring.
bool neverRetires(float career) {
    return career == careers::church || career == careers::romanCatholicChurch;
}

// "Info -> ", the name and `words` in white, then `careerWords` and `ending`
// in the career's colour; a line end.
void printCareerNotice(Game& game, const Person& person, std::string_view words, float career,
                       std::string_view careerWords, std::string_view ending) {
    setColour(game, 15);
    printTogether(game, {"Info -> ", person.name, words});
    setColour(game, game.catalogue.career(career).colour);
    printTogether(game, {careerWords, ending});
    endLine(game);
}

float awardsHeld(const Game& game, const Person& person) {
    float count = 0;
    for (int c = 1; c <= careersInPlay(game); ++c) {
        if (holdsAward(person, c)) ++count;
    }
    return count;
}

// The pay, promotion test and its outcome for `person`, person `number` of
// player `player`; returns the career the person still holds at the end of
// the step (0 after a retirement).
float stepPerson(Game& game, int player, int number, Person& person) {
    const float r = game.platform.random.next();
    const float stepCareer = person.career;
    const Career& career = game.catalogue.career(stepCareer);

    // Pay: nothing for a rank outside 1..rankCount. Read from the career
    // already found.
    credit(game, player, number, rankOf(career, person.rank).salary);

    if (!(r < career.promotionChance)) return stepCareer;
    person.promotionMark = game.state.yearsLeft;
    if (person.rank >= career.rankCount) {
        if (neverRetires(stepCareer)) return stepCareer;
        retirePerson(game, player, number, stepCareer);
        return 0;
    }
    person.rank += 1;
    printCareerNotice(game, person, " has been promoted to ", stepCareer,
                      game.catalogue.rank(stepCareer, person.rank).title, "!");
    pauseSeconds(game, messageWait);
    setColour(game, 7);
    return stepCareer;
}

}  // namespace

void progressCareers(Game& game) {
    forEachPerson(game, [&](int p, int n, Person& person) {
        if (isCriminal(stepPerson(game, p, n, person))) stealMoney(game, p, n);
    });
}

void retirePerson(Game& game, float player, float person, float career) {
    Person& retiree = game.person(player, person);
    const Career& left = game.catalogue.career(career);
    retiree.rank = 0;
    retiree.career = 0;
    printCareerNotice(game, retiree, " has retired from the ", career, left.name, "!");
    pauseSeconds(game, messageWait);
    setColour(game, 7);

    // Career 0 (or a number outside the catalogue) has no award to hold.
    const bool known = career >= 1 && career < careerSlots;
    float& held = retiree.awards[known ? static_cast<std::size_t>(career) : 0];
    if (known && held != 0) {
        printCareerNotice(game, retiree, " has been awarded the ", career, left.awardName,
                          " with bar! (\x9C"
                          "140,000 prize)");
        pauseSeconds(game, messageWait);
        credit(game, player, person, barPrize);
    } else {
        if (known) held = 1;
        printCareerNotice(game, retiree, " has been awarded the ", career, left.awardName,
                          "! (\x9C"
                          "70,000 prize)");
        pauseSeconds(game, messageWait);
        credit(game, player, person, firstAwardPrize);
    }

    const float awardCount = awardsHeld(game, retiree);
    if (awardCount > 1) grantLifetimeAward(game, player, person, awardCount);
}

void grantLifetimeAward(Game& game, float player, float person, float awardCount) {
    const float amount = lifetimeAwardStep * (awardCount - 1);
    setColour(game, 15);
    printText(game, "Info -> ");
    printText(game, game.person(player, person).name);
    printText(game, " receives a lifetime achievement award of \x9C");
    printMoney(game, MoneyField::narrow, amount);
    endLine(game);
    pauseSeconds(game, messageWait);
    credit(game, player, person, amount);
}

}  // namespace trudgemere
