#include "abilities/abilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "game/run_game.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// A game with the real catalogue, `players` players and named people who all
// start with no career and no money.
struct AbilitiesGame : TestGame {
    explicit AbilitiesGame(int players = 3) {
        loadCatalogue(game);
        seatPlayers(game, players);
    }
    // Gives a person a job and some money, keeping the fortune the sum of the earnings.
    Person& place(int p, int n, float career, float rank, float earnings = 0) {
        Person& person = game.person(p, n);
        person.career = career;
        person.rank = rank;
        game.player(p).fortune += earnings - person.earnings;
        person.earnings = earnings;
        return person;
    }
    void expectFortunesAreSums() {
        for (int p = 1; p <= game.state.playerCount; ++p) {
            float sum = 0;
            for (int n = 1; n <= 5; ++n) sum += game.person(p, n).earnings;
            EXPECT_EQ(game.player(p).fortune, sum) << "player " << p;
        }
    }
    std::string text() const { return std::string(game.screen.transcript()); }
};

// The career tests compare bits; they must answer as comparing the floats
// does, for the numbers near the careers, both zeros, the infinities and NaN.
TEST(CareerTests, AnswerAsTheFloatComparisons) {
    std::vector<float> values{0.0f, -0.0f, 1, -7, INFINITY, -INFINITY, NAN};
    for (float c = 1; c <= 50; ++c) {
        values.insert(values.end(),
                      {c, std::nextafter(c, 0.0f), std::nextafter(c, 100.0f), c + 0.5f});
    }
    for (const float v : values) {
        EXPECT_EQ(isCriminal(v), v == 7 || v == 13) << v;
        EXPECT_EQ(catchesCriminals(v), v == 3 || v == 12 || v == 19) << v;
        EXPECT_EQ(preparesAccounts(v), v == 32 || v == 44 || v == 49) << v;
        EXPECT_EQ(recruits(v), v == 47) << v;
    }
}

// Random values that make 1 + floor(n × r) come out as `whole`.
float drawing(int whole, int n) {
    return (static_cast<float>(whole) - 0.5f) / static_cast<float>(n);
}

TEST(StealMoney, TheAmountByCareerRankAndDraw) {
    const struct {
        float career, rank, amountDraw, amount;
    } cases[] = {{7, 3, 0, 10},       {7, 3, .9999f, 20}, {13, 3, 0, 13},
                 {13, 3, .9999f, 23}, {7, 1, .5f, 13},    {13, 5, drawing(7, 11), 21}};
    for (const auto& c : cases) {
        AbilitiesGame t;
        t.place(1, 1, c.career, c.rank, 40);
        t.place(2, 3, 19, 2, 100);
        // The victim player: first the thief's own (drawn again), then 2; then person 3.
        t.random.add({drawing(1, 3), drawing(2, 3), drawing(3, 5), c.amountDraw});
        stealMoney(t.game, 1, 1);
        EXPECT_EQ(t.random.draws(), 4u);
        EXPECT_EQ(t.game.person(1, 1).earnings, 40 + c.amount) << c.career << " " << c.rank;
        EXPECT_EQ(t.game.person(2, 3).earnings, 100 - c.amount);
        t.expectFortunesAreSums();
        EXPECT_EQ(t.clock.sleeps, std::vector<double>{4});
    }
}

TEST(StealMoney, TheNoticeTextAndColours) {
    AbilitiesGame t;
    t.place(1, 2, 7, 1, 0).name = "Fagin";
    t.place(3, 5, 19, 3, 50).name = "Vera";
    t.random.add({drawing(3, 3), drawing(5, 5), 0});
    setColour(t.game, 7);
    stealMoney(t.game, 1, 2);
    EXPECT_EQ(t.text(), "Info -> Fagin has STOLEN \x9C  8,000 from Field Operative Vera!\n");
    const std::string colours = t.game.screen.rowColours(1);
    EXPECT_EQ(colours.substr(0, 39), std::string(39, 'F'));
    EXPECT_EQ(colours.substr(39, 16), std::string(16, '1'));  // the victim's title, career 19
    EXPECT_EQ(colours.substr(55, 5), "77777");
}

