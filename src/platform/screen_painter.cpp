#include "platform/screen_painter.h"

#include <algorithm>
#include <string_view>

#include "console/cp437.h"

namespace trudgemere {

namespace {

// ANSI foreground codes of the PC colours 0..7 (black, blue, green, cyan, red,
// magenta, brown, light grey); their bright forms 8..15 are 60 higher.
constexpr int ansiForeground[8] = {30, 34, 32, 36, 31, 35, 33, 37};

// The PC text palette in 24-bit colour.
constexpr unsigned pcPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Resets the attributes to plain text on an explicit black background.
constexpr std::string_view plainOnBlack = "\x1b[0;40m";
constexpr std::string_view plainOnExactBlack = "\x1b[0;40;48;2;0;0;0m";

// Autowrap off, no scroll region.
constexpr std::string_view paintingModes = "\x1b[?7l\x1b[r";

// A blank shows no foreground, so its colour never needs sending.
bool isBlank(char32_t glyph) { return glyph == U' ' || glyph == 0xA0; }

bool looksSame(int shownColour, char32_t shownGlyph, int colour, char32_t glyph) {
    return shownColour >= 0 && shownGlyph == glyph && (isBlank(glyph) || shownColour == colour);
}

// The longest run of unchanged cells worth writing again rather than jumping over.
constexpr int longestRewrite = 3;

}  // namespace

void ScreenPainter::forget() {
    known_ = false;
    for (auto& row : shown_) row.fill(Shown{});
    colour_ = -1;
    row_ = column_ = 0;
}

void ScreenPainter::scrollRows(Rows& rows, int count) {
    for (int row = 1; row <= Screen::lastLineRow; ++row) {
        if (row + count <= Screen::lastLineRow) rows[row] = rows[row + count];
        else rows[row].fill(Shown{});
    }
}

int ScreenPainter::cellsToSend(const Rows& shown, const Screen& screen) {
    int count = 0;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            const Shown& was = shown[row][column];
            if (!looksSame(was.colour, was.glyph, cell.colour, cp437Glyph(cell.character))) ++count;
        }
    }
    return count;
}

void ScreenPainter::moveTo(std::string& out, int row, int column) {
    if (row == row_ && column == column_) return;
    if (row == row_ + 1 && column == 1 && row_ >= 1) {
        out += "\r\n";  // the terminal is at least 25 rows and row_ is above 25: no scroll
    } else if (row == row_) {
        out += "\x1b[" + std::to_string(column) + "G";
    } else if (column == 1) {
        out += "\x1b[" + std::to_string(row) + "H";
    } else {
        out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    }
    row_ = row;
    column_ = column;
}

void ScreenPainter::setColour(std::string& out, int colour) {
    if (colour == colour_) return;
    colour_ = colour;
    if (trueColour_) {
        const unsigned rgb = pcPalette[colour & 15];
        out += "\x1b[38;2;" + std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 0xFF) +
               ";" + std::to_string(rgb & 0xFF) + "m";
    } else {
        out += "\x1b[" + std::to_string(ansiForeground[colour & 7] + (colour >= 8 ? 60 : 0)) + "m";
    }
}

void ScreenPainter::sendCell(std::string& out, int row, int column, const Shown& cell) {
    if (!isBlank(cell.glyph)) setColour(out, cell.colour);
    appendUtf8(out, cell.glyph);
    shown_[row][column] = cell;
    // With autowrap off the cursor stops at the last column; mark it as past
    // the row's end so that only a line feed or a jump follows.
    column_ = column + 1;
}

std::string ScreenPainter::paint(const Screen& screen) {
    std::string out;
    if (!known_) {
        // The terminal beyond the 80 x 25 area is cleared to its own background.
        out += paintingModes;
        out += "\x1b[?25h\x1b[0m\x1b[2J";
        out += trueColour_ ? plainOnExactBlack : plainOnBlack;
        colour_ = -1;
        row_ = column_ = 0;
        known_ = true;
    } else if (const std::uint64_t count = screen.scrollCount() - scrollsSeen_; count > 0) {
        // Scroll the terminal's rows 1..24 as the model did when that leaves
        // fewer cells to send; the rows it brings in are painted afresh.
        if (count < static_cast<std::uint64_t>(Screen::lastLineRow)) {
            Rows shifted = shown_;
            scrollRows(shifted, static_cast<int>(count));
            if (cellsToSend(shifted, screen) < cellsToSend(shown_, screen)) {
                out += "\x1b[1;24r\x1b[24H";
                out.append(count, '\n');
                out += "\x1b[r";
                shown_ = shifted;
                row_ = column_ = 0;
            }
        }
    }
    scrollsSeen_ = screen.scrollCount();

    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            const Shown want{cp437Glyph(cell.character), cell.colour};
            const Shown& was = shown_[row][column];
            if (looksSame(was.colour, was.glyph, want.colour, want.glyph)) continue;
            // A short run of unchanged plain cells is cheaper to write again
            // than a cursor jump over it.
            bool rewrite = row == row_ && column_ >= 1 && column > column_ &&
                           column - column_ <= longestRewrite;
            for (int c = column_; rewrite && c < column; ++c) {
                const Shown& gap = shown_[row][c];
                rewrite = gap.colour >= 0 && gap.glyph < 0x80 &&
                          (isBlank(gap.glyph) || gap.colour == colour_);
            }
            if (rewrite) {
                for (int c = column_; c < column; ++c) sendCell(out, row, c, Shown(shown_[row][c]));
            } else {
                moveTo(out, row, column);
            }
            sendCell(out, row, column, want);
        }
    }
    moveTo(out, screen.cursorRow(), screen.cursorColumn());
    return out;
}

std::string ScreenPainter::tooSmallNotice(int columns, int rows) {
    forget();
    std::string out{paintingModes};
    out += "\x1b[0m\x1b[2J\x1b[H";
    const std::string lines[] = {
        "Trudgemere needs a window",
        "of at least 80 x 25;",
        "this one is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
        "Please make it larger.",
    };
    for (int i = 0; i < 4 && i < std::max(rows, 1); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i].substr(0, static_cast<std::size_t>(std::max(columns, 1)));
    }
    return out;
}

std::string ScreenPainter::farewell(int rows) {
    std::string out = "\x1b[r\x1b[0m\x1b[?7h\x1b[?25h";
    if (rows > Screen::rows) out += "\x1b[26H";
    else if (rows == Screen::rows) out += "\x1b[25H";
    else out += "\r\n";
    return out;
}

}  // namespace trudgemere
