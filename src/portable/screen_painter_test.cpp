#include "portable/screen_painter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "game/run_game.h"
#include "model/cp437.h"
#include "testing/random_keyboard.h"
#include "testing/status_rows.h"
#include "testing/terminal_profiles.h"
#include "testing/test_platform.h"
#include "testing/virtual_terminal.h"

namespace trudgemere {
namespace {

using testing::TerminalProfile;
using testing::VirtualTerminal;

// The terminal shows exactly the model and was sent nothing it does not know.
void expectShows(const VirtualTerminal& terminal, const Screen& screen,
                 ColourMode mode = ColourMode::ansi16, int rows = Screen::rows) {
    EXPECT_EQ(testing::differenceFrom(terminal, screen, mode, rows), "");
    EXPECT_EQ(terminal.faults(), std::vector<std::string>{});
}

// The window sizes a painter meets: just the screen (every erase may be
// used), a larger one (nothing outside the screen may be painted), and one of
// 24 rows, where row 25 is never painted (the terminal would scroll or
// overwrite its last row).
struct Window {
    int columns, rows;
    int rowsPainted() const { return std::min(rows, int{Screen::rows}); }
};
constexpr Window windows[] = {{80, 25}, {100, 30}, {80, 24}};

// Each test of this suite runs once for each terminal: the virtual terminal
// takes only the sequences that terminal's entry lists, and erases as it does.
class PainterOnTerminal : public ::testing::TestWithParam<TerminalProfile> {
  protected:
    const TerminalCapabilities& capabilities() const { return GetParam().capabilities; }
};

INSTANTIATE_TEST_SUITE_P(Terminals, PainterOnTerminal,
                         ::testing::ValuesIn(testing::terminalProfiles),
                         [](const ::testing::TestParamInfo<TerminalProfile>& info) {
                             std::string name = info.param.term;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_P(PainterOnTerminal, RandomScreensArePaintedExactly) {
    unsigned seed = 1;
    for (const Window window : windows)
        for (const ColourMode mode : {ColourMode::ansi16, ColourMode::palette256,
                                      ColourMode::trueColour, ColourMode::none}) {
            SCOPED_TRACE(std::to_string(window.columns) + " x " + std::to_string(window.rows) +
                         ", colour mode " + std::to_string(static_cast<int>(mode)));
            std::mt19937 random(seed += 2);
            Screen screen;
            ScreenPainter painter(mode, capabilities());
            painter.setWindow(window.columns, window.rows);
            VirtualTerminal terminal(window.rows, window.columns, capabilities());
            for (int step = 0; step < 3000; ++step) {
                switch (random() % 10) {
                    case 0:
                        screen.setColour(static_cast<int>(random() % 16));
                        break;
                    case 1:
                        screen.newLine();
                        break;
                    case 2:
                        screen.moveCursor(1 + static_cast<int>(random() % 24),
                                          1 + static_cast<int>(random() % 80));
                        break;
                    case 3:
                        if (random() % 20 == 0) screen.clear();
                        break;
                    case 4:
                        screen.eraseBack();
                        break;
                    case 5: {
                        std::string bytes;  // any byte at all, control bytes included
                        for (unsigned n = random() % 12; n > 0; --n)
                            bytes += static_cast<char>(random() % 256);
                        screen.writeText(bytes);
                        break;
                    }
                    default:
                        screen.writeItem(
                            std::string(random() % 50, static_cast<char>('a' + random() % 26)));
                }
                if (random() % 3 == 0) {
                    terminal.feed(painter.paint(screen));
                    expectShows(terminal, screen, mode, window.rowsPainted());
                    if (::testing::Test::HasFailure()) return;
                }
                if (random() % 500 == 0) painter.forget();  // as after a resume
            }
        }
}

// Random answers; every screen the game paints goes through a painter into a
// virtual terminal, which must then show it exactly.
class PaintedKeyboard : public trudgemere::Terminal {
  public:
    PaintedKeyboard(std::uint32_t seed, Window window, const TerminalProfile& profile)
        : keys(seed),
          painter_(profile.colours, profile.capabilities),
          terminal_(window.rows, window.columns, profile.capabilities),
          colours_(profile.colours),
          rows_(window.rowsPainted()) {
        painter_.setWindow(window.columns, window.rows);
    }
    void paint(Screen& screen) override {
        const std::string bytes = painter_.paint(screen);
        terminal_.feed(bytes);
        ++paints;
        sent += bytes.size();
        if (failure.empty()) failure = testing::differenceFrom(terminal_, screen, colours_, rows_);
        if (failure.empty() && !terminal_.faults().empty()) failure = terminal_.faults().front();
    }
    Key readKey(Screen& screen) override {
        paint(screen);
        return keys.readKey(screen);
    }

    testing::RandomKeyboard keys;
    std::string failure;
    int paints = 0;
    std::size_t sent = 0;

  private:
    ScreenPainter painter_;
    VirtualTerminal terminal_;
    ColourMode colours_;
    int rows_;
};

// In the terminal's own colours, as the game picks them for its TERM.
TEST_P(PainterOnTerminal, EveryScreenOfSeededGamesIsPaintedExactly) {
    for (const Window window : windows) {
        std::size_t sent = 0;
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            PaintedKeyboard keyboard(seed, window, GetParam());
            keyboard.keys.typeFirst({std::to_string(seed)});  // 1 to 6 players, random names
            testing::MemoryRecordFiles files;
            testing::SeededMachine machine(seed);
            Game game(machine.platform(keyboard, files));
            runGame(game);
            EXPECT_EQ(keyboard.failure, "") << "seed " << seed << ", paint " << keyboard.paints
                                            << ", " << window.columns << " x " << window.rows;
            sent += keyboard.sent;
        }
        std::printf("[ figures  ] %s, %d x %d window: six seeded games in %zu bytes\n",
                    GetParam().term, window.columns, window.rows, sent);
    }
}

// A scroll is sent as the terminal has it, before the new line's text: the
// region scrolled up, its first line deleted, or a line feed at its bottom.
// A terminal without a scroll region could only scroll row 25 too: there the
// rows are painted again.
TEST_P(PainterOnTerminal, SendsOnlyWhatChangedAndScrollsTheTerminal) {
    const char* const scroll = capabilities().scrollUpDown        ? "\x1b[S"
                               : capabilities().insertDeleteLines ? "\x1b[M"
                                                                  : "\n";
    for (const Window window : windows) {
        Screen screen;
        ScreenPainter painter(ColourMode::ansi16, capabilities());
        painter.setWindow(window.columns, window.rows);
        VirtualTerminal terminal(window.rows, window.columns, capabilities());  // top left

        testing::fillStatusRows(screen, 10);
        terminal.feed(painter.paint(screen));
        screen.setColour(15);
        screen.writeText("Info -> That is the end of the year.");
        screen.newLine();
        const std::string newLine = painter.paint(screen);
        terminal.feed(newLine);
        expectShows(terminal, screen, ColourMode::ansi16, window.rowsPainted());

        testing::fillStatusRows(screen, 25);
        terminal.feed(painter.paint(screen));
        ASSERT_EQ(screen.cursorRow(), 24);
        const auto scrollsBefore = screen.scrollCount();
        screen.setColour(15);
        screen.writeText("Info -> That is the end of the year.");
        screen.newLine();
        ASSERT_EQ(screen.scrollCount(), scrollsBefore + 1);
        const std::string scrolled = painter.paint(screen);
        terminal.feed(scrolled);
        expectShows(terminal, screen, ColourMode::ansi16, window.rowsPainted());
        if (capabilities().scrollRegion) {
            EXPECT_LT(scrolled.find(scroll), scrolled.find("Info"))
                << "not sent as a terminal scroll: " << ::testing::PrintToString(scrolled);
        }

        EXPECT_EQ(painter.paint(screen), "");  // nothing changed, nothing sent

        painter.forget();
        const std::string full = painter.paint(screen);
        terminal.feed(full);
        expectShows(terminal, screen, ColourMode::ansi16, window.rowsPainted());

        std::printf(
            "[ figures  ] %s, %d x %d window, paint bytes: one new line %zu, a line that scrolls "
            "%zu, full repaint %zu\n",
            GetParam().term, window.columns, window.rows, newLine.size(), scrolled.size(),
            full.size());
        EXPECT_LT(newLine.size() * 10, full.size());
        EXPECT_LT(scrolled.size() * (capabilities().scrollRegion ? 10 : 2), full.size());
    }
}

// The status screen's separator: one dash and a repeat where the terminal has
// it, eighty dashes elsewhere (a terminal that drops the repeat would show one).
TEST_P(PainterOnTerminal, ARunOfOneCharacterIsRepeatedOnlyWhereTheTerminalCan) {
    Screen screen;
    ScreenPainter painter(GetParam().colours, capabilities());
    VirtualTerminal terminal(25, 80, capabilities());
    terminal.feed(painter.paint(screen));
    screen.moveCursor(3, 1);
    screen.writeText(std::string(80, '-'));
    const std::string bytes = painter.paint(screen);
    terminal.feed(bytes);
    expectShows(terminal, screen, GetParam().colours);
    const std::string run = capabilities().repeat ? "-\x1b[79b" : std::string(80, '-');
    EXPECT_NE(bytes.find(run), std::string::npos);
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
    const std::string bytes = painter.paint(screen);
    // The cursor was at 1,1; the 40 "=" are one and a repeat; the blanks are
    // written again as a cheaper move than a jump over them.
    EXPECT_EQ(bytes, "\x1b[93m=\x1b[39b   ==");
}

TEST(ScreenPainter, ATooSmallWindowGetsANoticeThenAFullPaint) {
    Screen screen;
    screen.writeText("Hello");
    ScreenPainter painter;
    VirtualTerminal small(20, 60);
    small.feed(painter.tooSmallNotice(60, 20));
    EXPECT_EQ(small.cell(1, 1).glyph, U'T');
    EXPECT_EQ(small.cell(3, 13).glyph, U'6');  // "this one is 60 x 20."
    EXPECT_EQ(small.cell(5, 1).glyph, U'K');   // "Keys typed now are ignored."

    VirtualTerminal large(25, 80);
    large.feed(painter.paint(screen));
    expectShows(large, screen);
}

}  // namespace
}  // namespace trudgemere