TEST(StealMoney, ProtectedOrPennilessVictimsLoseNothingSilently) {
    const struct {
        float career, earnings;
        bool robbed;
    } cases[] = {{1, 50, false},  {3, 50, false},  {12, 50, false}, {13, 50, false},
                 {30, 50, false}, {35, 50, false}, {19, 0, false},  {0, 0, false},
                 {19, 50, true},  {7, 50, true},   {0, 50, true},   {2, 50, true}};
    for (const auto& c : cases) {
        AbilitiesGame t(2);
        t.place(1, 1, 7, 1, 10);
        t.place(2, 4, c.career, c.career == 0 ? 0 : 1, c.earnings);
        t.random.add({drawing(2, 2), drawing(4, 5), 0});
        stealMoney(t.game, 1, 1);
        EXPECT_EQ(t.random.draws(), 3u) << c.career;  // the draws are made either way
        EXPECT_EQ(t.game.person(2, 4).earnings, c.robbed ? c.earnings - 8 : c.earnings) << c.career;
        EXPECT_EQ(t.text().empty(), !c.robbed) << c.career;
        EXPECT_EQ(t.clock.sleeps.size(), c.robbed ? 1u : 0u);
        t.expectFortunesAreSums();
    }
}

TEST(StealMoney, AVictimWithLessThanTheAmountIsLeftWithNothing) {
    AbilitiesGame t(2);
    t.place(1, 1, 7, 1, 0);
    t.place(2, 1, 2, 1, 5);
    t.random.add({drawing(2, 2), drawing(1, 5), drawing(5, 11)});  // 7 + 4 + 1 = 12 drawn
    stealMoney(t.game, 1, 1);
    EXPECT_EQ(t.game.person(2, 1).earnings, 0);
    EXPECT_EQ(t.game.person(1, 1).earnings, 5);
    EXPECT_EQ(t.game.player(2).fortune, 0);
    EXPECT_NE(t.text().find("STOLEN \x9C  5,000 from Private"), std::string::npos);
}

TEST(StealMoney, WithOnePlayerNothingIsDrawnOrTaken) {
    AbilitiesGame t(1);
    t.place(1, 1, 13, 2, 0);
    t.place(1, 2, 2, 1, 50);
    stealMoney(t.game, 1, 1);
    EXPECT_EQ(t.random.draws(), 0u);
    EXPECT_EQ(t.game.person(1, 2).earnings, 50);
    EXPECT_EQ(t.text(), "");
}

TEST(StealMoney, VictimsAreAlwaysAnotherPlayersPeople) {
    AbilitiesGame t(3);
    t.place(2, 1, 7, 1, 0);
    for (int p : {1, 3}) {
        for (int n = 1; n <= 5; ++n) t.place(p, n, 2, 1, 1000);
    }
    for (int year = 0; year < 300; ++year) stealMoney(t.game, 2, 1);
    EXPECT_GT(t.game.player(1).fortune, 0);
    EXPECT_LT(t.game.player(1).fortune, 5000);
    EXPECT_LT(t.game.player(3).fortune, 5000);
    for (int n = 2; n <= 5; ++n) EXPECT_EQ(t.game.person(2, n).earnings, 0);
    t.expectFortunesAreSums();
}

// The largest float draw r with r <= chance / 100, exactly: a float times 100
// is exact in double, so the test does not lean on a rounded quotient.
float lastDrawWithin(float chance) {
    const float nearest = chance / 100;
    return static_cast<double>(nearest) * 100 > chance ? std::nextafter(nearest, 0.f) : nearest;
}

TEST(TryArrest, TheChanceByCareersAndRanksWithItsOnePercentFloor) {
    const struct {
        float catcherCareer, catcherRank, targetCareer, targetRank, chance, reward;
    } cases[] = {
        {3, 1, 7, 1, 20, 32},  {3, 1, 13, 1, 10, 44}, {12, 1, 7, 1, 10, 32}, {19, 1, 7, 1, 10, 32},
        {12, 1, 13, 1, 1, 44}, {19, 1, 13, 1, 1, 44}, {3, 2, 7, 2, 15, 34},  {3, 7, 7, 5, 1, 40},
        {12, 4, 13, 3, 1, 48}, {3, 1, 7, 3, 14, 36},  {19, 2, 7, 1, 8, 32},  {3, 3, 13, 2, 3, 46},
    };
    for (const auto& c : cases) {
        for (bool caught : {true, false}) {
            AbilitiesGame t(2);
            t.place(1, 1, c.catcherCareer, c.catcherRank, 10);
            t.place(2, 2, c.targetCareer, c.targetRank, 70);
            // Just within the chance is an arrest; just above it is not.
            const float limit = lastDrawWithin(c.chance);
            t.random.add({caught ? limit : std::nextafter(limit, 1.f)});
            tryArrest(t.game, 1, 1, 2, 2);
            SCOPED_TRACE(::testing::Message()
                         << c.catcherCareer << "/" << c.catcherRank << " on " << c.targetCareer
                         << "/" << c.targetRank << " caught " << caught);
            const Person& target = t.game.person(2, 2);
            EXPECT_EQ(target.career, caught ? 0 : c.targetCareer);
            EXPECT_EQ(target.rank, caught ? 1 : c.targetRank);
            EXPECT_EQ(target.earnings, 70);  // the caught keep what they have
            EXPECT_EQ(t.game.person(1, 1).earnings, caught ? 10 + c.reward : 10);
            t.expectFortunesAreSums();
            EXPECT_EQ(t.clock.sleeps, caught ? std::vector<double>{5} : std::vector<double>{});
        }
    }
}

