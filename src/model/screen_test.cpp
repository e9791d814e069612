#include "model/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

class ScreenTest : public ::testing::Test {
  protected:
    TestGame t;
    Screen& screen = t.game.screen;
    Game& game = t.game;
};

TEST_F(ScreenTest, ALineOfEightyLeavesAnEmptyRowAfterALineEndButSeventyNineDoesNot) {
    printText(game, std::string(80, '-'));
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
    endLine(game);
    EXPECT_EQ(screen.cursorRow(), 3);

    clearScreen(game);
    printText(game, std::string(79, '-'));
    EXPECT_EQ(screen.cursorColumn(), 80);
    endLine(game);
    EXPECT_EQ(screen.cursorRow(), 2);
}

TEST_F(ScreenTest, ALongItemStartsAtTheCursorAndRunsOn) {
    const std::string text = std::string(80, 'a') + std::string(31, 'b');
    moveCursor(game, 5, 1);
    printText(game, text);
    EXPECT_EQ(screen.rowText(5), std::string(80, 'a'));
    EXPECT_EQ(trimmedRow(screen, 6), std::string(31, 'b'));

    // An item over 80 characters is not moved even when the row is partly used.
    clearScreen(game);
    printText(game, "xy");
    printText(game, text);
    EXPECT_EQ(screen.rowText(1).substr(0, 3), "xya");
    EXPECT_EQ(trimmedRow(screen, 2), std::string(2, 'a') + std::string(31, 'b'));
}

TEST_F(ScreenTest, TheItemRuleMovesAnItemThatWouldNotFit) {
    const struct {
        int column;
        int expectedRow;
        int expectedColumn;
    } cases[] = {
        {72, 1, 72},  // nine characters from column 72 end exactly at column 80
        {75, 2, 1},   // from column 75 they would not fit
    };
    for (const auto& c : cases) {
        clearScreen(game);
        moveCursor(game, 1, c.column);
        printText(game, "123456789");
        const int row = c.expectedRow;
        EXPECT_EQ(screen.rowText(row).substr(c.expectedColumn - 1, 9), "123456789") << c.column;
        EXPECT_EQ(screen.cursorRow(), c.expectedRow + (c.expectedColumn == 72 ? 1 : 0)) << c.column;
    }
}

TEST_F(ScreenTest, NumbersAndMoneyAreItemsToo) {
    moveCursor(game, 1, 78);
    printNumber(game, 30);  // " 30 " needs four columns
    EXPECT_EQ(trimmedRow(screen, 2), " 30");
    moveCursor(game, 3, 75);
    printMoney(game, MoneyField::wide, 25);
    EXPECT_EQ(trimmedRow(screen, 4), "   25,000");
}

// Printed numbers read as formatNumber writes them: whole ones, -0, and
// fractions, whose text the game keeps from one to the next (the same
// fraction twice, another, the first again, and a double no float holds).
TEST_F(ScreenTest, PrintedNumbersReadAsFormatNumberSays) {
    std::vector<double> values{
        -0.0, 1000.0, -1000.0, 0.5, 0.5, -998.5, 0.5, 0.1, static_cast<float>(0.1), 0.1};
    for (int n = -999; n <= 999; ++n) values.push_back(n);
    for (double value : values) {
        clearScreen(game);
        screen.takeTranscript();
        printNumber(game, value);
        EXPECT_EQ(screen.takeTranscript(), formatNumber(value)) << value;
    }
}

TEST_F(ScreenTest, ScrollingMovesRowsTwoToTwentyFourUpAndLeavesRowTwentyFive) {
    moveCursor(game, 25, 1);
    printText(game, "status");
    for (int row = 1; row <= 24; ++row) {
        moveCursor(game, row, 1);
        printText(game, "row " + std::to_string(row));
    }
    endLine(game);  // from row 24: scroll
    EXPECT_EQ(screen.scrollCount(), 1u);
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(trimmedRow(screen, 1), "row 2");
    EXPECT_EQ(trimmedRow(screen, 23), "row 24");
    EXPECT_EQ(trimmedRow(screen, 24), "");
    EXPECT_EQ(trimmedRow(screen, 25), "status");

    // Writing past column 80 on row 24 scrolls as well.
    printText(game, std::string(80, 'z'));
    EXPECT_EQ(screen.scrollCount(), 2u);
    EXPECT_EQ(screen.rowText(23), std::string(80, 'z'));
    EXPECT_EQ(trimmedRow(screen, 25), "status");
}

TEST_F(ScreenTest, TheColourSurvivesClearingAndIsAppliedPerCharacter) {
    setColour(game, 12);
    printText(game, "A");
    setColour(game, 3);
    printText(game, "B");
    EXPECT_EQ(screen.rowColours(1).substr(0, 2), "C3");
    clearScreen(game);
    EXPECT_EQ(screen.colour(), 3);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(trimmedRow(screen, 1), "");
    printText(game, "C");
    EXPECT_EQ(screen.rowColours(1)[0], '3');
}

