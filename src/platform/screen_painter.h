// Works out the bytes that bring a terminal from the screen it shows to the
// screen model as it is now: only the cells that changed, a scroll of the model
// as a scroll of the terminal, colour changes only where needed. Pure: it
// returns bytes and remembers what the terminal shows; the caller writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "platform/colour_mode.h"

namespace trudgemere {

class ScreenPainter {
public:
    // Colours as `mode` sends them; the screen's first `rowsPainted` rows are
    // painted (24 in a window of 24 rows, which has no room for row 25).
    explicit ScreenPainter(ColourMode mode, int rowsPainted = Screen::rows)
        : mode_(mode), rowsPainted_(rowsPainted) { forget(); }
    // With `trueColour` the exact PC palette is sent in 24-bit colour; without,
    // the sixteen ANSI colours (SGR 30..37 and 90..97).
    explicit ScreenPainter(bool trueColour = false)
        : ScreenPainter(trueColour ? ColourMode::trueColour : ColourMode::ansi16) {}

    // The bytes that make the terminal show `screen`, its first rows (80 x 25
    // or 80 x 24) at the top left on an explicit black background, with the
    // cursor at the model's cursor. Autowrap is off from the first paint on, so
    // no cell scrolls.
    std::string paint(const Screen& screen);
    // Paints the first `rows` rows (24 or 25) from now on; the next paint is whole.
    void setRowsPainted(int rows);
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

    // Shifts the remembered rows 1..24 up by `count`, as a terminal scroll does,
    // the rows brought in unknown.
    static void scrollRows(Rows& rows, int count);
    int cellsToSend(const Rows& shown, const Screen& screen) const;
    void moveTo(std::string& out, int row, int column);
    void setColour(std::string& out, int colour);
    void sendCell(std::string& out, int row, int column, const Shown& cell);

    ColourMode mode_;
    int rowsPainted_;
    bool known_ = false;           // false: the terminal's content is unknown
    std::uint64_t scrollsSeen_ = 0;
    Rows shown_{};
    int colour_ = -1;              // foreground the terminal has now, -1 unknown
    int row_ = 0, column_ = 0;     // the terminal's cursor, 0 when unknown
};

}  // namespace trudgemere