// For these chances the float nearest chance / 100 lies above it (0.18 is held
// as 0.180000007...): that draw is already outside the chance, the float just
// below it inside.
TEST(TryArrest, ADrawJustAboveChanceOverAHundredCatchesNoOne) {
    const struct {
        float chance, catcherRank, targetCareer, targetRank, nearest;
    } cases[] = {
        {5, 2, 7, 5, 0.0500000007f}, {7, 1, 7, 5, 0.0700000003f}, {9, 5, 7, 2, 0.0900000036f},
        {10, 1, 7, 4, 0.100000001f}, {14, 1, 7, 3, 0.140000001f}, {15, 2, 7, 2, 0.150000006f},
        {17, 1, 7, 2, 0.170000002f}, {18, 2, 7, 1, 0.180000007f}, {20, 1, 7, 1, 0.200000003f},
        {23, 1, 7, 0, 0.230000004f},  // a target at rank 0 only in a test: 25 - floor(2)
    };
    for (const auto& c : cases) {
        ASSERT_GT(static_cast<double>(c.nearest) * 100, c.chance);
        ASSERT_EQ(c.nearest, c.chance / 100);  // the float nearest chance / 100
        for (bool above : {true, false}) {
            AbilitiesGame t(2);
            t.place(1, 1, 3, c.catcherRank, 0);
            t.place(2, 1, c.targetCareer, c.targetRank, 0);
            t.random.add({above ? c.nearest : std::nextafter(c.nearest, 0.f)});
            tryArrest(t.game, 1, 1, 2, 1);
            EXPECT_EQ(t.game.person(2, 1).career, above ? c.targetCareer : 0)
                << "chance " << c.chance << (above ? ", r just above" : ", r just below");
        }
    }
}

TEST(TryArrest, TheNoticeTextAndColours) {
    AbilitiesGame t(2);
    t.place(1, 3, 3, 2, 0).name = "Dixon";
    t.place(2, 1, 13, 1, 0).name = "Vito";
    t.random.add({0});
    setColour(t.game, 7);
    tryArrest(t.game, 1, 3, 2, 1);
    EXPECT_EQ(t.text(), "Info -> Sergeant Dixon has caught Vito!  (\x9C 44,000 reward)\n");
    EXPECT_EQ(t.game.screen.rowColours(1).substr(0, 18), "FFFFFFFF999999999F");
}

TEST(CatchCriminals, EveryCriminalOfEveryPlayerOnceAYear) {
    AbilitiesGame t(2);
    t.place(1, 1, 3, 1);   // a policeman
    t.place(1, 2, 7, 1);   // a criminal of the policeman's own player
    t.place(2, 1, 13, 1);  // a mafioso
    t.place(2, 2, 12, 1);  // a secret agent
    t.place(2, 4, 7, 2);   // another criminal
    t.place(2, 5, 2, 1);   // a soldier, passed by
    // The policeman catches his own player's criminal and the one of player 2,
    // and misses the mafioso, whom the agent then catches; nobody is caught twice.
    t.random.add({0, .99f, 0, 0});
    catchCriminals(t.game, 1, 1);
    catchCriminals(t.game, 2, 2);
    EXPECT_EQ(t.random.draws(), 4u);
    for (auto [p, n] : {std::pair{1, 2}, {2, 1}, {2, 4}}) {
        EXPECT_EQ(t.game.person(p, n).career, 0);
        EXPECT_EQ(t.game.person(p, n).rank, 1);
    }
    EXPECT_EQ(t.game.person(1, 1).earnings, 32 + 34);
    EXPECT_EQ(t.game.person(2, 2).earnings, 44);
    EXPECT_EQ(t.game.person(2, 5).career, 2);
    t.expectFortunesAreSums();
    EXPECT_EQ(t.text(),
              "Info -> Constable P1n1 has caught P1n2!  (\x9C 32,000 reward)\n"
              "Info -> Constable P1n1 has caught P2n4!  (\x9C 34,000 reward)\n"
              "Info -> Agent P2n2 has caught P2n1!  (\x9C 44,000 reward)\n");
}

