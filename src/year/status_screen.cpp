#include "year/status_screen.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/careers.h"
#include "console/console.h"
#include "console/kept_cells.h"
#include "console/number_format.h"
#include "model/awards_held.h"
#include "year/person_rows.h"

namespace trudgemere {

namespace {

// 80 dashes fill the row, so the console has already moved to the next row when
// the line end that follows leaves an empty one.
const std::string separator(80, '-');

// A person's row up to its wait reminder: the number and dash (grey), the
// title and a blank (in the career's colour), then "Sir " for a knight and,
// unless the title stands alone, the name and two blanks (grey), then the name
// of each award held among the first `careers` careers and two blanks (in
// that career's colour). `held` is heldAwards of the person's awards.
void showRow(Game& game, int number, const Person& person, std::uint64_t held, int careers) {
    const std::string_view title = game.catalogue.rank(person.career, person.rank).title;
    const bool knighted = holdsAwardOf(held, careers::parliament);
    // The holder of the title "M" is known by the title alone.
    const bool named = title != "M";
    setColour(game, 7);
    NumberText numberText;
    printTogether(game, {formatNumber(number, numberText), "- "});
    setColour(game, game.catalogue.career(person.career).colour);
    printTogether(game, {title, " "});
    if (knighted || named) setColour(game, 7);
    if (knighted) printText(game, "Sir ");
    if (named) printTogether(game, {person.name, "  "});
    forEachAwardHeld(held, careers, [&](int k) {
        const Career& career = game.catalogue.career(static_cast<float>(k));
        setColour(game, career.colour);
        printTogether(game, {career.awardName, "  "});
        return true;
    });
}

void showPerson(Game& game, PersonRow& kept, int number, const Person& person) {
    const GameState& state = game.state;
    const int careers = careersInPlay(game);
    const std::uint64_t revision = game.catalogue.revision();

    // Last year's row is copied when it is made from the same. Otherwise it is
    // written anew and what it wrote kept, unless it reached column 80 (its
    // items then wrap, and such a row is written anew each year).
    const std::uint64_t held = heldAwards(person.awards);
    const bool same = kept.shows(person, held, careers, revision);
    writeKept(game.screen, kept.cells, same, [&] { showRow(game, number, person, held, careers); });
    if (!same) kept.madeFrom(person, held, careers, revision);
    if (person.promotionMark - state.yearsLeft > 12) {
        setColour(game, 15);
        printText(game, "(");
        printNumber(game, person.promotionMark - state.yearsLeft - 1);
        printText(game, " years since promotion )");
    }
    endLine(game);
}

}  // namespace

void showStatusHeading(Game& game) {
    const GameState& state = game.state;
    clearScreen(game);
    setColour(game, 7);
    if (state.yearsLeft > 0) {
        printText(game, "Years to go after this one: ");
        printNumber(game, state.yearsLeft);
    } else {
        printText(game, "** Final year **");
    }
    endLine(game);
}

void showPlayerBlock(Game& game, int p) {
    const GameState& state = game.state;
    setColour(game, 7);
    printText(game, separator);
    endLine(game);
    endLine(game);

    const Player& player = game.player(p);
    setColour(game, 15);
    printText(game, player.name);
    if (state.yearsLeft == 25 || state.yearsLeft == 16) {
        printText(game, "   \x9C");
        printMoney(game, MoneyField::wide, player.fortune);
    }
    endLine(game);
    PersonRows& rows = game.kept.get<PersonRows>();
    for (int n = 1; n <= peoplePerPlayer; ++n) showPerson(game, rows.of(p, n), n, player.people[n]);
}

void showStatusEnd(Game& game) {
    setColour(game, 7);
    printText(game, separator);
    endLine(game);
}

}  // namespace trudgemere
