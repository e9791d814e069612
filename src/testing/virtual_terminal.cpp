/*
 * Checks a replayed terminal against the model's screen and words the first mismatch it meets.
 * Expected colours use the same numbers the terminal records from SGR codes, so a plain integer
 * comparison works in every colour mode. The screen's cells are compared first, then the cells
 * beyond them, then cursor and autowrap, so a cursor message means the cells already passed.
 */
#include "testing/virtual_terminal.h"

#include <algorithm>

#include "model/cp437.h"

namespace trudgemere::testing {

namespace {

int ansiOf(int colour) {
    // PC colours keep blue in bit 0 and red in bit 2, SGR the reverse, hence the order. Colour 12
    // takes codes[4] = 31, plus 60 for bright: 91.
    static const int codes[8] = {30, 34, 32, 36, 31, 35, 33, 37};
    return codes[colour & 7] + (colour >= 8 ? 60 : 0);
}

constexpr int pcPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The foreground the terminal records for PC colour `colour`.
int foregroundOf(ColourMode mode, int colour) {
    switch (mode) {
        case ColourMode::trueColour:
            return 1000 + pcPalette[colour & 15];
        case ColourMode::palette256:
            return 2000 + palette256Entry(colour);
        case ColourMode::none:
            return -1;  // the terminal's own
        case ColourMode::ansi16:
            break;
    }
    return ansiOf(colour);
}

}  // namespace

std::string differenceFrom(const VirtualTerminal& terminal, const Screen& screen, ColourMode mode,
                           int rows) {
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& want = screen.cell(row, column);
            const auto& shown = terminal.cell(row, column);
            const auto at = [&](const char* what) {
                return what + (" at row " + std::to_string(row)) + " column " +
                       std::to_string(column);
            };
            const char32_t glyph = cp437Glyph(want.character);
            if (shown.glyph != glyph) return at("glyph");
            // The terminal folds palette entry 16 and RGB 0 into 40, so one value stands for black
            // in every mode that sends colours.
            if (shown.background != (mode == ColourMode::none ? -1 : 40)) return at("background");
            // A space or no-break space shows no foreground, so its colour may differ.
            if (glyph != U' ' && glyph != 0xA0 &&
                shown.foreground != foregroundOf(mode, want.colour)) {
                return at("colour");
            }
        }
    }
    for (int row = 1; row <= terminal.rows(); ++row) {
        for (int column = 1; column <= terminal.columns(); ++column) {
            if (row <= rows && column <= Screen::columns) continue;
            if (terminal.cell(row, column).background != -1) {
                return "painted outside the screen at row " + std::to_string(row) + " column " +
                       std::to_string(column);
            }
        }
    }
    // With fewer rows than the model, a cursor below them is expected on the last: row 25 of 24
    // becomes 24.
    if (terminal.row() != std::min(screen.cursorRow(), rows) ||
        terminal.column() != screen.cursorColumn()) {
        return "cursor at " + std::to_string(terminal.row()) + "," +
               std::to_string(terminal.column());
    }
    if (terminal.autowrap()) return "autowrap left on";
    return "";
}

}  // namespace trudgemere::testing
