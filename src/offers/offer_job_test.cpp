#include "offers/offer_job.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// A game with the real catalogue and one or more named players whose people
// have no career yet.
struct OfferGame : TestGame {
    explicit OfferGame(int players = 1) {
        loadCatalogue(game);
        seatPlayers(game, players);
    }
    // Scripts an offer of career `career`: a peace roll for its class, then the career itself.
    void offer(float career) {
        random.add({rollFor(game.catalogue.career(career).rarity), careerDraw(career)});
    }

    static float rollFor(const std::string& rarity) {
        if (rarity == "U") return .8f;
        if (rarity == "R2") return .95f;
        if (rarity == "R1") return .98f;
        if (rarity == "UR") return .995f;
        return .1f;
    }
    // The r that makes 1 + floor(50 r) come out as `career`.
    static float careerDraw(float career) { return (career - .5f) / 50; }

    const CareerCounters& counts(float career) { return game.counters(career); }
    // Makes `change` to career `number` of this game's catalogue.
    template <class Change>
    void editCareer(std::size_t number, Change change) {
        GameCatalogue::Editor editor = game.catalogue.edit();
        change(editor.career(number));
    }
    std::string text() const { return std::string(game.screen.transcript()); }
};

TEST(OfferJob, TheRollDecidesTheClassAtEachThreshold) {
    const struct {
        float roll;  // r for 1 + floor(1000 r)
        const char* rarity;
        float outside, inside;  // a career of another class, drawn first, then one of the class
    } cases[] = {
        {0, "C", 15, 1},        {.7295f, "C", 6, 34},
        {.7305f, "U", 1, 47},   {.9295f, "U", 23, 6},
        {.9305f, "R2", 6, 49},  {.9695f, "R2", 12, 23},
        {.9705f, "R1", 23, 12}, {.9895f, "R1", 13, 50},
        {.9905f, "UR", 50, 13}, {.99999994f, "UR", 15, 45},
    };
    for (const auto& c : cases) {
        OfferGame t;
        t.random.add({c.roll, OfferGame::careerDraw(c.outside), OfferGame::careerDraw(c.inside)});
        t.keyboard.type("0");
        offerJob(t.game, 1);
        SCOPED_TRACE(c.roll);
        EXPECT_EQ(t.random.draws(), 3u);
        EXPECT_EQ(t.game.catalogue.career(c.inside).rarity, c.rarity);
        EXPECT_EQ(t.counts(c.inside).timesOffered, 1);
        EXPECT_EQ(t.counts(c.outside).timesOffered, 0);
        EXPECT_NE(t.text().find("Who would like to join the " +
                                t.game.catalogue.career(c.inside).name + "?"),
                  std::string::npos);
    }
}

TEST(OfferJob, InAWarEveryOfferIsAWarCareerAndTheRollIsStillDrawn) {
    OfferGame t;
    t.game.state.warActive = 1;
    // A roll for "C", then Church (a peace career) refused, then the Navy of the war.
    t.random.add(
        {0, OfferGame::careerDraw(1), OfferGame::careerDraw(26), OfferGame::careerDraw(20)});
    t.keyboard.type("0");
    offerJob(t.game, 1);
    EXPECT_EQ(t.random.draws(), 4u);
    EXPECT_EQ(t.counts(20).timesOffered, 1);

    std::set<float> offered;
    for (int year = 0; year < 400; ++year) {
        t.keyboard.type("0");
        offerJob(t.game, 1);
    }
    for (float c = 1; c <= 50; ++c) {
        if (t.counts(c).timesOffered > 0) offered.insert(c);
    }
    EXPECT_EQ(offered, (std::set<float>{15, 16, 17, 18, 19, 20, 21, 22}));
}

TEST(OfferJob, PeaceOffersComeFromTheRarityShares) {
    OfferGame t;
    for (int year = 0; year < 4000; ++year) {
        t.keyboard.type("0");
        offerJob(t.game, 1);
    }
    std::map<std::string, float> byClass;
    for (float c = 1; c <= 50; ++c)
        byClass[t.game.catalogue.career(c).rarity] += t.counts(c).timesOffered;
    EXPECT_EQ(byClass["W"], 0);
    EXPECT_NEAR(byClass["C"] / 4000, .73, .03);
    EXPECT_NEAR(byClass["U"] / 4000, .20, .03);
    EXPECT_NEAR(byClass["R2"] / 4000, .04, .015);
    EXPECT_GT(byClass["UR"], 0);
}

