/*
 * Draws the banner and the closing screen on a TestGame, then checks rows of the screen model for
 * text and colour. Random draws or typed keys are queued before the call, and their use is checked
 * after it.
 */
#include "console/banner.h"

#include <gtest/gtest.h>

#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

TEST(DrawBanner, DashRowsInRandomColoursAroundTheTitle) {
    TestGame t;
    t.game.state.attribution = " by TM Crew.";
    // The first two dashes draw the lowest and the highest colour.
    t.random.add({0.0f, 0.9999999f});
    drawBanner(t.game);
    const Screen& screen = t.game.screen;
    EXPECT_EQ(screen.rowText(1), std::string(80, '-'));
    EXPECT_EQ(screen.rowColours(1).substr(0, 2), "1F");
    EXPECT_EQ(screen.rowColours(1).find('0'), std::string::npos);
    // The 80th dash already takes the cursor to row 2, so the endLine after it leaves that row
    // blank and the title lands on row 3.
    EXPECT_EQ(trimmedRow(screen, 2), "");
    EXPECT_EQ(trimmedRow(screen, 3), std::string(12, ' ') + " Trudgemere   v 4.07  by TM Crew.");
    // Twenty cells from column 13 run from the title's leading blank through the 7 of 4.07.
    EXPECT_EQ(screen.rowColours(3).substr(12, 20), std::string(20, '7'));
    EXPECT_EQ(trimmedRow(screen, 4), "");
    EXPECT_EQ(screen.rowText(5), std::string(80, '-'));
    EXPECT_EQ(trimmedRow(screen, 6), "");
    EXPECT_EQ(screen.cursorRow(), 8);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.colour(), 7);
    // Two rows of 80 dashes, one draw each.
    EXPECT_EQ(t.random.draws(), 160u);
}

TEST(ShowClosingScreen, TextsColoursAndTheLastPrompt) {
    TestGame t;
    t.game.state.attribution = " by TM Crew.";
    t.game.screen.setColour(7);
    t.keyboard.type("");
    showClosingScreen(t.game);
    const Screen& screen = t.game.screen;
    EXPECT_EQ(trimmedRow(screen, 1), std::string(10, ' ') + "Trudgemere v 4.07  by TM Crew.");
    EXPECT_EQ(trimmedRow(screen, 3), "Thanks for playing Trudgemere - I hope you enjoyed it.");
    EXPECT_EQ(trimmedRow(screen, 5), "Interested in more games?");
    EXPECT_EQ(screen.rowColours(5)[0], '2');
    EXPECT_EQ(trimmedRow(screen, 6), "-------------------------");
    EXPECT_EQ(screen.rowColours(10)[0], '3');
    EXPECT_EQ(trimmedRow(screen, 12), "Disclaimer");
    EXPECT_EQ(screen.rowColours(12)[0], '9');
    // The seven disclaimer lines fill rows 12 to 18, and row 19 stays blank.
    EXPECT_EQ(trimmedRow(screen, 20), "Press RETURN to finish");
    EXPECT_EQ(screen.rowColours(20)[0], '7');
    EXPECT_EQ(t.keyboard.keysLeft(), 0u);
}

}  // namespace
}  // namespace trudgemere::testing
