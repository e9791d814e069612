#include "portable/screen_painter.h"

#include <algorithm>
#include <string_view>

#include "model/cp437.h"

namespace trudgemere {

namespace {

// Autowrap off, cursor shown.
constexpr std::string_view paintingModes = "\x1b[?7l\x1b[?25h";
// Line output scrolls rows 1..24; row 25 stays. Also homes the cursor.
constexpr std::string_view lineRegion = "\x1b[1;24r";

// A blank shows no foreground, so its colour never needs sending.
bool isBlank(char32_t glyph) {
    return glyph == U' ' || glyph == 0xA0;
}

// What an erase leaves: a blank on the current (black) background.
constexpr int blankColour = 0;

// A cell of the model as the terminal shows it.
struct Wanted {
    char32_t glyph;
    int colour;
};

template <typename Shown>
bool looksSame(const Shown& shown, char32_t glyph, int colour) {
    return shown.colour >= 0 && shown.glyph == glyph && (isBlank(glyph) || shown.colour == colour);
}

}  // namespace

// The model's cells as the terminal shows them, worked out once a paint.
struct ScreenPainter::Picture {
    explicit Picture(const Screen& screen) : cursor{screen.cursorRow(), screen.cursorColumn()} {
        for (int row = 1; row <= Screen::rows; ++row) {
            for (int column = 1; column <= Screen::columns; ++column) {
                const Cell& cell = screen.cell(row, column);
                cells[row][column] = {cp437Glyph(cell.character), cell.colour};
                characters += cells[row][column].glyph != U' ';
            }
        }
    }
    const Wanted& at(int row, int column) const { return cells[row][column]; }

