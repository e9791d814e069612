#include "testing/virtual_terminal.h"

#include "console/cp437.h"

namespace trudgemere::testing {

namespace {

int ansiOf(int colour) {
    static const int codes[8] = {30, 34, 32, 36, 31, 35, 33, 37};
    return codes[colour & 7] + (colour >= 8 ? 60 : 0);
}

constexpr int pcPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace

std::string differenceFrom(const VirtualTerminal& terminal, const Screen& screen, bool trueColour) {
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& want = screen.cell(row, column);
            const auto& shown = terminal.cell(row, column);
            const auto at = [&](const char* what) {
                return what + (" at row " + std::to_string(row)) + " column " + std::to_string(column);
            };
            const char32_t glyph = cp437Glyph(want.character);
            if (shown.glyph != glyph) return at("glyph");
            if (shown.background != 40) return at("background");
            const int colour = trueColour ? 1000 + pcPalette[want.colour & 15] : ansiOf(want.colour);
            if (glyph != U' ' && glyph != 0xA0 && shown.foreground != colour) return at("colour");
        }
    }
    for (int row = 1; row <= terminal.rows(); ++row) {
        for (int column = 1; column <= terminal.columns(); ++column) {
            if (row <= Screen::rows && column <= Screen::columns) continue;
            if (terminal.cell(row, column).background != -1) {
                return "painted outside the screen at row " + std::to_string(row) + " column " +
                       std::to_string(column);
            }
        }
    }
    if (terminal.row() != screen.cursorRow() || terminal.column() != screen.cursorColumn()) {
        return "cursor at " + std::to_string(terminal.row()) + "," + std::to_string(terminal.column());
    }
    if (terminal.autowrap()) return "autowrap left on";
    return "";
}

}  // namespace trudgemere::testing
