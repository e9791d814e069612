#include "testing/soak.h"

#include <gtest/gtest.h>

namespace trudgemere::testing {
namespace {

// About a second a run (a few under the sanitizers): enough games to meet
// every player count and every command word many times over.
constexpr int soakGames = 300;

TEST(Soak, RandomGamesKeepEveryRuleBetweenPhases) {
    SoakOptions options;
    options.games = soakGames;
    const SoakReport report = runSoak(options);
    EXPECT_TRUE(report.passed()) << report.summary();

    // The run reached what it is meant to cover.
    for (int players = 1; players <= 6; ++players) {
        EXPECT_GT(report.gamesByPlayerCount.count(players), 0u) << players << " players\n"
                                                                << report.summary();
    }
    for (const char* word : {"CALC", "RUN", "PATH", "JOBLIST", "POLICE", "FINANCE"}) {
        EXPECT_GT(report.gamesWithCommand.count(word), 0u) << word << "\n" << report.summary();
    }
    EXPECT_GT(report.hires, 0);
    EXPECT_GT(report.retirements, 0);
    EXPECT_GT(report.thefts, 0);
    EXPECT_GT(report.arrests, 0);
}

TEST(Soak, TheChecksSeeAPlantedFault) {
    struct Case {
        const char* name;
        std::function<void(Game&)> fault;
        const char* expected;
    };
    const Case cases[] = {
        {"fortune", [](Game& g) { g.player(1).fortune += 1; }, "earnings add up to"},
        {"rank", [](Game& g) { g.person(1, 1).career = 2, g.person(1, 1).rank = 12; }, "rank 12"},
        {"counters", [](Game& g) { g.counters(5).timesAccepted = g.counters(5).timesOffered + 1; },
         "accepted"},
        {"money", [](Game& g) { g.person(1, 2).earnings = -1, g.player(1).fortune -= 1; },
         "earnings -1"},
        // A window of 24 rows shows the whole game only while row 25 stays blank.
        {"row 25",
         [](Game& g) {
             g.screen.moveCursor(25, 1), g.screen.writeText("x"), g.screen.moveCursor(24, 1);
         },
         "row 25 was written"},
    };
    for (const Case& c : cases) {
        SoakOptions options;
        options.games = 1;
        options.tamper = [&c](Game& game, std::string_view phase) {
            if (phase == "arrestPass" && game.state.yearsLeft == 3) c.fault(game);
        };
        const SoakReport report = runSoak(options);
        EXPECT_FALSE(report.passed()) << c.name;
        ASSERT_FALSE(report.problems.empty()) << c.name;
        EXPECT_NE(report.problems.front().find(c.expected), std::string::npos)
            << c.name << ": " << report.problems.front();
    }
}

}  // namespace
}  // namespace trudgemere::testing
