#include "offers/offer_job.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/line_input.h"
#include "console/waits.h"
#include "abilities/abilities.h"
#include "catalogue/careers.h"

namespace trudgemere {

namespace {

// The class of an offer: in peace by a roll of 1..1000, in a war always the
// war class. The roll is drawn in a war as well.
OfferClass drawClass(Game& game) {
    const float roll = game.drawWhole(1000);
    const OfferClass rarity = roll <= 730   ? OfferClass::common
                              : roll <= 930 ? OfferClass::uncommon
                              : roll <= 970 ? OfferClass::rare2
                              : roll <= 990 ? OfferClass::rare1
                                            : OfferClass::ultraRare;
    return game.state.warActive == 1 ? OfferClass::war : rarity;
}

bool classHasMembers(const Game& game, OfferClass rarity) {
    for (float c = 1; c <= game.state.careerCount && c < careerSlots; ++c) {
        if (game.catalogue.offerClass(c) == rarity) return true;
    }
    return false;
}

// Careers are drawn from the whole catalogue until one of the class comes up,
// which makes the result uniform over the class.
float drawCareer(Game& game, OfferClass rarity) {
    const float count = game.state.careerCount;
    for (;;) {
        const float c = game.drawWhole(count);
        if (c >= 1 && c <= count && game.catalogue.offerClass(c) == rarity) return c;
    }
}

// An offer's heading (the career's name) and salary line (its first and top
// salaries and its number of ranks), each joined and in the pieces it is
// joined from. Making them costs some 600 instructions, and the same careers
// are offered again and again while the catalogue does not change once
// loaded; so each career's texts are kept on this thread, keyed by everything
// they are made from (the name and the bits of the three values): another
// catalogue, or another game's, misses wherever one of them differs.
class OfferTexts {
public:
    OfferTexts() = default;
    OfferTexts(const OfferTexts&) = delete;  // the views point into this object
    OfferTexts& operator=(const OfferTexts&) = delete;

    // Makes the texts again unless they were last made from these very values.
    void makeFor(const std::string& name, float startingSalary, float topSalary, float rankCount) {
        const Key key{bitsOf(startingSalary), bitsOf(topSalary), bitsOf(rankCount)};
        if (made_ && key == key_ && name == name_) return;
        name_ = name;
        headingPieces = {offerHeading, name_, "?"};
        heading = joined(headingPieces);
        ranksText_ = formatNumber(rankCount);
        salaryPieces = {"Starting Salary \x9C",
                        formatMoney(MoneyField::narrow, startingSalary, startingRoom_),
                        "  Top Salary \x9C",
                        formatMoney(MoneyField::narrow, topSalary, topRoom_),
                        "   Ranks:",
                        ranksText_};
        salaryLine = joined(salaryPieces);
        key_ = key;
        made_ = true;
    }

    std::array<std::string_view, 3> headingPieces;
    std::string heading;
    std::array<std::string_view, 6> salaryPieces;
    std::string salaryLine;

private:
    // The value's bits: -0 and 0 differ, and a NaN is the NaN it is.
    static std::uint32_t bitsOf(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    template <std::size_t n>
    static std::string joined(const std::array<std::string_view, n>& pieces) {
        std::string text;
        for (const std::string_view piece : pieces) text += piece;
        return text;
    }

    using Key = std::array<std::uint32_t, 3>;
    Key key_{};
    std::string name_;
    bool made_ = false;
    MoneyText startingRoom_, topRoom_;
    std::string ranksText_;
};

const OfferTexts& offerTexts(float c, const Career& career, const Rank& starting,
                             const Rank& top) {
    // One slot a career number; the key, not the slot, decides what is shown.
    thread_local std::array<OfferTexts, careerSlots> kept;
    OfferTexts& texts = kept[static_cast<std::size_t>(c) % kept.size()];
    texts.makeFor(career.name, starting.salary, top.salary, career.rankCount);
    return texts;
}

// Writes pieces of one colour as printTogether does, from their text joined
// beforehand: one item where they fit short of the row's end, else one item each.
template <std::size_t n>
void printJoined(Game& game, std::string_view joined,
                 const std::array<std::string_view, n>& pieces) {
    const auto room = static_cast<std::size_t>(Screen::columns + 1 - game.screen.cursorColumn());
    if (joined.size() < room) {
        printText(game, joined);
        return;
    }
    for (const std::string_view piece : pieces) printText(game, piece);
}

void showOffer(Game& game, float c) {
    const Career& career = game.catalogue.career(c);
    const OfferTexts& texts = offerTexts(c, career, game.catalogue.rank(c, 1),
                                         game.catalogue.rank(c, career.rankCount));
    setColour(game, career.colour);
    endLine(game);
    printJoined(game, texts.heading, texts.headingPieces);
    endLine(game);
    printJoined(game, texts.salaryLine, texts.salaryPieces);
    endLine(game);
    if (!career.abilityText.empty()) {
        printText(game, career.abilityText);
        endLine(game);
    }
}

// Asked until a whole number from 0 to 5 comes; text and an empty line read as 0.
// The prompt carries its "? " itself: the same cells as the prompt followed by
// the question mark, with no joining of the two at each of the game's offers.
float askPerson(Game& game) {
    float chosen = -1;
    while (!(chosen >= 0 && chosen <= peoplePerPlayer && chosen == std::floor(chosen))) {
        chosen = inputNumber(game, offerPrompt, false);
    }
    return chosen;
}

// The texts are views so that the fixed parts, literals, are not measured by
// strlen at each notice; written in place at each of the three notices, so
// that those are copied at their known lengths.
[[gnu::always_inline]] inline void notice(Game& game, std::string_view name, std::string_view middle,
                                          std::string_view subject, std::string_view end) {
    setColour(game, 15);
    printTogether(game, {"Info -> ", name, middle, subject, end});
    endLine(game);
    pauseSeconds(game, 2);
}

}  // namespace

void offerJob(Game& game, float player) {
    const OfferClass rarity = drawClass(game);
    // Only a damaged catalogue could lack a class; then there is nothing to offer.
    if (!classHasMembers(game, rarity)) return;
    const float c = drawCareer(game, rarity);
    game.counters(c).timesOffered += 1;
    showOffer(game, c);

    setColour(game, 7);
    const float chosen = askPerson(game);
    if (chosen == 0) return;
    Person& person = game.person(player, chosen);
    if (person.career == c) return;

    game.counters(c).offeredThisGame = 1;
    game.counters(c).timesAccepted += 1;
    float leftOldJob = 0;
    if (person.career == careers::mafia) {
        notice(game, person.name, " cannot leave the ", game.catalogue.career(careers::mafia).name,
               " :-(");
        return;
    }
    if (person.career != 0) {
        notice(game, person.name, " has left the ", game.catalogue.career(person.career).name,
               " :-(");
        leftOldJob = 1;
    }
    person.career = c;
    person.rank = 1;
    notice(game, person.name, " has become a ", game.catalogue.rank(c, 1).title, "!");
    payCommission(game, player, chosen, c, leftOldJob);
}

}  // namespace trudgemere
