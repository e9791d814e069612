#include "year/status_screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/careers.h"
#include "console/console.h"
#include "console/number_format.h"
#include "year/person_rows.h"

namespace trudgemere {

namespace {

// 80 dashes fill the row, so the console has already moved to the next row when
// the line end that follows leaves an empty one.
const std::string separator(80, '-');

// A person's number as printNumber prints it, and the dash after it.
std::string_view numberAndDash(int number) {
    static const auto texts = [] {
        std::array<std::string, peoplePerPlayer + 1> made;
        for (int n = 1; n <= peoplePerPlayer; ++n) made[n] = formatNumber(double(n)) + "- ";
        return made;
    }();
    return texts[static_cast<std::size_t>(number)];
}

// A person's row up to its wait reminder item by item, for a row that reaches
// the end of the screen's row and so falls under the item rule's wrapping.
void showRowByItems(Game& game, int number, std::uint64_t held, const PersonRowText& text) {
    setColour(game, 7);
    if (text.numbered.size() < static_cast<std::size_t>(Screen::columns + 1 - game.screen.cursorColumn())) {
        printText(game, text.numbered);
    } else {
        printNumber(game, static_cast<float>(number));
        printText(game, "- ");
    }
    game.screen.setColour(text.titleColour);
    printTogether(game, {text.title, " "});
    if (text.knighted) {
        setColour(game, 7);
        if (text.named) {
            printTogether(game, {"Sir ", text.name, "  "});
        } else {
            printText(game, "Sir ");
        }
    } else if (text.named) {
        setColour(game, 7);
        printTogether(game, {text.name, "  "});
    }
    forEachAwardHeld(held, text.careersInPlay, [&](int k) {
        const Career& career = game.catalogue.career(static_cast<float>(k));
        setColour(game, career.colour);
        printTogether(game, {career.awardName, PersonRow::awardGap});
        return true;
    });
}

// The texts of a person's row as the catalogue and the person give them now.
PersonRowText rowText(const Game& game, int number, const Person& person, std::uint64_t held,
                      int careers) {
    PersonRowText text;
    text.numbered = numberAndDash(number);
    text.title = game.catalogue.rank(person.career, person.rank).title;
    text.titleColour = screenColour(game.catalogue.career(person.career).colour);
    text.knighted = holdsAwardOf(held, careers::parliament);
    // The holder of the title "M" is known by the title alone.
    text.named = text.title != "M";
    if (text.named) text.name = person.name;
    text.careersInPlay = careers;
    text.catalogue = &static_cast<const CareerCatalogue&>(game.catalogue);
    return text;
}

void showPerson(Game& game, PersonRow& kept, int number, const Person& person) {
    const GameState& state = game.state;
    const int careers = careersInPlay(game);
    const std::uint64_t revision = game.catalogue.revision();

    // Last year's row is copied whole when it is made from the same; a row
    // that would reach column 80 is written item by item instead.
    const std::uint64_t held = heldAwards(person.awards);
    if (!kept.shows(person, held, careers, revision)) {
        kept.make(rowText(game, number, person, held, careers), person, held, revision);
    }
    if (kept.length() > 0 && game.screen.endsShortOfRow(kept.length())) {
        game.screen.writeCells(kept.characters(), kept.colours(), kept.length());
        game.screen.setColour(kept.endColour());
    } else {
        showRowByItems(game, number, held, rowText(game, number, person, held, careers));
    }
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
