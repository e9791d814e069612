// Works out the bytes that bring a terminal from the screen it shows to the
// screen model as it is now, in as few bytes as it can: only the cells that
// changed, a scroll of the model (or rows of an old screen that come back
// elsewhere) as a scroll of the terminal's lines, blanks erased
// (to the line's end, to the screen's end, or a count of cells), runs of one
// character repeated, the shortest cursor moves, one colour change per run of
// one colour. Pure: it returns bytes and remembers what the terminal shows;
// the caller writes them.
//
// Beyond the VT100's set it sends only what the terminal's capabilities
// list: ESC [ n X to erase cells, ESC [ n b to repeat the character just
// written, ESC [ n G and ESC [ n d to move to a column or a row, ESC [ n S /
// T to scroll the scroll region, ESC [ n M / L to delete and insert lines in
// it. Without them it writes the characters or spaces, moves the cursor with
// the VT100's moves and scrolls with line feeds at the region's bottom or RI
// at its top. Erasing is black only where the terminal erases to the current
// background (or where there are no colours, and the terminal's own
// background is the one wanted); elsewhere blanks are written as spaces. With
// autowrap off a glyph in the last column leaves the cursor there.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/screen.h"
#include "portable/colour_mode.h"
#include "portable/cursor_moves.h"
#include "portable/terminal_capabilities.h"

namespace trudgemere {

class ScreenPainter {
  public:
    // Colours as `mode` sends them, to a terminal that can do what
    // `capabilities` says.
    explicit ScreenPainter(ColourMode mode,
                           TerminalCapabilities capabilities = TerminalCapabilities::all())
        : mode_(mode), capabilities_(capabilities) {
        setWindow(Screen::columns, Screen::rows);
        forget();
    }
    // With `trueColour` the exact PC palette is sent in 24-bit colour; without,
    // the sixteen ANSI colours (SGR 30..37 and 90..97).
    explicit ScreenPainter(bool trueColour = false)
        : ScreenPainter(trueColour ? ColourMode::trueColour : ColourMode::ansi16) {}

    // The window the screen sits in, at its top left (80 x 25 until told
    // otherwise; at least 80 x 24). A window of 24 rows has no room for row
    // 25, which the game never writes: only rows 1..24 are painted there.
    // Erasing to a line's end is used only in a window 80 wide and erasing the
    // display only in one no larger than the screen, so that no cell outside
    // the screen is ever painted. A new size forgets the terminal.
    void setWindow(int columns, int rows);
    // The bytes that make the terminal show `screen`, its painted rows at the
    // top left on an explicit black background, with the cursor at the model's
    // cursor. Autowrap is off from the first paint on, so no cell scrolls.
    std::string paint(const Screen& screen);
    // Forgets what the terminal shows: the next paint clears it and sends
    // every cell (after a resume, a resize, anything else written to it).
    void forget();
    // The bytes of a short notice asking for a terminal of at least 80 x 24,
    // for one that is `columns` x `rows`. The next paint is a full one.
    std::string tooSmallNotice(int columns, int rows);

  private:
    struct Shown {
        char32_t glyph = 0;
        int colour = -1;  // -1: the terminal's cell is not known
    };
    using Rows = std::array<std::array<Shown, Screen::columns + 1>, Screen::rows + 1>;
    // What the terminal shows, its cursor and its foreground; copied so that
    // several ways of painting one screen can be tried and the shortest kept.
    struct Display {
        Rows cells{};
        int colour = -1;  // the foreground it has now, -1 unknown
        CursorPosition cursor;
    };
    struct Reach {
        std::string bytes;
        bool rewrites = false;  // the bytes write the cells before the target again
    };

    struct Picture;
    // Lines from `row` to 24 moved up by `count` (down when negative).
    struct Shift {
        int row = 1;
        int count = 0;  // 0: no shift worth its bytes
    };
    // The shift of the terminal's lines that leaves the fewest cells to send
    // for `screen`: a scroll of the model, or a new screen that repeats rows
    // of the old one elsewhere.
    static Shift bestShift(const Display& terminal, const Picture& screen);
    // Appends the bytes of a shift (a scroll of the line area, or lines
    // deleted or inserted at `row`) and applies it to `terminal`.
    void shiftLines(Display& terminal, std::string& out, int row, int count) const;
    // The same, by the scroll region set from `row` (when it is not 1) and
    // line feeds at its bottom or RI at its top, or ESC [ n S / T.
    void shiftInRegion(Display& terminal, std::string& out, int row, int count) const;
    // Appends to `out` what brings `terminal` to `screen`, cell by cell.
    void sendCells(Display& terminal, const Picture& screen, std::string& out) const;
    int sendBlanks(Display& terminal, const Picture& screen, std::string& out, int row,
                   int column) const;
    int sendInk(Display& terminal, const Picture& screen, std::string& out, int row,
                int column) const;
    // The bytes that take the cursor to the cell: a move, or the unchanged
    // cells before it written again when that is shorter.
    Reach reach(const Display& terminal, int row, int column) const;
    void moveTo(Display& terminal, std::string& out, int row, int column) const;
    std::string move(CursorPosition from, CursorPosition to) const {
        return shortestMove(from, to, capabilities_.columnRowAddress);
    }
    void setColour(Display& terminal, std::string& out, int colour) const;
    static void put(Display& terminal, std::string& out, int row, int column, Shown cell);

    ColourMode mode_;
    TerminalCapabilities capabilities_;
    int rowsPainted_ = Screen::rows;  // 24 in a window of 24 rows, else 25
    // Erasing leaves black (the terminal erases to the current background,
    // or there are no colours and its own background is the one wanted).
    bool erasesBlack_ = true;
    bool lineEraseFits_ = true;    // erasing leaves black and the window is 80 wide
    bool screenEraseFits_ = true;  // that, and the window is 80 x 25 or 80 x 24
    bool cellEraseFits_ = true;    // erasing leaves black and ESC [ n X is there
    int windowColumns_ = 0, windowRows_ = 0;
    bool known_ = false;  // false: the terminal's content is unknown
    std::uint64_t scrollsSeen_ = 0;
    Display shown_;
};

}  // namespace trudgemere