    std::array<std::array<Wanted, Screen::columns + 1>, Screen::rows + 1> cells{};
    CursorPosition cursor;
    int characters = 0;  // cells that are not spaces
};

void ScreenPainter::setWindow(int columns, int rows) {
    if (columns == windowColumns_ && rows == windowRows_) return;
    windowColumns_ = columns;
    windowRows_ = rows;
    rowsPainted_ = std::min(rows, int{Screen::rows});
    erasesBlack_ = capabilities_.backColourErase || mode_ == ColourMode::none;
    lineEraseFits_ = erasesBlack_ && columns == Screen::columns;
    screenEraseFits_ = lineEraseFits_ && rows <= Screen::rows;
    cellEraseFits_ = erasesBlack_ && capabilities_.eraseCharacters;
    forget();
}

void ScreenPainter::forget() {
    known_ = false;
    shown_ = Display{};
}

ScreenPainter::Reach ScreenPainter::reach(const Display& terminal, int row, int column) const {
    Reach move{this->move(terminal.cursor, {row, column})};
    const CursorPosition at = terminal.cursor;
    if (at.row != row || at.column < 1 || at.column >= column ||
        column - at.column >= static_cast<int>(move.bytes.size())) {
        return move;
    }
    // Plain cells that look the same in the current colour cost a byte each.
    std::string again;
    for (int c = at.column; c < column; ++c) {
        const Shown& cell = terminal.cells[row][c];
        const bool plain = cell.glyph >= 0x20 && cell.glyph < 0x7F;
        if (cell.colour < 0 || !plain || (!isBlank(cell.glyph) && cell.colour != terminal.colour)) {
            return move;
        }
        again += static_cast<char>(cell.glyph);
    }
    return {again, true};
}

void ScreenPainter::moveTo(Display& terminal, std::string& out, int row, int column) const {
    out += reach(terminal, row, column).bytes;
    terminal.cursor = {row, column};
}

void ScreenPainter::setColour(Display& terminal, std::string& out, int colour) const {
    if (colour == terminal.colour) return;
    terminal.colour = colour;
    out += foregroundSgr(mode_, colour);
}

void ScreenPainter::put(Display& terminal, std::string& out, int row, int column, Shown cell) {
    appendUtf8(out, cell.glyph);
    terminal.cells[row][column] = cell;
    // With autowrap off the cursor stops on the last column of the window,
    // which need not be the screen's: its column is not known then.
    terminal.cursor.column = column < Screen::columns ? column + 1 : 0;
}

int ScreenPainter::sendBlanks(Display& terminal, const Picture& screen, std::string& out, int row,
                              int column) const {
    auto& cells = terminal.cells[row];
    const auto unchanged = [&](int c) {
        const Wanted want = screen.at(row, c);
        return looksSame(cells[c], want.glyph, want.colour);
    };
    int end = column;
    while (end <= Screen::columns && screen.at(row, end).glyph == U' ') ++end;
    int last = column;
    for (int c = column; c < end; ++c) {
        if (!unchanged(c)) last = c;
    }
    const Shown blank{U' ', blankColour};
    if (end > Screen::columns && lineEraseFits_) {
        moveTo(terminal, out, row, column);
        out += "\x1b[K";
        for (int c = column; c <= Screen::columns; ++c) cells[c] = blank;
        return end;
    }
    // Erasing leaves the cursor at the run's start, writing blanks after its
    // end: count the move to the next changed cell as part of each.
    int next = last + 1;
    while (next <= Screen::columns && unchanged(next)) ++next;
    const int count = last - column + 1;
    std::string erase;
    appendCsi(erase, count, 'X');
    std::size_t eraseCost = erase.size(), writeCost = static_cast<std::size_t>(count);
    if (next <= Screen::columns) {
        eraseCost += move({row, column}, {row, next}).size();
        writeCost += std::min<std::size_t>(move({row, last + 1}, {row, next}).size(),
                                           static_cast<std::size_t>(next - last - 1));
    }
    moveTo(terminal, out, row, column);
    if (cellEraseFits_ && eraseCost < writeCost) {
        out += erase;
        for (int c = column; c <= last; ++c) cells[c] = blank;
    } else {
        for (int c = column; c <= last; ++c) put(terminal, out, row, c, blank);
    }
    return last + 1;
}

int ScreenPainter::sendInk(Display& terminal, const Picture& screen, std::string& out, int row,
                           int column) const {
    auto& cells = terminal.cells[row];
    const Wanted want = screen.at(row, column);
    // The cells that follow with the same glyph and colour, and the last of
    // them that needs sending.
    int last = column;
    for (int c = column + 1; c <= Screen::columns; ++c) {
        const Wanted next = screen.at(row, c);
        if (next.glyph != want.glyph || next.colour != want.colour) break;
        if (!looksSame(cells[c], want.glyph, want.colour)) last = c;
    }
    moveTo(terminal, out, row, column);
    if (!isBlank(want.glyph)) setColour(terminal, out, want.colour);
    const Shown cell{want.glyph, want.colour};
    put(terminal, out, row, column, cell);
    const int repeats = last - column;
    if (repeats > 0 && capabilities_.repeat && want.glyph > 0x20 && want.glyph < 0x7F) {
        std::string repeat;
        appendCsi(repeat, repeats, 'b');
        if (repeat.size() < static_cast<std::size_t>(repeats)) {
            out += repeat;
            for (int c = column + 1; c <= last; ++c) cells[c] = cell;
            terminal.cursor.column = last < Screen::columns ? last + 1 : 0;
            return last + 1;
        }
    }
    return column + 1;
}

void ScreenPainter::sendCells(Display& terminal, const Picture& screen, std::string& out) const {
    // Past the last cell that is not a space everything is blank: one erase
    // to the screen's end covers whatever differs there.
    int lastInk = 0;
    for (int index = rowsPainted_ * Screen::columns; index >= 1 && lastInk == 0; --index) {
        const int row = (index - 1) / Screen::columns + 1,
                  column = (index - 1) % Screen::columns + 1;
        if (screen.at(row, column).glyph != U' ') lastInk = index;
    }
    for (int row = 1; row <= rowsPainted_; ++row) {
        for (int column = 1; column <= Screen::columns;) {
            const Wanted want = screen.at(row, column);
            if (looksSame(terminal.cells[row][column], want.glyph, want.colour)) {
                ++column;
                continue;
            }
            if (screenEraseFits_ && (row - 1) * Screen::columns + column > lastInk) {
                moveTo(terminal, out, row, column);
                out += "\x1b[J";
                for (int r = row; r <= rowsPainted_; ++r) {
                    for (int c = r == row ? column : 1; c <= Screen::columns; ++c) {
                        terminal.cells[r][c] = Shown{U' ', blankColour};
                    }
                }
                row = rowsPainted_;
                break;
            }
            column = want.glyph == U' ' ? sendBlanks(terminal, screen, out, row, column)
                                        : sendInk(terminal, screen, out, row, column);
        }
    }
    moveTo(terminal, out, std::min(screen.cursor.row, rowsPainted_), screen.cursor.column);
}

ScreenPainter::Shift ScreenPainter::bestShift(const Display& terminal, const Picture& screen) {
    constexpr int lines = Screen::lastLineRow;
    // Each cell as one number that two cells share when they look the same
    // (blanks whatever their colour; a cell not known matches nothing).
    const auto key = [](char32_t glyph, int colour) {
        return isBlank(glyph) ? glyph << 5 : (glyph << 5) | static_cast<std::uint32_t>(colour & 15);
    };
    std::uint32_t want[lines + 1][Screen::columns + 1], have[lines + 1][Screen::columns + 1];
    for (int i = 1; i <= lines; ++i) {
        for (int c = 1; c <= Screen::columns; ++c) {
            const Wanted& w = screen.at(i, c);
            const Shown& h = terminal.cells[i][c];
            want[i][c] = key(w.glyph, w.colour);
            have[i][c] = h.colour < 0 ? 0xFFFFFFFFu : key(h.glyph, h.colour);
        }
    }
    // differ[i][j]: about the bytes that the model's row i needs over row j
    // of the terminal (j = 0: a blank row): a byte for each character to
    // write, a few for erasing whatever blanks are wrong.
    const std::uint32_t space = key(U' ', 0);
    const auto bytesOver = [&](int i, const std::uint32_t* shown) {
        int count = 0, erase = 0;
        for (int c = 1; c <= Screen::columns; ++c) {
            const bool wrong = want[i][c] != (shown ? shown[c] : space);
            count += wrong && want[i][c] != space;
            erase |= wrong && want[i][c] == space;
        }
        return count + 4 * erase;
    };
    int differ[lines + 1][lines + 1];
    int unshifted = 0;
    for (int i = 1; i <= lines; ++i) unshifted += differ[i][i] = bytesOver(i, have[i]);
    if (unshifted <= 8) return {};  // too little to gain
    for (int i = 1; i <= lines; ++i) {
        differ[i][0] = bytesOver(i, nullptr);
        for (int j = 1; j <= lines; ++j) {
            if (j != i) differ[i][j] = bytesOver(i, have[j]);
        }
    }
    Shift best;
    int bestGain = 8;  // less is not worth the sequence
    for (int row = 1; row <= lines; ++row) {
        for (int count = -(lines - row); count <= lines - row; ++count) {
            if (count == 0) continue;
            // Rows from `row` down take the row `count` below (above when
            // negative); rows that come from outside the area are blank.
            int gain = 0;
            for (int i = row; i <= lines; ++i) {
                const int from = i + count;
                gain += differ[i][i] - differ[i][from >= row && from <= lines ? from : 0];
            }
            if (gain > bestGain) {
                bestGain = gain;
                best = {row, count};
            }
        }
    }
    return best;
}

void ScreenPainter::shiftLines(Display& terminal, std::string& out, int row, int count) const {
    // Shifting blanks whole lines of the window: in the current background
    // where the terminal erases in it, so in a window wider than the screen
    // that is set to the terminal's own for the shift, and the screen's cells
    // brought in are painted black afterwards.
    const bool ownBackground = capabilities_.backColourErase && windowColumns_ != Screen::columns;
    if (ownBackground) out += "\x1b[49m";
    if (row == 1 && count > 0 && capabilities_.scrollUpDown) {
        appendCsi(out, count, 'S');  // scrolls the line area, the cursor stays
    } else if (capabilities_.insertDeleteLines) {
        const CursorPosition at = terminal.cursor;
        std::string bytes = move(at, {row, 1});
        if (at.column >= 1) {
            const std::string sameColumn = move(at, {row, at.column});
            if (sameColumn.size() < bytes.size()) bytes = sameColumn;
        }
        out += bytes;
        appendCsi(out, count > 0 ? count : -count, count > 0 ? 'M' : 'L');
        terminal.cursor = {row, 0};  // terminals differ on the column after this
    } else {
        shiftInRegion(terminal, out, row, count);
    }
    if (ownBackground) out += blackBackgroundSgr(mode_);
    const Shown brought = lineEraseFits_ ? Shown{U' ', blankColour} : Shown{};
    Rows& cells = terminal.cells;
    const Rows before = cells;
    for (int i = row; i <= Screen::lastLineRow; ++i) {
        const int from = i + count;
        if (from >= row && from <= Screen::lastLineRow)
            cells[i] = before[from];
        else
            cells[i].fill(brought);
    }
}

void ScreenPainter::shiftInRegion(Display& terminal, std::string& out, int row, int count) const {
    const int lines = count > 0 ? count : -count;
    if (row != 1) {
        out += "\x1b[";
        out += std::to_string(row);
        out += ";24r";  // also homes the cursor
        terminal.cursor = {1, 1};
    }
    if (capabilities_.scrollUpDown) {
        appendCsi(out, lines, count > 0 ? 'S' : 'T');
    } else if (count > 0) {
        // Line feeds in column 1, which a terminal driver sending LF as CR LF
        // leaves as they are.
        moveTo(terminal, out, Screen::lastLineRow, 1);
        out.append(static_cast<std::size_t>(lines), '\n');
    } else {
        moveTo(terminal, out, row, 1);
        for (int k = 0; k < lines; ++k) out += "\x1bM";
    }
    if (row != 1) {
        out += lineRegion;
        terminal.cursor = {1, 1};
    }
}

std::string ScreenPainter::paint(const Screen& model) {
    const Picture screen(model);
    const std::uint64_t scrolls = model.scrollCount() - scrollsSeen_;  // since the last paint
    scrollsSeen_ = model.scrollCount();
    std::string out;
    if (!known_) {
        // The terminal beyond the 80 x 25 area is cleared to its own
        // background; the area itself to black, by the erase itself when the
        // window is just that size, else cell by cell.
        known_ = true;
        shown_ = Display{};
        out += paintingModes;
        const std::string plain = plainOnBlackSgr(mode_);
        if (screenEraseFits_) {
            out += plain;
            out += "\x1b[2J";
            for (auto& row : shown_.cells) row.fill(Shown{U' ', blankColour});
        } else {
            out += "\x1b[0m\x1b[2J";
            out += plain;
        }
        if (capabilities_.scrollRegion) out += lineRegion;
        shown_.cursor = {1, 1};
        if (!capabilities_.scrollRegion) out += "\x1b[H";
        sendCells(shown_, screen, out);
        return out;
    }
    // Paint the changes as they are, after a scroll of rows 1..24 as the
    // model did, or after erasing the whole screen: whichever is shortest.
    Display best = shown_;
    sendCells(best, screen, out);
    const auto consider = [&](Display terminal, std::string bytes) {
        sendCells(terminal, screen, bytes);
        if (bytes.size() < out.size()) {
            out.swap(bytes);
            best = terminal;
        }
    };
    const auto tryShift = [&](int row, int count) {
        Display shifted = shown_;
        std::string bytes;
        shiftLines(shifted, bytes, row, count);
        consider(shifted, bytes);
    };
    // A few bytes (an echoed key, a moved cursor) are not worth a search.
    constexpr std::size_t fewBytes = 16;
    // Lines shift only inside the scroll region, which keeps row 25 where it is.
    const bool shifts = capabilities_.scrollRegion;
    const Shift shift = shifts && out.size() > fewBytes ? bestShift(shown_, screen) : Shift{};
    if (shift.count != 0) tryShift(shift.row, shift.count);
    // A scroll of the model is a shift of all its lines.
    if (shifts && scrolls > 0 && scrolls < static_cast<std::uint64_t>(Screen::lastLineRow) &&
        (shift.row != 1 || shift.count != static_cast<int>(scrolls))) {
        tryShift(1, static_cast<int>(scrolls));
    }
    // After an erase every character is sent again, at a byte or more each.
    if (screenEraseFits_ && static_cast<std::size_t>(screen.characters) + 4 < out.size()) {
        Display erased = shown_;
        for (auto& row : erased.cells) row.fill(Shown{U' ', blankColour});
        consider(erased, "\x1b[2J");
    }
    // What is typed next comes in the model's colour: set it now, while
    // bytes are being sent anyway, rather than with the first key's echo.
    if (!out.empty()) setColour(best, out, model.colour());
    shown_ = best;
    return out;
}

std::string ScreenPainter::tooSmallNotice(int columns, int rows) {
    forget();
    std::string out{"\x1b[?7l"};
    if (capabilities_.scrollRegion) out += "\x1b[r";
    out += "\x1b[0m\x1b[2J\x1b[H";
    const std::string lines[] = {
        "Trudgemere needs a window",
        "of at least 80 x 24;",
        "this one is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
        "Please make it larger.",
        "Keys typed now are ignored.",
    };
    for (int i = 0; i < 5 && i < std::max(rows, 1); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i].substr(0, static_cast<std::size_t>(std::max(columns, 1)));
    }
    return out;
}

}  // namespace trudgemere
