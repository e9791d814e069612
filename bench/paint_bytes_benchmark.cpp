// Bytes the game sends to a terminal, side by side with ncurses, for each of
// a few terminals. Plays seeded headless games, paints every screen the game
// shows with the game's painter (an 80 x 25 window, 16 colours, the
// capabilities the terminal's terminfo entry lists, as the game reads them)
// and keeps it; then shows the same screens through ncurses (newterm on a
// counting output with the same TERM, 80 x 25, one doupdate per screen, its
// line and character moves allowed) and prints both byte counts, their ratio
// for each whole game and the worst single screen, and the bytes of a full
// repaint, one new line and one scrolling line. The terminals: xterm-256color
// (every capability), GNU screen's and tmux's entries (no repeat, no erasing
// of cells, no back colour erase) and the plain VT100 (none at all; its entry
// has no colours either, so ncurses sends none, and the game's painter is
// measured there without colours too). Exits with status 1 when a
// goal is missed for xterm-256color: a whole game above 0.75 of ncurses's
// bytes, or any screen above ncurses's.
//
// Usage: trudgemere_paint_bench [seed players]...   (default: 1 2  2 6  3 1)
#define _GNU_SOURCE 1
#include <ncursesw/curses.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "game/run_game.h"
#include "model/cp437.h"
#include "model/game.h"
#include "platform/terminfo_capabilities.h"
#include "portable/screen_painter.h"
#include "testing/random_keyboard.h"
#include "testing/status_rows.h"
#include "testing/test_platform.h"

namespace {

using namespace trudgemere;

// One painted screen: its cells and cursor.
struct Shot {
    Cell cells[Screen::rows][Screen::columns];
    int row = 1, column = 1;
};

Shot shotOf(const Screen& screen) {
    Shot shot;
    for (int r = 1; r <= Screen::rows; ++r) {
        for (int c = 1; c <= Screen::columns; ++c) shot.cells[r - 1][c - 1] = screen.cell(r, c);
    }
    shot.row = screen.cursorRow();
    shot.column = screen.cursorColumn();
    return shot;
}

// The terminals measured, the first with the goals: the game's painter with
// the capabilities it reads for that TERM, in these colours.
struct Measured {
    const char* term;
    ColourMode colours;
    const char* label;
};
const Measured terminals[] = {
    {"xterm-256color", ColourMode::ansi16, "xterm-256color"},
    {"screen", ColourMode::ansi16, "screen"},
    {"tmux-256color", ColourMode::ansi16, "tmux-256color"},
    {"vt100", ColourMode::ansi16, "vt100"},
    {"vt100", ColourMode::none, "vt100, the game's painter without colours"},
};
constexpr std::size_t terminalCount = std::size(terminals);

ScreenPainter painterFor(const Measured& terminal) {
    return ScreenPainter(terminal.colours, terminfoCapabilities(terminal.term));
}

// Random answers; every paint goes through the game's painter for each
// terminal, its bytes counted, and the screen kept.
class RecordingKeyboard : public trudgemere::Terminal {
  public:
    explicit RecordingKeyboard(std::uint32_t seed) : keys(seed) {
        for (const Measured& terminal : terminals) painters.push_back(painterFor(terminal));
    }
    void paint(Screen& screen) override {
        for (std::size_t t = 0; t < terminalCount; ++t)
            bytes[t].push_back(painters[t].paint(screen).size());
        shots.push_back(shotOf(screen));
    }
    Key readKey(Screen& screen) override {
        paint(screen);
        return keys.readKey(screen);
    }

    testing::RandomKeyboard keys;
    std::vector<ScreenPainter> painters;
    std::vector<std::size_t> bytes[terminalCount];
    std::vector<Shot> shots;
};

// ncurses on an output that counts what it is given.
class NcursesCounter {
  public:
    explicit NcursesCounter(const char* term) {
        // ncurses writes to the file's descriptor itself: a file in memory
        // whose size is what it sent.
        output_ = fdopen(memfd_create("ncurses", 0), "w");
        input_ = std::fopen("/dev/null", "r");
        screen_ = newterm(term, output_, input_);
        set_term(screen_);
        typeahead(-1);
        idlok(stdscr, TRUE);
        start_color();
        // PC colours 0..15 as curses colours, each on black (pair n + 1).
        static const short curses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                        COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
        for (short n = 0; n < 16; ++n) {
            init_pair(static_cast<short>(n + 1),
                      static_cast<short>(curses[n & 7] + (n >= 8 ? 8 : 0)), COLOR_BLACK);
        }
        // Every cell goes in as the model has it, blanks too (in the colour
        // they were written or cleared in); ncurses erases with plain text
        // on black, the colour a cleared model cell has.
        bkgdset(' ' | COLOR_PAIR(8));
    }
    ~NcursesCounter() {
        endwin();
        delscreen(screen_);
        std::fclose(output_);
        std::fclose(input_);
    }

    // The bytes ncurses sends to show this screen.
    std::size_t show(const Shot& shot) {
        for (int r = 0; r < Screen::rows; ++r) {
            for (int c = 0; c < Screen::columns; ++c) {
                const Cell& cell = shot.cells[r][c];
                const wchar_t text[2] = {static_cast<wchar_t>(cp437Glyph(cell.character)), 0};
                cchar_t shown;
                setcchar(&shown, text, A_NORMAL, static_cast<short>(cell.colour + 1), nullptr);
                mvadd_wch(r, c, &shown);
            }
        }
        move(shot.row - 1, shot.column - 1);
        const std::size_t before = sent();
        wnoutrefresh(stdscr);
        doupdate();
        return sent() - before;
    }

