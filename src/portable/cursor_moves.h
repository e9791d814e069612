// The fewest bytes that move a terminal's cursor from one cell of the screen
// to another: relative moves, CR, LF, backspace or an absolute jump, whichever
// is shortest (moves to a column or a row alone only where the terminal has
// them). The painter keeps a scroll region over rows 1..24, so a line
// feed never leaves row 24 (it would scroll) and row 25 is reached only by an
// absolute move; a line feed goes only to column 1, since the terminal driver
// may send it as CR LF.
#pragma once

#include <string>

namespace trudgemere {

// A cursor position that may be partly unknown: row 0 means nowhere known;
// column 0 means the column is not known (as after a glyph in the last column,
// where terminals differ), while the row still is.
struct CursorPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CursorPosition&) const = default;
};

// Appends ESC [ n `final`, leaving out n when it is 1 (every sequence used
// here takes 1 as its default).
void appendCsi(std::string& out, int n, char final);

// The shortest bytes that take the cursor from `from` to `to` (a known cell
// of the 80 x 25 screen); "" when it is there already. With
// `columnRowAddress`, ESC [ n G and ESC [ n d may be among them.
std::string shortestMove(CursorPosition from, CursorPosition to, bool columnRowAddress);

}  // namespace trudgemere
