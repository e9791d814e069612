/*
 * Checks how a terminal's announcement is turned into a colour mode, which escape sequences the
 * modes yield for PC colours, and how a closing screen looks once it is left on the shell's
 * screen. The first two tests compare return values with fixed expectations. The last one plays
 * the produced bytes into a virtual terminal and reads back its cells and cursor, so it tests the
 * effect of those bytes and not their spelling.
 */
#include "portable/colour_mode.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/cp437.h"
#include "portable/alternate_screen.h"
#include "testing/virtual_terminal.h"

namespace trudgemere {
namespace {

TEST(ColourMode, TheTerminalsAnnouncementPicksTheColours) {
    const struct {
        const char* colorTerm;
        const char* term;
        ColourMode mode;
        // Last and defaulted, so that rows with only two strings leave it null, which stands for
        // not set.
        const char* noColor = nullptr;
    } cases[] = {
        {"truecolor", "xterm", ColourMode::none, "1"},
        {nullptr, "xterm-256color", ColourMode::none, "no"},
        {nullptr, "xterm-256color", ColourMode::palette256, ""},  // empty: not set
        {"truecolor", "xterm", ColourMode::trueColour},
        {"24bit", nullptr, ColourMode::trueColour},
        {nullptr, "xterm-256color", ColourMode::palette256},
        {"", "tmux-256color", ColourMode::palette256},
        {nullptr, "screen.xterm-256color", ColourMode::palette256},
        {nullptr, "xterm", ColourMode::ansi16},
        {nullptr, "linux", ColourMode::ansi16},
        {"yes", nullptr, ColourMode::ansi16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colourModeFor(c.colorTerm, c.term, c.noColor), c.mode)
            << (c.colorTerm ? c.colorTerm : "(none)") << " / " << (c.term ? c.term : "(none)");
    }
}

TEST(ColourMode, ThePCColoursInEachMode) {
    // The nearest entries of the colour cube and the grey ramp: brown #AA5500
    // is 130 (175,95,0), the greys #AAAAAA and #555555 are 248 and 240.
    const std::vector<int> nearest = {16,  19, 34, 37, 124, 127, 130, 248,
                                      240, 63, 83, 87, 203, 207, 227, 231};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(palette256Entry(colour), nearest[colour]) << "PC colour " << colour;
    }
    // PC colours keep red in bit 2 and blue in bit 0, the ANSI numbers the other way round: brown
    // 6 (red and green) becomes 3, hence 33, and the bright 14 = 8 + 6 becomes 93.
    EXPECT_EQ(foregroundSgr(ColourMode::palette256, 6), "\x1b[38;5;130m");
    EXPECT_EQ(foregroundSgr(ColourMode::trueColour, 6), "\x1b[38;2;170;85;0m");
    EXPECT_EQ(foregroundSgr(ColourMode::ansi16, 6), "\x1b[33m");
    EXPECT_EQ(foregroundSgr(ColourMode::ansi16, 14), "\x1b[93m");
    EXPECT_EQ(plainOnBlackSgr(ColourMode::palette256), "\x1b[0;40;48;5;16m");
    // Without colours the colour sequences are empty, but the plain one must still reset the
    // attributes.
    EXPECT_EQ(foregroundSgr(ColourMode::none, 6), "");
    EXPECT_EQ(plainOnBlackSgr(ColourMode::none), "\x1b[0m");
    EXPECT_EQ(blackBackgroundSgr(ColourMode::none), "");
    EXPECT_FALSE(drawsScreens("dumb"));
    EXPECT_TRUE(drawsScreens(nullptr));
    EXPECT_TRUE(drawsScreens("xterm"));
}

TEST(AlternateScreen, TheClosingScreenIsWrittenOnTheShellsScreenAsLines) {
    Screen screen;
    screen.setColour(2);
    screen.writeText("Interested in more games? \x9C");
    // The second line feed leaves row 2 blank, so the dashes fall on row 3 and the prompt on row
    // 4.
    screen.newLine();
    screen.newLine();
    screen.setColour(9);
    screen.writeText(std::string(80, '-'));  // a whole row: the cursor goes on below it
    screen.setColour(7);
    screen.writeText("Press RETURN to finish");
    screen.newLine();
    for (const ColourMode mode :
         {ColourMode::ansi16, ColourMode::palette256, ColourMode::trueColour}) {
        testing::VirtualTerminal shell(30, 80);
        // The prompt line moves the output off the top row, so the positions below are counted
        // from `first`.
        shell.feed(std::string(leaveAlternateScreen) + "the shell's prompt\r\n");
        const int first = shell.row();
        shell.feed(screenAsLines(screen, mode));
        EXPECT_EQ(shell.faults(), std::vector<std::string>{});
        // Rows 1..4 of the screen, glyphs and colours, then the cursor below.
        SCOPED_TRACE(static_cast<int>(mode));
        for (int row = 1; row <= 4; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const auto& cell = shell.cell(first + row - 1, column);
                EXPECT_EQ(cell.glyph, cp437Glyph(screen.cell(row, column).character))
                    << row << "," << column;
                EXPECT_EQ(cell.background, 40) << row << "," << column;
            }
        }
        // The virtual terminal reports a palette colour as 2000 plus its index and a true colour
        // as 1000 plus its RGB value.
        const int green = mode == ColourMode::ansi16       ? 32
                          : mode == ColourMode::palette256 ? 2000 + 34
                                                           : 1000 + 0x00AA00;
        EXPECT_EQ(shell.cell(first, 1).foreground, green);
        EXPECT_EQ(shell.row(), first + 4);
        EXPECT_EQ(shell.column(), 1);
    }
    EXPECT_LT(leaveAlternateScreen.size(), 64u);  // the signal handlers hold it
}

}  // namespace
}  // namespace trudgemere