TEST(OfferJob, TheOfferBlockInTheCareersColourThenThePrompt) {
    OfferGame t;
    t.offer(47);
    t.keyboard.type("0");
    setColour(t.game, 15);
    offerJob(t.game, 1);
    EXPECT_EQ(t.text(),
              "\n"
              "Who would like to join the Recruitment Agency?\n"
              "Starting Salary \x9C 15,000  Top Salary \x9C 42,000   Ranks: 3 \n"
              "Recruiters get money whenever anyone changes jobs.\n"
              "Which person (1 to 5) should take this job (0 for no-one)? 0\n");
    for (int row = 2; row <= 4; ++row) {
        const std::string colours = t.game.screen.rowColours(row);
        const std::size_t used = trimmedRow(t.game.screen, row).size();
        EXPECT_EQ(colours.substr(0, used), std::string(used, '6')) << row;
    }
    EXPECT_EQ(t.game.screen.rowColours(5).substr(0, 60), std::string(60, '7'));
    EXPECT_TRUE(t.clock.sleeps.empty());
}

// An offer's heading and salary line are kept from offer to offer in a game:
// every value they are made from must make them again when it differs, and
// going back must show the old texts again.
TEST(OfferJob, TheOfferLinesFollowEveryValueTheyAreMadeFrom) {
    const std::string heading = "Who would like to join the Recruitment Agency?";
    const std::string salaries = "Starting Salary \x9C 15,000  Top Salary \x9C 42,000   Ranks: 3 ";
    const struct {
        const char* change;
        void (*apply)(Career&);
        std::string heading, salaries;
    } cases[] = {
        {"none", [](Career&) {}, heading, salaries},
        {"name", [](Career& c) { c.name = "Recruitment Agencies"; },
         "Who would like to join the Recruitment Agencies?", salaries},
        {"none", [](Career&) {}, heading, salaries},
        {"starting salary", [](Career& c) { c.ranks[1].salary = 15.5f; }, heading,
         "Starting Salary \x9C 15,500  Top Salary \x9C 42,000   Ranks: 3 "},
        {"none", [](Career&) {}, heading, salaries},
        {"top salary", [](Career& c) { c.ranks[3].salary = 1234; }, heading,
         "Starting Salary \x9C 15,000  Top Salary \x9C%1,234,000   Ranks: 3 "},
        {"none", [](Career&) {}, heading, salaries},
        // One rank fewer whose top salary is the same: only the count differs.
        {"rank count",
         [](Career& c) {
             c.rankCount = 2;
             c.ranks[2].salary = 42;
         },
         heading, "Starting Salary \x9C 15,000  Top Salary \x9C 42,000   Ranks: 2 "},
        {"none", [](Career&) {}, heading, salaries},
        {"starting salary minus zero", [](Career& c) { c.ranks[1].salary = -0.0f; }, heading,
         "Starting Salary \x9C      0  Top Salary \x9C 42,000   Ranks: 3 "},
        {"starting salary zero", [](Career& c) { c.ranks[1].salary = 0; }, heading,
         "Starting Salary \x9C      0  Top Salary \x9C 42,000   Ranks: 3 "},
        {"colour", [](Career& c) { c.colour = 12; }, heading, salaries},
        {"none", [](Career&) {}, heading, salaries},
    };
    OfferGame t;
    const Career original = t.game.catalogue.career(47);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        t.editCareer(47, [&](Career& career) {
            career = original;
            c.apply(career);
        });
        t.offer(47);
        t.keyboard.type("0");
        clearScreen(t.game);
        offerJob(t.game, 1);
        EXPECT_EQ(trimmedRow(t.game.screen, 2), c.heading);
        EXPECT_EQ(trimmedRow(t.game.screen, 3) + " ", c.salaries);
        const char colour = "0123456789ABCDEF"[screenColour(t.game.catalogue.career(47).colour)];
        EXPECT_EQ(t.game.screen.rowColours(2).substr(0, c.heading.size()),
                  std::string(c.heading.size(), colour));
        EXPECT_EQ(t.game.screen.rowColours(3).substr(0, c.salaries.size() - 1),
                  std::string(c.salaries.size() - 1, colour));
    }
}