// The arrest pass is skipped when this finds nobody, so every criminal it
// misses would escape every catcher.
TEST(CriminalsInPlay, AnyCriminalOfAPlayerInPlayAndNobodyElse) {
    const struct {
        const char* what;
        int players, p, n;
        float career;
        bool found;
    } cases[] = {
        {"nobody employed", 6, 1, 1, 0, false},
        {"a criminal first of all", 2, 1, 1, 7, true},
        {"a mafioso last of all", 6, 6, 5, 13, true},
        {"a criminal of a player not in play", 2, 3, 1, 7, false},
        {"a policeman", 3, 2, 3, 3, false},
        {"a secret agent", 3, 2, 3, 12, false},
        {"a recruiter", 3, 3, 5, 47, false},
    };
    for (const auto& c : cases) {
        AbilitiesGame t(6);
        t.game.state.playerCount = static_cast<float>(c.players);
        t.place(c.p, c.n, c.career, 1);
        EXPECT_EQ(criminalsInPlay(t.game), c.found) << c.what;
    }
}

TEST(PayAccountsBonus, TheShareOfTheSalaryByCareerAndRank) {
    const struct {
        float career;
        std::vector<float> bonuses;
    } cases[] = {{32, {7, 10, 16, 24, 30, 38}},
                 {44, {7, 11, 14, 18, 28, 35}},
                 {49, {10, 15, 21, 27, 40, 50}}};
    for (const auto& c : cases) {
        for (int rank = 1; rank <= 6; ++rank) {
            AbilitiesGame t(1);
            t.place(1, 4, c.career, static_cast<float>(rank), 3);
            payAccountsBonus(t.game, 1, 4);
            EXPECT_EQ(t.game.person(1, 4).earnings, 3 + c.bonuses[rank - 1])
                << c.career << " " << rank;
            t.expectFortunesAreSums();
            EXPECT_EQ(t.clock.sleeps, std::vector<double>{5});
        }
    }
}

TEST(PayAccountsBonus, TheNoticeTextAndColours) {
    AbilitiesGame t(1);
    t.place(1, 1, 49, 6, 0).name = "Ada";
    payAccountsBonus(t.game, 1, 1);
    EXPECT_EQ(t.text(), "Info -> Chief Accountant Ada gets \x9C 50,000 for preparing accounts!\n");
    EXPECT_EQ(t.game.screen.rowColours(1).substr(0, 29),
              "FFFFFFFF" + std::string(17, '4') + "FFFF");
}

// The lead's year loop: the accounts pass in the years with 26 and 17 left
// only, then the arrest pass with each catcher at their own turn.
TEST(YearPasses, AccountsInTwoYearsOnlyThenArrests) {
    for (float yearsLeft : {27.f, 26.f, 25.f, 18.f, 17.f, 16.f}) {
        AbilitiesGame t(2);
        t.game.state.yearsLeft = yearsLeft;
        t.keyboard.typeLines({"0", "0"});  // nobody takes the offers
        std::vector<std::string> phases;
        t.game.afterPhase = [&](std::string_view phase) {
            phases.emplace_back(phase);
            if (phase != "progressCareers") return;
            // The people as they stand after the year's progression.
            for (int p = 1; p <= 2; ++p) {
                for (int n = 1; n <= 5; ++n) t.place(p, n, 0, 0, 0);
            }
            t.place(1, 1, 32, 1);
            t.place(1, 5, 44, 2);
            t.place(2, 3, 49, 3);
            t.place(2, 1, 7, 1);
            t.place(1, 2, 12, 1);
            t.place(2, 4, 3, 1);
            t.random.add({0});  // the agent catches the thief; the policeman then has nobody left
            t.game.screen.takeTranscript();
        };
        playYear(t.game);
        const bool paid = yearsLeft == 26 || yearsLeft == 17;
        SCOPED_TRACE(yearsLeft);
        EXPECT_EQ(t.game.person(1, 1).earnings, paid ? 7 : 0);
        EXPECT_EQ(t.game.person(1, 5).earnings, paid ? 11 : 0);
        EXPECT_EQ(t.game.person(2, 3).earnings, paid ? 21 : 0);
        EXPECT_EQ(t.game.person(2, 1).career, 0);
        EXPECT_EQ(t.game.person(1, 2).earnings, 32);
        EXPECT_EQ(t.game.person(2, 4).earnings, 0);
        t.expectFortunesAreSums();
        const std::string text = t.text();
        const std::size_t bonusAt = text.find("for preparing accounts!");
        const std::size_t arrestAt = text.find("Agent P1n2 has caught P2n1!");
        EXPECT_EQ(bonusAt != std::string::npos, paid);
        EXPECT_NE(arrestAt, std::string::npos);
        if (paid) {
            EXPECT_LT(bonusAt, arrestAt);
            EXPECT_LT(text.find("P1n1 gets"), text.find("P1n5 gets"));
            EXPECT_LT(text.find("P1n5 gets"), text.find("P2n3 gets"));
        }
    }
}

