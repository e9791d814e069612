/*
 * Checks which names trigger which command, first on a prepared set-up and then in whole scripted
 * games. The prepared tests call the command functions directly and look at page snapshots,
 * printer output, random draws and the people's records. The scripted tests put a command word in
 * place of a player's name and run the game, to see the effect reach the screen, the statistics
 * and the saved file. Fixed random values make the drawn ranks predictable.
 */
#include "commands/name_commands.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "testing/headless.h"

namespace trudgemere::testing {
namespace {

// A set-up as the main sequence leaves it: players named, catalogue loaded.
struct SetUpGame : TestGame {
    explicit SetUpGame(std::vector<std::string> playerNames) {
        game.state.playerCount = static_cast<float>(playerNames.size());
        for (std::size_t p = 1; p <= playerNames.size(); ++p) {
            game.player(p).name = playerNames[p - 1];
            for (int n = 1; n <= 5; ++n) {
                game.person(p, n).name = "P" + std::to_string(n);
                // A value other than 0, so that a line-up that touched the marks would be noticed.
                game.person(p, n).promotionMark = 30;
            }
        }
        loadCatalogue(game);
        keyboard.keepSnapshots = true;
        // The longest case, analysis and path values together, takes twelve of these answers.
        for (int i = 0; i < 30; ++i) keyboard.type("");
    }

