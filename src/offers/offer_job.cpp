#include "offers/offer_job.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/line_input.h"
#include "console/waits.h"
#include "year/abilities.h"

namespace trudgemere {

namespace {

// The career whose people can never be hired away.
constexpr float mafia = 13;

// The class of an offer: in peace by a roll of 1..1000, in a war always "W".
// The roll is drawn in a war as well.
std::string_view drawClass(Game& game) {
    const float roll = game.drawWhole(1000);
    const char* rarity = roll <= 730   ? "C"
                         : roll <= 930 ? "U"
                         : roll <= 970 ? "R2"
                         : roll <= 990 ? "R1"
                                       : "UR";
    return game.state.warActive == 1 ? "W" : rarity;
}

bool classHasMembers(const Game& game, std::string_view rarity) {
    for (float c = 1; c <= game.state.careerCount && c < careerSlots; ++c) {
        if (game.catalogue.career(c).rarity == rarity) return true;
    }
    return false;
}

// Careers are drawn from the whole catalogue until one of the class comes up,
// which makes the result uniform over the class.
float drawCareer(Game& game, std::string_view rarity) {
    const float count = game.state.careerCount;
    for (;;) {
        const float c = game.drawWhole(count);
        if (c >= 1 && c <= count && game.catalogue.career(c).rarity == rarity) return c;
    }
}

// The texts of a career's salary line: its two money fields and its number of
// ranks, some 400 instructions to make. The catalogue does not change once
// loaded and the same careers are offered again and again, so each career's
// texts are kept on this thread, keyed by the bits of the three values they
// are made from: another catalogue, or another game's, misses wherever a
// value differs.
class SalaryTexts {
public:
    SalaryTexts() = default;
    SalaryTexts(const SalaryTexts&) = delete;  // the views point into this object
    SalaryTexts& operator=(const SalaryTexts&) = delete;

    // Makes the texts again unless they were last made from these very values.
    void makeFor(float startingSalary, float topSalary, float rankCount) {
        const Key key{std::bit_cast<std::uint32_t>(startingSalary),
                      std::bit_cast<std::uint32_t>(topSalary),
                      std::bit_cast<std::uint32_t>(rankCount)};
        if (made_ && key == key_) return;
        starting = formatMoney(MoneyField::narrow, startingSalary, startingRoom_);
        top = formatMoney(MoneyField::narrow, topSalary, topRoom_);
        ranksText_ = formatNumber(rankCount);
        ranks = ranksText_;
        key_ = key;
        made_ = true;
    }

    std::string_view starting, top, ranks;

private:
    using Key = std::array<std::uint32_t, 3>;
    Key key_{};
    bool made_ = false;
    MoneyText startingRoom_, topRoom_;
    std::string ranksText_;
};

const SalaryTexts& salaryTexts(float c, const Career& career, const Rank& starting,
                               const Rank& top) {
    // One slot a career number; the key, not the slot, decides what is shown.
    thread_local std::array<SalaryTexts, careerSlots> kept;
    SalaryTexts& texts = kept[static_cast<std::size_t>(c) % kept.size()];
    texts.makeFor(starting.salary, top.salary, career.rankCount);
    return texts;
}

void showOffer(Game& game, float c) {
    const Career& career = game.catalogue.career(c);
    setColour(game, career.colour);
    endLine(game);
    printTogether(game, {"Who would like to join the ", career.name, "?"});
    endLine(game);
    const SalaryTexts& texts = salaryTexts(c, career, game.catalogue.rank(c, 1),
                                           game.catalogue.rank(c, career.rankCount));
    // Six items, joined into one where they fit on the row.
    printTogether(game, {"Starting Salary \x9C", texts.starting, "  Top Salary \x9C", texts.top,
                         "   Ranks:", texts.ranks});
    endLine(game);
    if (!career.abilityText.empty()) {
        printText(game, career.abilityText);
        endLine(game);
    }
}

// Asked until a whole number from 0 to 5 comes; text and an empty line read as 0.
float askPerson(Game& game) {
    float chosen = -1;
    while (!(chosen >= 0 && chosen <= peoplePerPlayer && chosen == std::floor(chosen))) {
        chosen =
            inputNumber(game, "Which person (1 to 5) should take this job (0 for no-one)", true);
    }
    return chosen;
}

void notice(Game& game, const std::string& name, const char* middle, const std::string& subject,
            const char* end) {
    setColour(game, 15);
    printTogether(game, {"Info -> ", name, middle, subject, end});
    endLine(game);
    pauseSeconds(game, 2);
}

}  // namespace

void offerJob(Game& game, float player) {
    const std::string_view rarity = drawClass(game);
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
    if (person.career == mafia) {
        notice(game, person.name, " cannot leave the ", game.catalogue.career(mafia).name, " :-(");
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