TEST(PayCommission, HiresIntoCrimeOrRecruitmentPayNobody) {
    for (float career : {7.f, 13.f, 47.f}) {
        AbilitiesGame t(2);
        t.place(2, 1, 47, 3, 0);
        payCommission(t.game, 1, 1, career, 1);
        EXPECT_EQ(t.game.person(2, 1).earnings, 0);
        EXPECT_EQ(t.text(), "");
    }
}

TEST(PayCommission, TheDivisorByPlayersAndConditions) {
    const struct {
        int players, recruiterPlayer, hiringPlayer;
        float leftOldJob, career, commission;
    } cases[] = {
        // The stored divisor for 4 players (and for 1 player plus the own-player
        // step) is 6.3333335, a little above 19/3: 95 over it is just under 15.
        {4, 2, 1, 1, 32, 14}, {1, 1, 1, 1, 32, 14}, {4, 1, 2, 1, 2, 17}, {3, 2, 1, 1, 2, 18},
        {3, 1, 1, 1, 2, 16},  {3, 2, 1, 0, 2, 16},  {3, 2, 1, 1, 1, 10}, {3, 1, 1, 0, 30, 10},
        {3, 2, 1, 1, 35, 10}, {6, 2, 1, 1, 14, 18}, {2, 2, 1, 1, 2, 19}, {3, 2, 1, 1, 32, 15},
        {6, 6, 6, 0, 30, 9},
    };
    for (const auto& c : cases) {
        AbilitiesGame t(c.players);
        t.place(c.recruiterPlayer, 3, 47, 2, 1);
        payCommission(t.game, static_cast<float>(c.hiringPlayer), 1, c.career, c.leftOldJob);
        SCOPED_TRACE(::testing::Message()
                     << c.players << " players, recruiter of " << c.recruiterPlayer << ", hired by "
                     << c.hiringPlayer << " into " << c.career
                     << (c.leftOldJob != 0 ? " from a job" : ""));
        EXPECT_EQ(t.game.person(c.recruiterPlayer, 3).earnings, 1 + c.commission);
        t.expectFortunesAreSums();
        EXPECT_EQ(t.clock.sleeps, std::vector<double>{2});
    }
}

TEST(PayCommission, EveryRecruiterOfEveryPlayerInOrder) {
    AbilitiesGame t(3);
    t.place(3, 1, 47, 1).name = "Rita";
    t.place(1, 4, 47, 3).name = "Sam";
    t.place(1, 2, 47, 2).name = "Joe";
    setColour(t.game, 7);
    payCommission(t.game, 1, 5, 2, 1);  // top salary 112; 3 players: 6 for others, 7 for player 1
    EXPECT_EQ(t.text(),
              "Info -> Recruiter Joe gets \x9C 16,000 commision!\n"
              "Info -> Recruitment Mgr Sam gets \x9C 16,000 commision!\n"
              "Info -> Ass.Recruiter Rita gets \x9C 18,000 commision!\n");
    EXPECT_EQ(t.game.screen.rowColours(1).substr(0, 22), "FFFFFFFF6666666666FFFF");
    EXPECT_EQ(t.clock.sleeps, std::vector<double>(3, 2));
    t.expectFortunesAreSums();
}

}  // namespace
}  // namespace trudgemere::testing