// Lines too long for the row are written piece by piece, each under the item
// rule, exactly as the pieces printed together would be.
TEST(OfferJob, OfferLinesTooLongForTheRowAreWrittenAsTheirPieces) {
    const auto longCareer = [](Career& c) {
        c.name = std::string(60, 'N');
        c.ranks[1].salary = 1e12f;  // money fields of 22 characters
        c.ranks[3].salary = 2e12f;
        c.abilityText.clear();
    };
    OfferGame offered;
    offered.editCareer(47, longCareer);
    offered.offer(47);
    offered.keyboard.type("0");
    offerJob(offered.game, 1);

    OfferGame printed;
    printed.editCareer(47, longCareer);
    const Career& career = printed.game.catalogue.career(47);
    setColour(printed.game, career.colour);
    endLine(printed.game);
    printTogether(printed.game, {"Who would like to join the ", career.name, "?"});
    endLine(printed.game);
    printTogether(printed.game, {"Starting Salary \x9C", formatMoney(MoneyField::narrow, 1e12f),
                                 "  Top Salary \x9C", formatMoney(MoneyField::narrow, 2e12f),
                                 "   Ranks:", formatNumber(3.0f)});
    endLine(printed.game);

    const std::string prompt = "Which person";
    const std::string offeredText = offered.text();
    EXPECT_EQ(offeredText.substr(0, offeredText.find(prompt)), printed.text());
    ASSERT_GE(printed.game.screen.cursorRow(), 6);  // both lines took two rows each
    for (int row = 1; row < printed.game.screen.cursorRow(); ++row) {
        EXPECT_EQ(offered.game.screen.rowText(row), printed.game.screen.rowText(row)) << row;
    }
}

TEST(OfferJob, NoAbilityLineForACareerWithoutOne) {
    OfferGame t;
    t.offer(2);
    t.keyboard.type("0");
    offerJob(t.game, 1);
    EXPECT_EQ(t.text(),
              "\n"
              "Who would like to join the Army?\n"
              "Starting Salary \x9C 10,000  Top Salary \x9C"
              "112,000   Ranks: 11 \n"
              "Which person (1 to 5) should take this job (0 for no-one)? 0\n");
}

TEST(OfferJob, TheAnswerIsAskedUntilAWholeNumberFromZeroToFive) {
    const struct {
        std::vector<std::string> answers;
        float hired;  // the person who gets the job, 0 for nobody
    } cases[] = {
        {{"0"}, 0},   {{""}, 0},    {{"abc"}, 0},       {{"2.5", "-1", "6", "3"}, 3}, {{"2abc"}, 2},
        {{"  5"}, 5}, {{"1e0"}, 1}, {{"99", "4.0"}, 4}, {{"1e99", "-0.5", "x"}, 0},
    };
    for (const auto& c : cases) {
        OfferGame t;
        t.offer(5);
        t.keyboard.typeLines(c.answers);
        offerJob(t.game, 1);
        SCOPED_TRACE(c.answers.front());
        EXPECT_EQ(t.keyboard.keysLeft(), 0u);
        std::size_t prompts = 0;
        const std::string text = t.text();
        for (std::size_t at = text.find("Which person"); at != std::string::npos;
             at = text.find("Which person", at + 1))
            ++prompts;
        EXPECT_EQ(prompts, c.answers.size());
        for (float n = 1; n <= 5; ++n) EXPECT_EQ(t.game.person(1, n).career, n == c.hired ? 5 : 0);
        EXPECT_EQ(t.counts(5).timesOffered, 1);
        EXPECT_EQ(t.counts(5).timesAccepted, c.hired == 0 ? 0 : 1);
        EXPECT_EQ(t.counts(5).offeredThisGame, c.hired == 0 ? 0 : 1);
        if (c.hired == 0) {
            EXPECT_EQ(text.find("Info -> "), std::string::npos);
        }
    }
}

TEST(OfferJob, ChoosingSomeoneAlreadyInTheCareerDoesNothing) {
    OfferGame t;
    Person& person = t.game.person(1, 2);
    person.career = 9;
    person.rank = 4;
    t.offer(9);
    t.keyboard.type("2");
    offerJob(t.game, 1);
    EXPECT_EQ(person.career, 9);
    EXPECT_EQ(person.rank, 4);
    EXPECT_EQ(t.counts(9).timesOffered, 1);
    EXPECT_EQ(t.counts(9).timesAccepted, 0);
    EXPECT_EQ(t.counts(9).offeredThisGame, 0);
    EXPECT_EQ(t.text().find("Info -> "), std::string::npos);
    EXPECT_TRUE(t.clock.sleeps.empty());
}

