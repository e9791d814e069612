#include "offers/offer_job.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "abilities/abilities.h"
#include "catalogue/careers.h"
#include "console/console.h"
#include "console/kept_cells.h"
#include "console/line_input.h"
#include "console/waits.h"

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

// An offer's heading (the career's name) and its salary line (the first and
// top salaries and the number of ranks), as last written for one career, with
// what they were made from. The same careers are offered again and again, and
// the catalogue does not change once loaded: copying the cells kept is some
// 0.5 million instructions fewer on 20 six-player games (1.7 %) than writing
// the lines at every offer. OfferJob.TheOfferLinesFollowEveryValueTheyAreMadeFrom
// holds the copies to the writing.
class KeptOffer {
  public:
    // Its own constructor, so that its cells are not zeroed (see KeptCells).
    KeptOffer() {}

    // True when the lines were written from these very values, in this colour.
    bool shows(const Career& career, const Rank& starting, const Rank& top, int colour) const {
        return made_ && key_ == keyOf(career, starting, top, colour) && name_ == career.name;
    }
    void madeFrom(const Career& career, const Rank& starting, const Rank& top, int colour) {
        key_ = keyOf(career, starting, top, colour);
        name_ = career.name;
        made_ = true;
    }

    KeptCells heading, salaries;

  private:
    using Key = std::array<std::uint32_t, 4>;
    // The values' bits: -0 and 0 differ, and a NaN is the NaN it is.
    static std::uint32_t bitsOf(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    static Key keyOf(const Career& career, const Rank& starting, const Rank& top, int colour) {
        return {bitsOf(starting.salary), bitsOf(top.salary), bitsOf(career.rankCount),
                static_cast<std::uint32_t>(colour)};
    }

    Key key_{};
    std::string name_;
    bool made_ = false;
};

// One a career number, for the game.
struct KeptOffers {
    KeptOffers() {}  // not zeroed first: see KeptCells
    std::array<KeptOffer, careerSlots> careers;
};

void showOffer(Game& game, float c) {
    const Career& career = game.catalogue.career(c);
    const Rank& starting = game.catalogue.rank(c, 1);
    const Rank& top = game.catalogue.rank(c, career.rankCount);
    setColour(game, career.colour);
    endLine(game);

    // One slot a career number; the values, not the slot, decide what is shown.
    KeptOffer& kept =
        game.kept.get<KeptOffers>().careers[static_cast<std::size_t>(c) % careerSlots];
    const bool same = kept.shows(career, starting, top, game.screen.colour());
    if (!same) kept.madeFrom(career, starting, top, game.screen.colour());
    writeKept(game.screen, kept.heading, same, [&] {
        printTogether(game, {offerHeading, career.name, "?"});
    });
    endLine(game);
    writeKept(game.screen, kept.salaries, same, [&] {
        MoneyText startingText, topText;
        NumberText ranksText;
        printTogether(
            game,
            {"Starting Salary \x9C", formatMoney(MoneyField::narrow, starting.salary, startingText),
             "  Top Salary \x9C", formatMoney(MoneyField::narrow, top.salary, topText),
             "   Ranks:", formatNumber(career.rankCount, ranksText)});
    });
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
[[gnu::always_inline]] inline void notice(Game& game, std::string_view name,
                                          std::string_view middle, std::string_view subject,
                                          std::string_view end) {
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
    const float chosen = [&] {
        const AnsweringPlayer answering(game, static_cast<int>(player));
        return askPerson(game);
    }();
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
