#include "platform/screen_painter.h"

#include <algorithm>
#include <string_view>

#include "console/cp437.h"

namespace trudgemere {

namespace {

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

void ScreenPainter::setRowsPainted(int rows) {
    rowsPainted_ = rows;
    forget();
}

int ScreenPainter::cellsToSend(const Rows& shown, const Screen& screen) const {
    int count = 0;
    for (int row = 1; row <= rowsPainted_; ++row) {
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
        out += "\r\n";  // row is a painted row, within the window: no scroll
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
    out += foregroundSgr(mode_, colour);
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
        out += plainOnBlackSgr(mode_);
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

    for (int row = 1; row <= rowsPainted_; ++row) {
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
    moveTo(out, std::min(screen.cursorRow(), rowsPainted_), screen.cursorColumn());
    return out;
}

std::string ScreenPainter::tooSmallNotice(int columns, int rows) {
    forget();
    std::string out{paintingModes};
    out += "\x1b[0m\x1b[2J\x1b[H";
    const std::string lines[] = {
        "Trudgemere needs a window",
        "of at least 80 x 24;",
        "this one is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
        "Please make it larger.",
    };
    for (int i = 0; i < 4 && i < std::max(rows, 1); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i].substr(0, static_cast<std::size_t>(std::max(columns, 1)));
    }
    return out;
}

}  // namespace trudgemere
