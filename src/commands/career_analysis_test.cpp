#include "commands/career_analysis.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "console/number_format.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// A game with the catalogue loaded whose keyboard answers every page wait.
struct AnalysisGame : TestGame {
    AnalysisGame() {
        loadCatalogue(game);
        keyboard.keepSnapshots = true;
        for (int i = 0; i < 20; ++i) keyboard.type("");
    }
    const ScreenSnapshot& page(std::size_t wait) const { return keyboard.snapshots().at(wait); }
};

// The row of a snapshot without its trailing blanks.
std::string trimmed(const std::string& row) {
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST(CareerAnalysis, ChurchFiguresOnTheThreeScreens) {
    AnalysisGame t;
    t.game.state.analysisTotal[1] = 999;  // left from an earlier showing: computed afresh
    showCareerAnalysis(t.game);
    ASSERT_EQ(t.keyboard.snapshots().size(), 9u);
    EXPECT_EQ(t.game.state.analysisYears[1], 24);
    EXPECT_EQ(t.game.state.analysisTotal[1], 1064);
    // Each screen starts on a cleared screen with career 1 on the first row.
    EXPECT_EQ(trimmed(t.page(0).rows[0]),
              "Church AvTot \x9C 1064  ie \x9C 44.33333 per year for  24 years");
    EXPECT_EQ(trimmed(t.page(3).rows[0]), "Church: 30 year total \x9C 1330");
    EXPECT_EQ(trimmed(t.page(6).rows[0]), "Church: C with  6  ranks.");
    for (std::size_t screen : {0, 3, 6}) {
        EXPECT_EQ(t.page(screen).colours[0].substr(0, 25), std::string(25, 'A'));
    }
}

TEST(CareerAnalysis, EachScreenWaitsAfterCareersTwentyFortyAndFifty) {
    AnalysisGame t;
    showCareerAnalysis(t.game);
    ASSERT_EQ(t.keyboard.snapshots().size(), 9u);
    const int lastCareers[] = {20, 40, 50};
    for (std::size_t wait = 0; wait < 9; ++wait) {
        const ScreenSnapshot& shot = t.page(wait);
        const std::string& career = t.game.catalogue.career(lastCareers[wait % 3]).name;
        // The wait is a bare "? " on the row under the career it follows.
        EXPECT_EQ(trimmed(shot.rows[shot.cursorRow - 1]), "?") << wait;
        EXPECT_EQ(shot.cursorColumn, 3) << wait;
        EXPECT_EQ(shot.rows[shot.cursorRow - 2].substr(0, career.size() + 1),
                  career + (wait / 3 == 0 ? " " : ":"))
            << wait;
    }
    // The colour is left at the last career's.
    EXPECT_EQ(t.game.screen.colour(), t.game.catalogue.career(50).colour);
}

TEST(CareerAnalysis, LinesAreInTheCareersColours) {
    AnalysisGame t;
    showCareerAnalysis(t.game);
    // Screen 3's first page: careers 1..20 on rows 1..20.
    const ScreenSnapshot& page = t.page(6);
    for (int c = 1; c <= 20; ++c) {
        const int colour = static_cast<int>(t.game.catalogue.career(c).colour);
        EXPECT_EQ(page.colours[c - 1][0], "0123456789ABCDEF"[colour]) << c;
    }
}

TEST(CareerPathValues, ChurchValueAndWaitsAfterTwentyFortyAndTheEnd) {
    AnalysisGame t;
    showCareerPathValues(t.game);
    ASSERT_EQ(t.keyboard.snapshots().size(), 3u);
    EXPECT_EQ(trimmed(t.page(0).rows[0]), "Church: \x9C 2136");
    EXPECT_EQ(t.page(0).colours[0][0], 'A');
    const int lastCareers[] = {20, 40, 50};
    for (std::size_t wait = 0; wait < 3; ++wait) {
        const ScreenSnapshot& shot = t.page(wait);
        const Career& career = t.game.catalogue.career(lastCareers[wait]);
        EXPECT_EQ(trimmed(shot.rows[shot.cursorRow - 1]), "?");
        EXPECT_EQ(trimmed(shot.rows[shot.cursorRow - 2]),
                  career.name + ": \x9C" + trimmed(formatNumber(careerPathValue(career))));
    }
}

TEST(CareerPathValues, PathValueOfLadders) {
    Career career;
    career.rankCount = 2;
    career.ranks[1].salary = 25;
    career.ranks[2].salary = 45;
    // One year at each rank, 29 at the top, then the prize.
    EXPECT_EQ(careerPathValue(career), 25 + 45 + 29 * 45 + 70);
    EXPECT_EQ(careerPathValue(Career{}), 70);
}

}  // namespace
}  // namespace trudgemere::testing
