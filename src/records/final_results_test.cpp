/*
 * Checks the final results screen by reading back its text, its colours and the waits between its
 * lines. Each test sets up named players through setPlayers and queues an empty line for the
 * closing prompt before it calls showFinalResults. What is wiped before the call returns, the
 * opening announcement, is caught by a clock that looks at the screen when the first wait begins.
 */
#include "records/final_results.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "records/records_test_support.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// A clock that keeps the screen's row 10 as it was at the first wait.
class AnnouncementClock : public VirtualClock {
  public:
    // An empty firstWaitRow means that nothing has been kept yet, so later waits leave the row
    // alone. The base class still does the waiting and records its length in sleeps.
    double sleepUntil(double end) override {
        if (screen != nullptr && firstWaitRow.empty()) {
            firstWaitRow = trimmedRow(*screen, 10);
            firstWaitColours = screen->rowColours(10);
        }
        return VirtualClock::sleepUntil(end);
    }
    const Screen* screen = nullptr;
    std::string firstWaitRow;
    std::string firstWaitColours;
};

// The catalogue comes first because the award names and colours are looked up there. Person n of
// player p is called "n" followed by both digits, so "n32" can belong to one block only.
void setPlayers(Game& game, int count) {
    useRecordsCatalogue(game);
    game.state.playerCount = static_cast<float>(count);
    for (int p = 1; p <= count; ++p) {
        game.player(p).name = "Player" + std::to_string(p);
        for (int n = 1; n <= 5; ++n)
            game.person(p, n).name = "n" + std::to_string(p) + std::to_string(n);
    }
}

TEST(FinalResults, BlocksStandAtTheirPlacesForOneFiveAndSixPlayers) {
    struct Corner {
        int row, column;
    };
    const Corner corners[] = {{0, 0}, {1, 1}, {1, 31}, {13, 1}, {13, 31}, {1, 58}, {13, 58}};
    // One player leaves five places blank, five leave the lower right block empty, and six fill
    // the table.
    for (int players : {1, 5, 6}) {
        TestGame t;
        setPlayers(t.game, players);
        t.keyboard.type("");
        showFinalResults(t.game);
        for (int p = 1; p <= 6; ++p) {
            const Corner c = corners[p];
            const std::string name = "Player" + std::to_string(p) + "  \x9C        0";
            // Columns count from 1 and string positions from 0, hence the - 1.
            const std::string shown =
                t.game.screen.rowText(c.row).substr(c.column - 1, name.size());
            const std::string person = t.game.screen.rowText(c.row + 3).substr(c.column - 1, 3);
            if (p <= players) {
                EXPECT_EQ(shown, name) << players << " players, block " << p;
                EXPECT_EQ(t.game.screen.rowColours(c.row)[c.column - 1], 'F');
                EXPECT_EQ(t.game.screen.rowText(c.row + 1).substr(c.column - 1, 20),
                          std::string(20, ' '));
                EXPECT_EQ(person, "n" + std::to_string(p) + "2");  // person J on row first + J + 1
            } else {
                EXPECT_EQ(shown, std::string(name.size(), ' '))
                    << players << " players, block " << p;
            }
        }
        EXPECT_EQ(t.game.state.gamesPlayed, static_cast<float>(players));
    }
}

TEST(FinalResults, PersonLinesWithSirAwardsInTheirColoursAndEarnings) {
    TestGame t;
    setPlayers(t.game, 1);
    Person& ann = t.game.person(1, 1);
    ann.awards[6] = 1;
    ann.awards[9] = 1;
    ann.awards[1] = 1;
    ann.earnings = 1234.5f;
    t.game.person(1, 2).earnings = 25;
    // Only the last career's award is held: 2 and -0 are not 1.
    t.game.person(1, 2).awards[50] = 1;
    t.game.person(1, 2).awards[2] = 2;
    t.game.person(1, 2).awards[3] = -0.0f;
    t.game.player(1).fortune = 1;  // as left by the end-of-game penalty
    t.keyboard.type("");
    showFinalResults(t.game);
    const Screen& screen = t.game.screen;
    // Money is held in thousands, so a fortune of 1 is shown as 1,000 and earnings of 1234.5 as
    // 1,234,500.
    EXPECT_EQ(trimmedRow(screen, 1), "Player1  \x9C    1,000");
    const std::string annLine =
        "Sir n11  Cross,PC,A9, \x9C"
        "1,234,500";
    EXPECT_EQ(trimmedRow(screen, 3), annLine);
    // "Sir " and the name in 7, each award and its comma in its career's colour
    // (1 + c % 15: Church 2, Parliament 7, career 9 10), the money in 7.
    EXPECT_EQ(screen.rowColours(3).substr(0, annLine.size()),
              "777777777"
              "222222"
              "777"
              "AAA"
              "77777777777");
    EXPECT_EQ(trimmedRow(screen, 4), "n12  A50, \x9C   25,000");
    EXPECT_EQ(trimmedRow(screen, 7), "n15   \x9C        0");
    // The prompt at row 20, column 1.
    EXPECT_EQ(trimmedRow(screen, 20), "Press RETURN");
    EXPECT_EQ(screen.colour(), 7);
}

TEST(FinalResults, AnnouncementWaitsAndTotals) {
    TestMachine machine;
    AnnouncementClock clock;
    Game game{Platform{machine.keyboard, clock, machine.random, machine.calendar, machine.files,
                       machine.printer}};
    // Set after the game is built, because the screen belongs to the game and the game needs the
    // clock first.
    clock.screen = &game.screen;
    setPlayers(game, 2);
    game.player(1).fortune = 0;
    game.player(2).fortune = 350.5f;
    game.state.gamesPlayed = 4;
    game.state.grandTotal = 100;
    // The announcement is printed without setting a colour, so it appears in the one left here,
    // the 'F' expected below.
    setColour(game, 15);  // as the last notice of the year leaves it
    machine.keyboard.type("");
    showFinalResults(game);

    // Nine blanks stand before the text because it starts in column 10, which is index 9 of the
    // colours.
    EXPECT_EQ(clock.firstWaitRow, "         And now for the final results...");
    EXPECT_EQ(clock.firstWaitColours[9], 'F');
    // Three seconds for the announcement, then for each of the two players 2 after the name, 1
    // after each of the first four people and 2 after the fifth.
    EXPECT_EQ(clock.sleeps, (std::vector<double>{3, 2, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2}));
    EXPECT_EQ(game.state.gamesPlayed, 6);
    EXPECT_EQ(game.state.grandTotal, 450.5f);
}

}  // namespace
}  // namespace trudgemere::testing
