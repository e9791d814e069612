/*
 * Runs the yearly career step on scripted random draws and checks what it leaves behind: earnings,
 * ranks, awards, screen rows, colours and waits. The fixture builds players with five unemployed
 * people; a test employs a few, queues draws and calls progressCareers. Draws are taken in the
 * order of the people, so a value's place in the queue decides whose promotion test it feeds, and
 * a criminal who keeps the career takes three more before the next person's turn. Retirement and
 * the lifetime award are reached through the same call, by starting somebody at the top rank with
 * a draw of 0.
 */
#include "year/progression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "catalogue/catalogue.h"
#include "testing/test_platform.h"

namespace trudgemere {
namespace {

using testing::TestGame;

// A loaded catalogue, `players` players with named people and nobody employed.
// Career 2 (Army): 11 ranks, chance .3, colour 12, award VC, salaries 10..112.
// Career 4 (Medical Profession): 4 ranks, chance .19, colour 13, top salary 85.
// Career 7 (Criminal Underworld): 5 ranks, chance .29; career 13 (Mafia): 3, .23.
struct Progression : ::testing::Test {
    TestGame t;

    void SetUp() override { setPlayers(1); }

    // Sets names, marks and the two counters but leaves careers, money and awards as they are;
    // restart is the way to clear those.
    void setPlayers(int count) {
        loadCatalogue(t.game);
        t.game.state.playerCount = static_cast<float>(count);
        // Differs from the mark of 30 given below, so a passed promotion test shows as a mark that
        // moved from 30 to 20.
        t.game.state.yearsLeft = 20;
        for (int p = 1; p <= count; ++p) {
            for (int n = 1; n <= 5; ++n) {
                Person& person = t.game.person(p, n);
                person.name = "P" + std::to_string(p) + "n" + std::to_string(n);
                person.promotionMark = 30;
            }
        }
    }

    // Changes career and rank alone: earnings, awards and the promotion mark carry over from
    // whatever ran before.
    Person& employ(int p, int n, float career, float rank) {
        Person& person = t.game.person(p, n);
        person.career = career;
        person.rank = rank;
        return person;
    }

    // Earnings without a fortune to match break the money rules.
    void give(int p, int n, float amount) {
        t.game.person(p, n).earnings += amount;
        t.game.player(p).fortune += amount;
    }

    // The comparison is exact, so every payment has to reach the person and the player's fortune
    // by the same amount. Whole numbers of this size add up in a float without rounding.
    void expectFortunesAddUp() {
        for (int p = 1; p <= t.game.state.playerCount; ++p) {
            float sum = 0;
            for (int n = 1; n <= 5; ++n) sum += t.game.person(p, n).earnings;
            EXPECT_EQ(t.game.player(p).fortune, sum) << "player " << p;
        }
    }

    std::string text() const { return std::string(t.game.screen.transcript()); }
    std::string row(int r) const { return testing::trimmedRow(t.game.screen, r); }
    // Row `r` reads `white` in colour 15 followed by `careerWords` in `colour` (a hex digit).
    void expectNotice(int r, const std::string& white, const std::string& careerWords,
                      char colour) {
        EXPECT_EQ(row(r), white + careerWords);
        // Colours are cut to the length of the text because the row continues with blanks. The
        // space that ends `white` counts as a white cell.
        EXPECT_EQ(t.game.screen.rowColours(r).substr(0, white.size() + careerWords.size()),
                  std::string(white.size(), 'F') + std::string(careerWords.size(), colour));
    }

    // Replaces the state and the screen, so rows count from 1 again. The random script and the
    // recorded sleeps are not reset and run on across cases.
    void restart(int players) {
        t.game.state = GameState{};
        t.game.screen = Screen{};
        setPlayers(players);
    }
};

TEST_F(Progression, EveryoneDrawsOnceAndThePersonWithoutACareerGetsNothing) {
    // A draw of 0 passes any chance above 0, so marks that stay at 30 show that career 0 can never
    // pass the test.
    t.random.add({0, 0, 0, 0, 0});
    progressCareers(t.game);
    EXPECT_EQ(t.random.draws(), 5u);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(t.game.person(1, n).earnings, 0);
        EXPECT_EQ(t.game.person(1, n).promotionMark, 30);
    }
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(t.clock.sleeps.empty());

