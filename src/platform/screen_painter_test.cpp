/*
 * Checks the painter by a round trip: the bytes from paint go to a VirtualTerminal, whose cells
 * must then match the Screen they were made from. The painter sends only differences from what it
 * believes is shown, so bytes must reach the terminal in the order they were made; a lost paint
 * would leave the two apart. Some tests also look at the bytes themselves, for their size, a
 * terminal scroll or a colour change.
 */
#include "platform/screen_painter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "console/cp437.h"
#include "testing/virtual_terminal.h"

namespace trudgemere {
namespace {

using testing::VirtualTerminal;

// The terminal shows exactly the model and was sent nothing it does not know.
void expectShows(const VirtualTerminal& terminal, const Screen& screen, ColourMode mode = ColourMode::ansi16,
                 int rows = Screen::rows) {
    // Compared as values, so that a failure prints the difference or the faults found.
    EXPECT_EQ(testing::differenceFrom(terminal, screen, mode, rows), "");
    EXPECT_EQ(terminal.faults(), std::vector<std::string>{});
}


TEST(ScreenPainter, RandomScreensArePaintedExactly) {
    // Each colour mode, in a window of 25 rows and in one of 24, where row 25
    // is never painted: the terminal would scroll or overwrite its last row.
    const struct {
        ColourMode mode;
        int rows;
        unsigned seed;
    } cases[] = {{ColourMode::ansi16, 25, 3},     {ColourMode::trueColour, 25, 5},
                 {ColourMode::palette256, 25, 7}, {ColourMode::ansi16, 24, 11},
                 {ColourMode::palette256, 24, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, colour mode " + std::to_string(static_cast<int>(c.mode)));
        std::mt19937 random(c.seed);
        Screen screen;
        ScreenPainter painter(c.mode, c.rows);
        VirtualTerminal terminal(c.rows);
        // A paint follows about one step in three, so several writes and scrolls often pile up
        // into a single difference.
        for (int step = 0; step < 3000; ++step) {
            switch (random() % 10) {
                case 0: screen.setColour(static_cast<int>(random() % 16)); break;
                case 1: screen.newLine(); break;
                case 2: screen.moveCursor(1 + static_cast<int>(random() % 24), 1 + static_cast<int>(random() % 80)); break;
                // Comes to about one step in 200, so that the screen has time to fill and scroll
                // between clears.
                case 3: if (random() % 20 == 0) screen.clear(); break;
                case 4: screen.eraseBack(); break;
                case 5: {
                    std::string bytes;  // any byte at all, control bytes included
                    for (unsigned n = random() % 12; n > 0; --n) bytes += static_cast<char>(random() % 256);
                    screen.writeText(bytes);
                    break;
                }
                default: screen.writeItem(std::string(random() % 50, static_cast<char>('a' + random() % 26)));
            }
            if (random() % 3 == 0) {
                terminal.feed(painter.paint(screen));
                expectShows(terminal, screen, c.mode, c.rows);
                // Later steps build on the same terminal, so one mismatch would be reported again
                // and again.
                if (::testing::Test::HasFailure()) return;
            }
            if (random() % 500 == 0) painter.forget();  // as after a resume
        }
    }
}

// The cells of a status screen: text in several colours over the first rows.
void fillRows(Screen& screen, int rows) {
    screen.clear();
    for (int row = 1; row < rows; ++row) {
        // Gives colours 1 to 15 and never 0, black on black: row 14 gets 15, row 15 gets 1.
        screen.setColour(row % 15 + 1);
        screen.writeText("Person " + std::to_string(row) + " the Junior Clerk, 12 years, ");
        screen.setColour(7);
        // The literal is split because a hex escape takes every hex digit after it, and would
        // swallow the 1 and the 2. Byte 9C is the pound sign in code page 437.
        screen.writeText("\x9C" "12,000");
        screen.newLine();
    }
}

TEST(ScreenPainter, SendsOnlyWhatChangedAndScrollsTheTerminal) {
    Screen screen;
    ScreenPainter painter;
    VirtualTerminal terminal(30, 100);  // a larger window: the screen sits top left

    fillRows(screen, 10);
    terminal.feed(painter.paint(screen));
    screen.setColour(15);
    screen.writeText("Info -> That is the end of the year.");
    screen.newLine();
    const std::string newLine = painter.paint(screen);
    terminal.feed(newLine);
    expectShows(terminal, screen);

    fillRows(screen, 25);
    terminal.feed(painter.paint(screen));
    // On row 24 the next new line must scroll the model, which the rest of this test depends on.
    ASSERT_EQ(screen.cursorRow(), 24);
    const auto scrollsBefore = screen.scrollCount();
    screen.setColour(15);
    screen.writeText("Info -> That is the end of the year.");
    screen.newLine();
    ASSERT_EQ(screen.scrollCount(), scrollsBefore + 1);
    const std::string scrolled = painter.paint(screen);
    terminal.feed(scrolled);
    expectShows(terminal, screen);
    // Only the scrolling branch of paint sends this scroll region, and only when shifting the rows
    // leaves fewer cells to send.
    EXPECT_NE(scrolled.find("\x1b[1;24r"), std::string::npos) << "sent as a terminal scroll";

    EXPECT_EQ(painter.paint(screen), "");  // nothing changed, nothing sent

    painter.forget();
    const std::string full = painter.paint(screen);
    terminal.feed(full);
    expectShows(terminal, screen);

    std::printf("[ figures  ] paint bytes: one new line %zu, a line that scrolls %zu, full repaint %zu\n",
                newLine.size(), scrolled.size(), full.size());
    EXPECT_LT(newLine.size() * 10, full.size());
    EXPECT_LT(scrolled.size() * 5, full.size());
}

TEST(ScreenPainter, ColoursChangeOnlyWhenTheyMust) {
    Screen screen;
    ScreenPainter painter;
    painter.paint(screen);
    screen.setColour(14);
    screen.writeText(std::string(40, '='));
    screen.setColour(3);
    screen.writeText("   ");  // blanks need no colour of their own
    screen.setColour(14);
    screen.writeText("==");
    // The first 40 cells leave the painter's cursor at column 41 and the next changed cell is at
    // column 44. That gap of 3 is just within longestRewrite, so the blanks are written again; a
    // fourth would bring a cursor jump instead. They send no colour, so 14 is still in force for
    // the last two cells.
    const std::string bytes = painter.paint(screen);
    EXPECT_EQ(bytes, "\x1b[93m" + std::string(40, '=') + "   ==");  // the cursor was at 1,1
}

TEST(ScreenPainter, ATooSmallWindowGetsANoticeThenAFullPaint) {
    Screen screen;
    screen.writeText("Hello");
    ScreenPainter painter;
    VirtualTerminal small(20, 60);
    // The notice takes columns first, the terminal rows first.
    small.feed(painter.tooSmallNotice(60, 20));
    EXPECT_EQ(small.cell(1, 1).glyph, U'T');
    // "this one is " fills 12 columns, so the width starts in column 13.
    EXPECT_EQ(small.cell(3, 13).glyph, U'6');  // "this one is 60 x 20."

    VirtualTerminal large(25, 80);
    // The notice made the painter forget the screen, so this paint clears and sends every cell, as
    // a terminal that has seen none of them needs.
    large.feed(painter.paint(screen));
    expectShows(large, screen);


}

}  // namespace
}  // namespace trudgemere
