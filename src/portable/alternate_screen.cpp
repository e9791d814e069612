#include "portable/alternate_screen.h"

#include <algorithm>

#include "model/cp437.h"

namespace trudgemere {

std::string screenAsLines(const Screen& screen, ColourMode mode) {
    int lastRow =
        std::min(screen.cursorRow() - (screen.cursorColumn() == 1 ? 1 : 0), int{Screen::rows});
    for (int row = Screen::rows; row > lastRow; --row) {
        if (screen.rowText(row).find_first_not_of(' ') != std::string::npos) {
            lastRow = row;
            break;
        }
    }
    std::string out;
    for (int row = 1; row <= lastRow; ++row) {
        out += plainOnBlackSgr(mode);
        int colour = -1;
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (cell.character != ' ' && cell.colour != colour) {
                colour = cell.colour;
                out += foregroundSgr(mode, colour);
            }
            appendUtf8(out, cp437Glyph(cell.character));
        }
        // Reset before the line end, so that a line the terminal scrolls in
        // takes the shell's background, not black.
        out += "\x1b[0m\r\n";
    }
    return out;
}

}  // namespace trudgemere