TEST_F(ScreenTest, PrintSpacesIsNotMeasured) {
    moveCursor(game, 1, 79);
    printSpaces(game, 3);
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST_F(ScreenTest, TheTranscriptFollowsRowsAndPlacedText) {
    printText(game, "one");
    endLine(game);
    printText(game, std::string(80, 'x'));
    endLine(game);
    moveCursor(game, 10, 10);
    printText(game, "placed");
    clearScreen(game);
    printText(game, "two");
    EXPECT_EQ(screen.takeTranscript(), "one\n" + std::string(80, 'x') + "\n\nplaced\ntwo");
    EXPECT_EQ(screen.transcript(), "");
}

// The transcript is read while text still gathers, after much of it (its
// room made larger twice), and after a Backspace on either side of a read; a
// copy of the screen has it too, and a new screen starts empty.
TEST_F(ScreenTest, TheTranscriptHoldsEveryByteWhereverItIsRead) {
    std::string expected;
    for (int i = 0; expected.size() < 2 * Screen::initialTextRoom + 100; ++i) {
        const std::string text =
            std::to_string(i) + std::string(static_cast<std::size_t>(i % 70), 'a');
        printText(game, text);
        endLine(game);
        expected += text + "\n";
        if (i % 1500 == 0) {
            EXPECT_EQ(screen.transcript(), expected) << i;
        }
    }
    EXPECT_EQ(screen.transcript(), expected);
    EXPECT_EQ(Screen(screen).transcript(), expected);

    printText(game, "abc");
    EXPECT_EQ(screen.transcript(), expected + "abc");
    screen.eraseBack();
    EXPECT_EQ(screen.transcript(), expected + "ab");
    printText(game, "d");
    screen.eraseBack();
    screen.eraseBack();
    EXPECT_EQ(screen.takeTranscript(), expected + "a");

    Screen next;
    EXPECT_EQ(next.transcript(), "");
    next.writeText("new");
    EXPECT_EQ(next.transcript(), "new");
}

// Everything a screen shows and has printed, for comparing two screens.
std::string everything(const Screen& screen) {
    std::string all;
    for (int row = 1; row <= Screen::rows; ++row)
        all += screen.rowText(row) + screen.rowColours(row) + "\n";
    return all + std::to_string(screen.cursorRow()) + "," + std::to_string(screen.cursorColumn()) +
           "|" + std::string(screen.transcript());
}

// Cells with a colour each land as items of those colours written one after
// another would, wherever they end short of column 80; from wherever they
// reach it, as text written a character at a time in those colours (they
// wrap, unmeasured). Also with the transcript's room nearly full.
TEST(ScreenCells, CellsLandAsTheirItemsOrTheirTextWould) {
    const std::string text = "ab cdefghij";
    std::array<unsigned char, Screen::columns> colours{1, 1, 7};
    std::fill(colours.begin() + 3, colours.begin() + 11, 12);
    const std::size_t nearlyFull = Screen::initialTextRoom - 6;  // with its line end, 5 bytes short
    const struct {
        int row, column;
        std::size_t before = 6;
    } cases[] = {{1, 1},  {3, 40},  {24, 69},           {24, 70},
                 {5, 80}, {25, 75}, {9, 1, nearlyFull}, {9, 75, nearlyFull}};
    for (const auto& c : cases) {
        TestGame one, other;
        Screen& cells = one.game.screen;
        Screen& items = other.game.screen;
        for (Screen* s : {&cells, &items}) {
            s->writeText(std::string(c.before, 'x'));
            s->newLine();
            s->moveCursor(c.row, c.column);
            s->setColour(9);
        }
        const bool fits = cells.endsShortOfRow(text.size());
        cells.writeCells(reinterpret_cast<const unsigned char*>(text.data()), colours.data(),
                         text.size());
        if (fits) {
            for (const auto& [piece, colour] : {std::pair{"ab", 1}, {" ", 7}, {"cdefghij", 12}}) {
                items.setColour(colour);
                items.writeItem(piece);
            }
        } else {
            for (std::size_t i = 0; i < text.size(); ++i) {
                items.setColour(colours[i]);
                items.writeText(text.substr(i, 1));
            }
        }
        items.setColour(9);
        EXPECT_EQ(fits, c.column + 11 <= 80) << c.column;
        EXPECT_EQ(everything(cells), everything(items)) << c.row << "," << c.column;
    }
}

// Texts printed together land as each printed in turn would: ending short of
// column 80 (written at once), at column 80 and past it (one item each), and
// with the transcript buffer nearly full.
TEST(PrintTogether, LandsAsItsItemsPrintedInTurnWould) {
    const std::string_view texts[] = {"abc", "", "defghijklmnopqrst", "uv"};  // 22 columns
    for (const int column : {1, 58, 59, 70}) {
        // The last leaves the transcript's room, with its line end, 5 bytes short of full.
        for (const std::size_t before : {std::size_t{0}, Screen::initialTextRoom - 6}) {
            TestGame one, other;
            for (Game* g : {&one.game, &other.game}) {
                g->screen.writeText(std::string(before, 'x'));
                moveCursor(*g, 7, static_cast<float>(column));
                setColour(*g, 5);
            }
            printTogether(one.game, {texts[0], texts[1], texts[2], texts[3]});
            for (const std::string_view text : texts) printText(other.game, text);
            EXPECT_EQ(everything(one.game.screen), everything(other.game.screen))
                << column << " " << before;
        }
    }
}

// Runs of every length up to two words past the inline cases: equal runs
// compare the same, and a difference in any one byte is seen.
TEST(ScreenBytes, SameSeesADifferenceInAnyByte) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (std::size_t count = 0; count <= 34; ++count) {
        std::array<unsigned char, 64> copy{};
        std::memcpy(copy.data(), text.data(), count);
        EXPECT_TRUE(screen_bytes::same(copy.data(), text.data(), count)) << count;
        for (std::size_t at = 0; at < count; ++at) {
            copy[at] ^= 0x20;
            EXPECT_FALSE(screen_bytes::same(copy.data(), text.data(), count)) << count << " " << at;
            copy[at] ^= 0x20;
        }
    }
}

}  // namespace
}  // namespace trudgemere::testing