    // Which screen each page wait stood on: A, B, C for the three analysis
    // screens, P for the path values.
    std::string pagesShown() const {
        std::string pages;
        for (const ScreenSnapshot& shot : keyboard.snapshots()) {
            const std::string& top = shot.rows[0];
            // Each line of an analysis screen carries that screen's marker, so the top row
            // identifies a page even after earlier lines have scrolled away. P is the fallback for
            // a top row with none of the markers.
            pages += top.find("AvTot") != std::string::npos           ? 'A'
                     : top.find("30 year total") != std::string::npos ? 'B'
                     : top.find(" ranks.") != std::string::npos       ? 'C'
                                                                      : 'P';
        }
        return pages;
    }
};

TEST(NameCommands, WhichNamesActAndInWhatOrder) {
    struct Case {
        std::string player1, fifthPerson, player2;
        std::string pages;
        bool listed;
    };
    const std::string analysis = "AAABBBCCC";
    // clang-format off
    const Case cases[] = {
        {"calc", "run", "CALC", "", false},    // letter case matters; player 2's name is not looked at
        {"CALC ", "RUN ", "", "", false},      // nor does a trailing blank pass
        {"RUN", "CALC", "PATH", "", false},    // the words count only in their own places
        {"CALC", "P5", "", analysis, false},
        {"Ann", "RUN", "", analysis, false},
        {"CALC", "RUN", "", analysis, false},  // once, not twice
        {"PATH", "P5", "", "PPP", false},
        {"PATH", "RUN", "", analysis + "PPP", false},
        {"JOBLIST", "RUN", "", analysis, true},
        {"joblist", "P5", "", "", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new game for each case keeps the snapshots and the printed text of one case out of the
        // next.
        SetUpGame t({c.player1, c.player2});
        t.game.person(1, 5).name = c.fifthPerson;
        runNameCommands(t.game);
        EXPECT_EQ(t.pagesShown(), c.pages) << c.player1 << "/" << c.fifthPerson;
        EXPECT_EQ(!t.printer.printed.empty(), c.listed) << c.player1;
    }
}

TEST(NameCommands, PathValuesAfterTheAnalysisAreComputedFromZero) {
    SetUpGame t({"PATH"});
    t.game.person(1, 5).name = "RUN";
    runNameCommands(t.game);
    ASSERT_EQ(t.pagesShown(), "AAABBBCCCPPP");
    // The analysis takes snapshots 0 to 8, so 9 is the first page of the path values.
    const ScreenSnapshot& path = t.keyboard.snapshots()[9];
    // The blank after the number is part of the comparison, so a longer number beginning with 2136
    // would not pass.
    EXPECT_EQ(path.rows[0].substr(0, 15), "Church: \x9C 2136 ");
    EXPECT_EQ(t.keyboard.snapshots()[0].rows[0].substr(0, 20), "Church AvTot \x9C 1064 ");
}

TEST(StartingJobs, PoliceForTwoPlayers) {
    SetUpGame t({"POLICE", "Ann", "POLICE"});
    t.game.person(1, 2).earnings = 5;
    t.game.person(1, 2).awards[4] = 1;
    // A draw r becomes the whole part of 3r plus 1: 0 gives 1, .34 gives 2 (1.02) and .67 gives 3
    // (2.01). The first five values go to player 1 and the next five to player 3.
    t.random.add({0, .34f, .5f, .67f, .99f, .999f, .1f, .4f, .7f, .3f});
    runNameCommands(t.game);
    EXPECT_EQ(t.random.draws(), 10u);
    const float ranks[][5] = {{1, 2, 2, 3, 3}, {3, 1, 2, 3, 1}};
    for (int which = 0; which < 2; ++which) {
        const int p = which == 0 ? 1 : 3;
        for (int n = 1; n <= 5; ++n) {
            const Person& person = t.game.person(p, n);
            EXPECT_EQ(person.career, n == 5 ? 3 : 7) << p << "/" << n;
            EXPECT_EQ(person.rank, ranks[which][n - 1]) << p << "/" << n;
            EXPECT_EQ(person.promotionMark, 30);
        }
    }
    // Player 2 has an ordinary name and sits between the two others, so this also shows that no
    // draw was spent on that player.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(t.game.person(2, n).career, 0);
    // Nothing else of the people, no message and no offer counts.
    EXPECT_EQ(t.game.person(1, 2).earnings, 5);
    EXPECT_EQ(t.game.person(1, 2).awards[4], 1);
    EXPECT_EQ(t.game.screen.transcript(), "");
    for (const CareerCounters& counters : t.game.state.counters) {
        EXPECT_EQ(counters.timesOffered + counters.timesAccepted + counters.offeredThisGame, 0);
    }
}

TEST(StartingJobs, FinanceCanStartAtTheTopRank) {
    SetUpGame t({"Bob", "FINANCE"});
    // With six ranks .999 gives 5.994 and so rank 6, 0 gives rank 1 and .5 gives 3 + 1 = 4.
    t.random.add({.999f, .999f, 0, .5f, .9999f});
    runNameCommands(t.game);
    const float ranks[] = {6, 6, 1, 4, 6};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(t.game.person(2, n).career, n == 5 ? 32 : 49);
        EXPECT_EQ(t.game.person(2, n).rank, ranks[n - 1]);
    }
    EXPECT_EQ(t.random.draws(), 5u);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(t.game.person(1, n).career, 0);
}

TEST(StartingJobs, OnlyTheExactWordsGiveLineUps) {
    // Different letter case, a trailing blank and an added character each break the match, and
    // without a match nothing is drawn.
    SetUpGame t({"Police", "finance", "POLICE ", "FINANCE-"});
    runNameCommands(t.game);
    EXPECT_EQ(t.random.draws(), 0u);
    for (int p = 1; p <= 4; ++p) {
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(t.game.person(p, n).career, 0);
    }
}

TEST(PolicePenalty, OnlyPlayerOneNamedPoliceEndsWithOneThousand) {
    // Both players carry the name, so the difference between them below comes from their position
    // alone.
    SetUpGame t({"POLICE", "POLICE"});
    for (int p = 1; p <= 2; ++p) {
        t.game.player(p).fortune = 300;
        t.game.person(p, 1).earnings = 300;
    }
    applyPolicePenalty(t.game);
    EXPECT_EQ(t.game.player(1).fortune, 1);
    EXPECT_EQ(t.game.person(1, 1).earnings, 300);  // the people's record is untouched
    EXPECT_EQ(t.game.player(2).fortune, 300);

    // The opposite case: the name on player 2 does nothing while player 1 is called something
    // else.
    SetUpGame other({"Ann", "POLICE"});
    other.game.player(1).fortune = 300;
    other.game.player(2).fortune = 200;
    applyPolicePenalty(other.game);
    EXPECT_EQ(other.game.player(1).fortune, 300);
    EXPECT_EQ(other.game.player(2).fortune, 200);
}

TEST(NameCommands, AGameWithAFailingPrinterPlaysToTheEnd) {
    std::vector<std::string> script = quietGameScript(1);
    // Entry 1 of the script is the name of player 1.
    script[1] = "JOBLIST";
    HeadlessGame headless(script);
    headless.printer.failure = "No such device";
    EXPECT_TRUE(headless.run());
    EXPECT_NE(headless.transcript().find("The job list could not be printed: No such device\n"),
              std::string::npos);
}

TEST(NameCommands, APolicePlayerOneIsRecordedWithThePenalisedFortune) {
    std::vector<std::string> script = quietGameScript(2);
    script[1] = "POLICE";
    // The name of player 2 comes six entries after that of player 1.
    script[7] = "POLICE";
    HeadlessGame headless(script);
    // Adds up the earnings of a player's five people at the moment of the call, so the same sum
    // can be taken during the game and after it.
    auto earnings = [&](int p) {
        float sum = 0;
        for (int n = 1; n <= 5; ++n) sum += headless.game.person(p, n).earnings;
        return sum;
    };
    float fortuneAfterTheYears = 0, earnedInTheYears = 0;
    // Each call overwrites both values, so those of the last call remain. A fortune still above 1
    // there and equal to 1 after the run shows that the penalty is applied later than the last of
    // these calls.
    headless.game.afterPhase = [&](std::string_view) {
        fortuneAfterTheYears = headless.game.player(1).fortune;
        earnedInTheYears = earnings(1);
    };
    ASSERT_TRUE(headless.run());
    const GameState& state = headless.game.state;
    EXPECT_GT(fortuneAfterTheYears, 1);
    EXPECT_EQ(state.players[1].fortune, 1);
    EXPECT_EQ(earnings(1), earnedInTheYears);  // the people keep what they earned
    EXPECT_GT(state.players[2].fortune, 1);
    // The results screen, the statistics totals and the players' table all see 1.
    EXPECT_NE(headless.transcript().find("POLICE  \x9C    1,000\n"), std::string::npos);
    EXPECT_EQ(state.gamesPlayed, 2);
    // The total is built from the fortune after the penalty, so player 1 adds just 1 to it.
    EXPECT_EQ(state.grandTotal, 1 + state.players[2].fortune);
    EXPECT_NE(headless.files.files.at("TR.TXT").find("POLICE (2026)\r\n 1 \r\n"),
              std::string::npos);
}

TEST(NameCommands, AFinancePersonDrawnAtRankSixStandsAtTheTopInTheFirstYear) {
    std::vector<std::string> script = quietGameScript(1);
    script[1] = "FINANCE";
    HeadlessGame headless(script);
    // The banners' dashes draw first; every draw up to the first offer is high.
    headless.random.add(std::vector<float>(400, .999f));
    headless.keyboard.keepSnapshots = true;
    // Only the snapshot of the first year is examined, so the test does not depend on how the run
    // ends.
    headless.run();
    const std::vector<ScreenSnapshot>& shots = headless.keyboard.snapshots();
    // Index 7 is read below, so at least eight snapshots are needed.
    ASSERT_GT(shots.size(), 7u);
    // The first snapshot after the names is the first year's offer.
    std::string firstYear;
    // The newline between rows keeps a search from matching text that runs from one row into the
    // next.
    for (const std::string& row : shots[7].rows) firstYear += row + "\n";
    EXPECT_NE(firstYear.find("Years to go after this one:  30"), std::string::npos);
    // A draw of .999 out of six gives rank 6 for everyone. Person 1 shows the title of that rank
    // in the line-up's main career and person 5 the one in the bank.
    EXPECT_NE(firstYear.find(" 1 - Chief Accountant"), std::string::npos) << firstYear;
    EXPECT_NE(firstYear.find(" 5 - Chairman"), std::string::npos) << firstYear;
}

}  // namespace
}  // namespace trudgemere::testing