TEST(OfferJob, AMafiosoCannotLeaveButTheAcceptanceCounts) {
    OfferGame t;
    Person& person = t.game.person(1, 3);
    person.name = "Vito";
    person.career = 13;
    person.rank = 2;
    t.game.person(1, 5).career = 47;  // a recruiter, who gets nothing from a refused change
    t.game.person(1, 5).rank = 1;
    t.offer(2);
    t.keyboard.type("3");
    offerJob(t.game, 1);
    EXPECT_EQ(person.career, 13);
    EXPECT_EQ(person.rank, 2);
    EXPECT_EQ(t.counts(2).timesAccepted, 1);
    EXPECT_EQ(t.counts(2).offeredThisGame, 1);
    EXPECT_EQ(t.counts(13).timesAccepted, 0);
    const std::string text = t.text();
    EXPECT_EQ(text.substr(text.find("Info")), "Info -> Vito cannot leave the Mafia :-(\n");
    EXPECT_EQ(t.clock.sleeps, std::vector<double>{2});
    EXPECT_EQ(t.game.person(1, 5).earnings, 0);
}

TEST(OfferJob, HiringSomeoneWithoutACareerAndTheCommissionThatFollows) {
    OfferGame t;
    Person& person = t.game.person(1, 1);
    person.name = "Ann";
    person.earnings = 12;
    person.promotionMark = 14;
    person.awards[6] = 1;
    t.game.player(1).fortune = 12;
    Person& recruiter = t.game.person(1, 4);
    recruiter.name = "Rex";
    recruiter.career = 47;
    recruiter.rank = 2;
    t.offer(37);
    t.keyboard.type("1");
    offerJob(t.game, 1);
    EXPECT_EQ(person.career, 37);
    EXPECT_EQ(person.rank, 1);
    EXPECT_EQ(person.earnings, 12);
    EXPECT_EQ(person.promotionMark, 14);
    EXPECT_EQ(person.awards[6], 1);
    const std::string text = t.text();
    // The article is "a" before a vowel too. One player, own recruiter, no old
    // job: divisor 1/3 + 5 + 1 + 1, so 75 gives 10.
    EXPECT_EQ(text.substr(text.find("Info")),
              "Info -> Ann has become a Assistant!\n"
              "Info -> Recruiter Rex gets \x9C 10,000 commision!\n");
    EXPECT_EQ(t.clock.sleeps, (std::vector<double>{2, 2}));
    EXPECT_EQ(recruiter.earnings, 10);
    EXPECT_EQ(t.game.player(1).fortune, 22);
    EXPECT_EQ(t.game.screen.colour(), 15);
}

TEST(OfferJob, HiringSomeoneAwayFromAJobSaysSoAndPaysTheHigherCommission) {
    OfferGame t(2);
    Person& person = t.game.person(2, 5);
    person.career = 26;
    person.rank = 9;
    t.game.person(1, 1).career = 47;
    t.game.person(1, 1).rank = 1;
    t.offer(14);
    t.keyboard.type("5");
    offerJob(t.game, 2);
    EXPECT_EQ(person.career, 14);
    EXPECT_EQ(person.rank, 1);
    const std::string text = t.text();
    // Two players, another player's recruiter, an old job left: 130 / 5.6666665.
    EXPECT_EQ(text.substr(text.find("Info")),
              "Info -> P2n5 has left the Navy :-(\n"
              "Info -> P2n5 has become a Stage Hand!\n"
              "Info -> Ass.Recruiter P1n1 gets \x9C 22,000 commision!\n");
    EXPECT_EQ(t.clock.sleeps, (std::vector<double>{2, 2, 2}));
    for (int row = 1; row <= 25; ++row) {
        const std::string line = trimmedRow(t.game.screen, row);
        if (line.starts_with("Info -> P2n5")) {
            EXPECT_EQ(t.game.screen.rowColours(row).substr(0, line.size()),
                      std::string(line.size(), 'F'));
        }
    }
    EXPECT_EQ(t.counts(14).timesAccepted, 1);
    EXPECT_EQ(t.counts(26).timesAccepted, 0);
}

TEST(OfferJob, AHireIntoCrimeOrRecruitmentPaysNoCommission) {
    for (float career : {7.f, 13.f, 47.f}) {
        OfferGame t;
        t.game.person(1, 1).career = 47;
        t.game.person(1, 1).rank = 3;
        t.offer(career);
        t.keyboard.type("2");
        offerJob(t.game, 1);
        EXPECT_EQ(t.game.person(1, 2).career, career);
        EXPECT_EQ(t.text().find("commision"), std::string::npos) << career;
        EXPECT_EQ(t.game.person(1, 1).earnings, 0);
    }
}

}  // namespace
}  // namespace trudgemere::testing