  private:
    std::size_t sent() {
        std::fflush(output_);
        struct stat status {};
        fstat(fileno(output_), &status);
        return static_cast<std::size_t>(status.st_size);
    }

    FILE* output_;
    FILE* input_;
    SCREEN* screen_;
};

struct GameFigures {
    std::size_t game = 0, ncurses = 0, screens = 0;
    double worstRatio = 0;
    std::size_t worstGame = 0, worstNcurses = 0, worstIndex = 0;
    int screensAboveNcurses = 0;
};

// Each terminal's figures for one game.
std::vector<GameFigures> measureGame(std::uint32_t seed, int players) {
    RecordingKeyboard keyboard(seed);
    std::vector<std::string> setUp{std::to_string(players)};
    for (int p = 1; p <= players; ++p) {
        setUp.push_back("Player " + std::to_string(p));
        for (int n = 1; n <= 5; ++n)
            setUp.push_back("Person " + std::to_string(p) + "." + std::to_string(n));
    }
    keyboard.keys.typeFirst(setUp);
    testing::MemoryRecordFiles files;
    testing::SeededMachine machine(seed);
    Game game(machine.platform(keyboard, files));
    try {
        runGame(game);
    } catch (const InputClosed&) {
    }
    std::vector<GameFigures> all;
    for (std::size_t t = 0; t < terminalCount; ++t) {
        GameFigures figures;
        NcursesCounter ncurses(terminals[t].term);
        for (std::size_t i = 0; i < keyboard.shots.size(); ++i) {
            const std::size_t mine = keyboard.bytes[t][i], theirs = ncurses.show(keyboard.shots[i]);
            figures.game += mine;
            figures.ncurses += theirs;
            if (mine > theirs) ++figures.screensAboveNcurses;
            const double ratio =
                theirs == 0 ? (mine == 0 ? 0 : 1e9) : static_cast<double>(mine) / theirs;
            if (ratio > figures.worstRatio) {
                figures.worstRatio = ratio;
                figures.worstGame = mine;
                figures.worstNcurses = theirs;
                figures.worstIndex = i + 1;
            }
        }
        figures.screens = keyboard.shots.size();
        all.push_back(figures);
    }
    return all;
}

// The bytes of one step from `before` to `after` for both, each having shown `before`.
void printStep(const Measured& terminal, const char* what, const Screen& before,
               const Screen& after, bool fromNothing) {
    ScreenPainter painter = painterFor(terminal);
    NcursesCounter ncurses(terminal.term);
    if (!fromNothing) {
        painter.paint(before);
        ncurses.show(shotOf(before));
    }
    const std::size_t mine = painter.paint(after).size(), theirs = ncurses.show(shotOf(after));
    std::printf("  %-22s game %6zu   ncurses %6zu\n", what, mine, theirs);
}

void printSteps(const Measured& terminal) {
    std::printf("Single steps (bytes), %s:\n", terminal.label);
    Screen screen;
    testing::fillStatusRows(screen, 25);
    printStep(terminal, "full repaint", screen, screen, true);

    Screen lines;
    testing::fillStatusRows(lines, 10);
    Screen more = lines;
    more.setColour(15);
    more.writeText("Info -> That is the end of the year.");
    more.newLine();
    printStep(terminal, "one new line", lines, more, false);

    Screen full;
    testing::fillStatusRows(full, 25);
    Screen scrolled = full;
    scrolled.setColour(15);
    scrolled.writeText("Info -> That is the end of the year.");
    scrolled.newLine();
    printStep(terminal, "one scrolling line", full, scrolled, false);
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    use_env(TRUE);

    std::vector<std::pair<std::uint32_t, int>> games{{1, 2}, {2, 6}, {3, 1}};
    if (argc > 1) {
        games.clear();
        for (int i = 1; i + 1 < argc; i += 2) {
            games.push_back({static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)),
                             std::atoi(argv[i + 1])});
        }
    }
    bool goalsMet = true;
    std::vector<std::vector<GameFigures>> figures;
    for (const auto& [seed, players] : games) figures.push_back(measureGame(seed, players));
    for (std::size_t t = 0; t < terminalCount; ++t) {
        std::printf("Paint bytes, the game's painter against ncurses, 80 x 25, %s:\n",
                    terminals[t].label);
        for (std::size_t g = 0; g < games.size(); ++g) {
            const auto& [seed, players] = games[g];
            const GameFigures& f = figures[g][t];
            const double ratio = static_cast<double>(f.game) / static_cast<double>(f.ncurses);
            std::printf(
                "  seed %u, %d players, %zu screens: game %zu, ncurses %zu, ratio %.3f; worst "
                "screen (#%zu) %zu / %zu = %.3f; screens above ncurses: %d\n",
                seed, players, f.screens, f.game, f.ncurses, ratio, f.worstIndex, f.worstGame,
                f.worstNcurses, f.worstRatio, f.screensAboveNcurses);
            if (t == 0) goalsMet = goalsMet && ratio <= 0.75 && f.screensAboveNcurses == 0;
        }
        printSteps(terminals[t]);
    }
    std::printf("Goals (xterm-256color: whole game <= 0.75 of ncurses, no screen above it): %s\n",
                goalsMet ? "met" : "MISSED");
    return goalsMet ? 0 : 1;
}