    // A person caught by the police holds rank 1 of no career: still unpaid.
    employ(1, 2, 0, 1);
    t.random.add({0, 0, 0, 0, 0});
    progressCareers(t.game);
    EXPECT_EQ(t.game.person(1, 2).earnings, 0);
    EXPECT_EQ(t.game.person(1, 2).rank, 1);
}

TEST_F(Progression, PeopleStepInPlayerThenPersonOrder) {
    setPlayers(2);
    // The two employed people sit on either side of the border between the players. One extra draw
    // taken earlier would promote this one instead, and an order by person first would give the
    // sixth draw to person 3 of player 2, who has no career.
    employ(1, 5, 2, 1);
    employ(2, 1, 2, 1);
    // Only the sixth draw passes: it belongs to person 1 of player 2.
    t.random.add({.9f, .9f, .9f, .9f, .9f, 0, .9f, .9f, .9f, .9f});
    progressCareers(t.game);
    EXPECT_EQ(t.game.person(1, 5).rank, 1);
    EXPECT_EQ(t.game.person(2, 1).rank, 2);
    EXPECT_EQ(t.random.scriptedLeft(), 0u);
    EXPECT_EQ(t.random.draws(), 10u);
    expectFortunesAddUp();
}

TEST_F(Progression, TheTestPassesOnlyBelowTheChance) {
    struct Case {
        float r;
        bool passes;
    };
    const float chance = .3f;  // the Army's
    // The second value is the largest float below .3, so the pair pins the test as strictly less:
    // a draw equal to the chance fails.
    for (const Case c : {Case{chance, false}, Case{std::nextafter(chance, 0.0f), true},
                         Case{0, true}, Case{.99f, false}}) {
        restart(1);
        employ(1, 1, 2, 3);
        // One scripted draw is enough, since the other four people have no career and their draws
        // change nothing.
        t.random.add({c.r});
        progressCareers(t.game);
        const Person& person = t.game.person(1, 1);
        EXPECT_EQ(person.rank, c.passes ? 4 : 3) << c.r;
        EXPECT_EQ(person.promotionMark, c.passes ? 20 : 30) << c.r;
        EXPECT_EQ(person.earnings, 22) << "paid rank 3 before the test, r " << c.r;
    }
}

TEST_F(Progression, APersonHiredThisYearIsPaidRankOneAndMayRiseOneRank) {
    employ(1, 3, 2, 1);  // as a hire earlier this year leaves them
    t.random.add({.9f, .9f, 0, .9f, .9f});
    progressCareers(t.game);
    const Person& person = t.game.person(1, 3);
    EXPECT_EQ(person.earnings, 10);
    EXPECT_EQ(person.rank, 2);
    EXPECT_EQ(person.promotionMark, 20);
    expectNotice(1, "Info -> P1n3 has been promoted to ", "Corporal!", 'C');
    EXPECT_EQ(t.game.screen.colour(), 7);
    EXPECT_EQ(t.clock.sleeps, std::vector<double>{4});

    // The next year pays rank 2.
    t.random.add({.9f, .9f, .9f, .9f, .9f});
    progressCareers(t.game);
    // 10 from the first year plus 15 for rank 2: a promotion raises the pay only from the
    // following year.
    EXPECT_EQ(person.earnings, 25);
    EXPECT_EQ(person.rank, 2);
    expectFortunesAddUp();
}

TEST_F(Progression, TheTopOfTheChurchesIsForGood) {
    // The two careers that neverRetires names.
    for (const float career : {1.0f, 30.0f}) {
        restart(1);
        const float top = t.game.catalogue.career(career).rankCount;
        const float topSalary = t.game.catalogue.rank(career, top).salary;
        employ(1, 1, career, top);
        t.random.add({0, .9f, .9f, .9f, .9f});
        progressCareers(t.game);
        const Person& person = t.game.person(1, 1);
        EXPECT_EQ(person.career, career);
        EXPECT_EQ(person.rank, top);
        // The mark is set before the rank is compared with the top, so a passed test restarts the
        // wait even when the rank cannot rise.
        EXPECT_EQ(person.promotionMark, 20);
        EXPECT_EQ(person.earnings, topSalary);
        EXPECT_EQ(person.awards[static_cast<int>(career)], 0);
        EXPECT_EQ(text(), "") << career;
    }
}

TEST_F(Progression, AFirstRetirementPaysTopSalaryAndTheAward) {
    employ(1, 1, 2, 11);
    t.random.add({0, .9f, .9f, .9f, .9f});
    progressCareers(t.game);
    const Person& person = t.game.person(1, 1);
    EXPECT_EQ(person.career, 0);
    EXPECT_EQ(person.rank, 0);
    EXPECT_EQ(person.promotionMark, 20);
    EXPECT_EQ(person.awards[2], 1);
    EXPECT_EQ(person.earnings, 112 + 70);
    // The line keeps the Army's colour although the person's career is already 0, because
    // retirePerson prints with the career it was given.
    expectNotice(1, "Info -> P1n1 has retired from the ", "Army!", 'C');
    expectNotice(2, "Info -> P1n1 has been awarded the ",
                 "VC! (\x9C"
                 "70,000 prize)",
                 'C');
    // One award held is not enough for a lifetime award, which needs a count above 1.
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(t.clock.sleeps, (std::vector<double>{4, 4}));
    EXPECT_EQ(t.game.screen.colour(), 12);  // left by the award line
    expectFortunesAddUp();
}

TEST_F(Progression, ARepeatedAwardIsWithBarAndAddsNoLifetimeAwardAlone) {
    Person& person = employ(1, 1, 2, 11);
    person.awards[2] = 1;
    t.random.add({0, .9f, .9f, .9f, .9f});
    progressCareers(t.game);
    EXPECT_EQ(person.earnings, 112 + 140);
    // The slot stays at 1 and does not count repeats. awardsHeld therefore still finds one award,
    // and no lifetime award follows.
    EXPECT_EQ(person.awards[2], 1);
    expectNotice(2, "Info -> P1n1 has been awarded the ",
                 "VC with bar! (\x9C"
                 "140,000 prize)",
                 'C');
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(t.clock.sleeps.size(), 2u);
    expectFortunesAddUp();
}

TEST_F(Progression, TheLifetimeAwardGrowsWithTheAwardsHeld) {
    struct Case {
        std::vector<int> heldBefore;
        // 50 × (awards held after retiring − 1). Holding 4 and gaining the Army's makes two, so
        // 50; 4 and 16 make three, so 100. With 2 already held the Army's adds nothing: 2, 4 and
        // 16 are still three, so 100 again.
        float lifetime;
        // The amount is padded to seven characters, hence the blank before 50,000 and none before
        // 100,000.
        const char* line;
    };
    // Careers 4 and 16 share the award name RCS and still count as two awards.
    const Case cases[] = {
        {{4}, 50, "Info -> P1n1 receives a lifetime achievement award of \x9C 50,000"},
        {{4, 16},
         100,
         "Info -> P1n1 receives a lifetime achievement award of \x9C"
         "100,000"},
        {{2, 4, 16},
         100,
         "Info -> P1n1 receives a lifetime achievement award of \x9C"
         "100,000"},
        {{4, 16, 30},
         150,
         "Info -> P1n1 receives a lifetime achievement award of \x9C"
         "150,000"},
    };
    for (const Case& c : cases) {
        restart(1);
        Person& person = employ(1, 1, 2, 11);
        for (int held : c.heldBefore) person.awards[held] = 1;
        // Has to be read before the year runs, since a first retirement sets this same slot to 1.
        const float prize = person.awards[2] != 0 ? 140 : 70;
        t.random.add({0, .9f, .9f, .9f, .9f});
        progressCareers(t.game);
        EXPECT_EQ(person.earnings, 112 + prize + c.lifetime) << c.line;
        EXPECT_EQ(row(3), c.line);
        // The first cell that is not white comes right after the text, so the whole line is white,
        // the amount included.
        EXPECT_EQ(t.game.screen.rowColours(3).find_first_not_of('F'), std::string(c.line).size());
        // grantLifetimeAward does not go back to colour 7, so white stays set for whatever prints
        // next.
        EXPECT_EQ(t.game.screen.colour(), 15);
        expectFortunesAddUp();
    }
}

TEST_F(Progression, ThievesStealAfterTheirStepButNotInTheYearTheyRetire) {
    setPlayers(2);
    // Player 2's people have no career but money: they can be robbed.
    for (int n = 1; n <= 5; ++n) give(2, n, 100);
    struct Case {
        float career, rank, r;
        float stolen;  // 7 + floor(11 × 0) + the rank after the step, 3 more in career 13
    };
    // A failed draw at rank 1 steals 7 + 0 + 1 = 8; a passed one raises the rank first, giving 9.
    // Career 13 at rank 2 gives 7 + 0 + 2 + 3 = 12. The last two retire from the top rank, and
    // stepPerson then returns 0, which is no criminal career.
    for (const Case c : {Case{7, 1, .99f, 8}, Case{7, 1, 0, 9}, Case{13, 2, .99f, 12},
                         Case{7, 5, 0, 0}, Case{13, 3, 0, 0}}) {
        // Money builds up from case to case, as there is no restart here, so the checks compare
        // with the amounts just before the year.
        const float before = t.game.person(2, 1).earnings;
        const float thiefBefore = t.game.person(1, 1).earnings;
        employ(1, 1, c.career, c.rank);
        const float salary = t.game.catalogue.rank(c.career, c.rank).salary;
        // The cases without a theft are the retirements, which pay a first award.
        const float prize = c.stolen == 0 ? 70 : 0;
        // Without this the second retirement would find the award of the first, and a lifetime
        // award of 50 would be added to the earnings.
        t.game.person(1, 1).awards = {};
        // The thief's draw, then the theft's: player 2, person 1, the smallest amount.
        t.random.add({c.r});
        // Queued between the thief's own draw and those of the nine other people, because the
        // theft happens before the next person steps.
        if (c.stolen != 0) t.random.add({.9f, 0, 0});
        t.random.add(std::vector<float>(9, .99f));
        progressCareers(t.game);
        EXPECT_EQ(t.game.person(2, 1).earnings, before - c.stolen) << c.career << " " << c.rank;
        EXPECT_EQ(t.game.person(1, 1).earnings, thiefBefore + salary + prize + c.stolen);
        // 13 draws with a theft and 10 without: an empty queue shows that a retiring criminal took
        // none for stealing.
        EXPECT_EQ(t.random.scriptedLeft(), 0u);
        expectFortunesAddUp();
    }
}

}  // namespace
}  // namespace trudgemere
