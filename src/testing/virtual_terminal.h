// A small terminal that replays what the screen painter sends, as a terminal
// with the given capabilities does it. Every one has the VT100's set: absolute
// and relative cursor moves, CR, LF, backspace, RI, SGR colours, erasing the
// display or the line, autowrap, the cursor shown, the alternate screen and
// UTF-8 glyphs. The capabilities add a scroll region, scrolling it up and
// down, deleting and inserting lines in it, erasing a count of cells,
// repeating the character just written and moves to a column or a row alone;
// and erasing and scrolling fill with the current background only where the
// terminal has back colour erase, else with its own. Any other control byte or
// sequence is recorded as a fault, a sequence the capabilities do not list
// among them, and so is a repeat that does not follow an ASCII glyph at once,
// a cursor sent below the last row or a scroll of the whole window (which
// would lose the top row), so no stray control character from the game's text
// and nothing another terminal might read otherwise can slip through unseen.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "model/screen.h"
#include "portable/colour_mode.h"
#include "portable/terminal_capabilities.h"

namespace trudgemere::testing {

class VirtualTerminal {
  public:
    struct Cell {
        char32_t glyph = U'?';  // never painted
        int foreground = -1;  // SGR code (30..37, 90..97), 1000 + 0xRRGGBB or 2000 + palette entry
        int background = -1;  // 40 for black, -1 for the terminal's default
    };

    explicit VirtualTerminal(int rows = 25, int columns = 80,
                             TerminalCapabilities capabilities = TerminalCapabilities::all())
        : rows_(rows),
          columns_(columns),
          capabilities_(capabilities),
          cells_(rows + 1, std::vector<Cell>(columns + 1)),
          bottom_(rows) {}

    void feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            const char32_t justWritten = lastGlyph_;
            lastGlyph_ = 0;
            if (byte == 0x1B) {
                repeatable_ = justWritten;
                i = sequence(bytes, i);
            } else if (byte == '\r') {
                column_ = 1;
                ++i;
            } else if (byte == '\n') {
                // A terminal driver may send LF as CR LF: a line feed that
                // relies on keeping its column would land elsewhere there.
                if (column_ != 1) fault("a line feed away from column 1");
                lineFeed();
                ++i;
            } else if (byte == '\b') {
                column_ = std::max(1, std::min(column_, columns_) - 1);
                ++i;
            } else if (byte < 0x20 || byte == 0x7F) {
                fault("control byte " + std::to_string(byte) + " sent");
                ++i;
            } else {
                i = glyph(bytes, i);
            }
        }
    }

    const Cell& cell(int row, int column) const { return cells_[row][column]; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Everything sent that such a terminal does not know, in order.
    const std::vector<std::string>& faults() const { return faults_; }
    int row() const { return row_; }
    int column() const { return column_; }
    bool autowrap() const { return autowrap_; }

  private:
    void fault(std::string what) {
        if (faults_.size() < 20) faults_.push_back(std::move(what));
    }

    // A fault unless the terminal has what a sequence needs.
    bool allowed(bool has, const char* what) {
        if (!has) fault(std::string(what) + " sent to a terminal without it");
        return has;
    }

    std::size_t sequence(std::string_view bytes, std::size_t i) {
        if (i + 1 < bytes.size() && bytes[i + 1] == 'M') {
            reverseIndex();
            return i + 2;
        }
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            fault("only CSI sequences and RI are sent");
            return i + 1;
        }
        std::size_t j = i + 2;
        bool isPrivate = false;
        if (j < bytes.size() && bytes[j] == '?') {
            isPrivate = true;
            ++j;
        }
        std::vector<int> numbers{0};
        bool given = false;
        while (j < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
            if (bytes[j] == ';')
                numbers.push_back(0);
            else
                numbers.back() = numbers.back() * 10 + (bytes[j] - '0'), given = true;
            ++j;
        }
        if (j >= bytes.size()) {
            fault("unfinished sequence");
            return j;
        }
        const char final = bytes[j];
        const auto number = [&](std::size_t k, int otherwise) {
            return k < numbers.size() && (given && numbers[k] != 0) ? numbers[k] : otherwise;
        };
        const int count = number(0, 1);
        const bool inRegion = row_ >= top_ && row_ <= bottom_;
        if (isPrivate) {
            if (final == 'l' && numbers[0] == 7)
                autowrap_ = false;
            else if (final == 'h' && numbers[0] == 7)
                autowrap_ = true;
            else if (numbers[0] == 1049)
                onShellScreen_ = final == 'l';
            else if (numbers[0] != 25)
                fault("private mode " + std::to_string(numbers[0]));
        } else if (final == 'H') {
            if (number(0, 1) > rows_) fault("cursor moved below the last row");
            row_ = std::clamp(number(0, 1), 1, rows_);
            column_ = std::clamp(number(1, 1), 1, columns_);
        } else if (final == 'G') {
            if (allowed(capabilities_.columnRowAddress, "ESC [ n G"))
                column_ = std::clamp(number(0, 1), 1, columns_);
        } else if (final == 'd') {
            if (allowed(capabilities_.columnRowAddress, "ESC [ n d"))
                row_ = std::clamp(number(0, 1), 1, rows_);
        } else if (final == 'A') {
            row_ = std::max(row_ - count, inRegion ? top_ : 1);
        } else if (final == 'B') {
            row_ = std::min(row_ + count, inRegion ? bottom_ : rows_);
        } else if (final == 'C') {
            column_ = std::min(std::min(column_, columns_) + count, columns_);
        } else if (final == 'D') {
            column_ = std::max(std::min(column_, columns_) - count, 1);
        } else if (final == 'X') {
            if (allowed(capabilities_.eraseCharacters, "ESC [ n X"))
                erase(row_, column_, row_, std::min(columns_, column_ + count - 1));
        } else if (final == 'K' && numbers[0] == 0) {
            erase(row_, column_, row_, columns_);
        } else if (final == 'J' && numbers[0] == 0) {
            erase(row_, column_, rows_, columns_);
        } else if (final == 'S' || final == 'T') {
            if (allowed(capabilities_.scrollUpDown, "ESC [ n S or T")) {
                for (int k = 0; k < count; ++k) {
                    if (final == 'S')
                        scrollRegion(top_);
                    else
                        scrollDown(top_);
                }
            }
        } else if (final == 'M' || final == 'L') {
            // Lines deleted or inserted at the cursor's row, inside the region.
            if (!inRegion) fault("lines deleted or inserted outside the scroll region");
            if (!allowed(capabilities_.insertDeleteLines, "ESC [ n M or L")) return j + 1;
            for (int k = 0; k < count && inRegion; ++k) {
                if (final == 'M')
                    scrollRegion(row_);
                else
                    scrollDown(row_);
            }
            column_ = 1;
        } else if (final == 'b') {
            if (!allowed(capabilities_.repeat, "ESC [ n b")) return j + 1;
            if (repeatable_ == 0) fault("a repeat not right after an ASCII glyph");
            for (int k = 0; k < count && repeatable_ != 0; ++k) put(repeatable_);
        } else if (final == 'r') {
            if (!allowed(capabilities_.scrollRegion, "ESC [ t ; b r")) return j + 1;
            top_ = number(0, 1);
            bottom_ = number(1, rows_);
            regionSet_ = given;
            row_ = column_ = 1;
        } else if (final == 'J' && numbers[0] == 2) {
            erase(1, 1, rows_, columns_);
        } else if (final == 'm') {
            sgr(numbers);
        } else {
            fault(std::string("unexpected sequence ending ") + final);
        }
        return j + 1;
    }

    void sgr(const std::vector<int>& numbers) {
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const int n = numbers[k];
            if (n == 0)
                foreground_ = background_ = -1;
            else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97))
                foreground_ = n;
            else if (n == 40)
                background_ = 40;
            else if (n == 49)
                background_ = -1;
            else if ((n == 38 || n == 48) && k + 2 < numbers.size() && numbers[k + 1] == 5) {
                if (n == 38)
                    foreground_ = 2000 + numbers[k + 2];
                else
                    background_ = numbers[k + 2] == 16 ? 40 : -2;
                k += 2;
            } else if ((n == 38 || n == 48) && k + 4 < numbers.size() && numbers[k + 1] == 2) {
                const int rgb = (numbers[k + 2] << 16) | (numbers[k + 3] << 8) | numbers[k + 4];
                if (n == 38)
                    foreground_ = 1000 + rgb;
                else
                    background_ = rgb == 0 ? 40 : -2;
                k += 4;
            } else {
                fault("SGR " + std::to_string(n));
            }
        }
    }

    std::size_t glyph(std::string_view bytes, std::size_t i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        if (i + length > bytes.size()) {
            fault("a glyph cut short");
            return bytes.size();
        }
        for (std::size_t k = 1; k < length; ++k) value = (value << 6) | (bytes[i + k] & 0x3F);
        if (value >= 0x80 && value < 0xA0) fault("C1 control sent");
        put(value);
        if (value > 0x20 && value < 0x7F) lastGlyph_ = value;
        return i + length;
    }

    void put(char32_t value) {
        if (column_ > columns_) {
            // Only with autowrap on: the pending wrap happens now.
            column_ = 1;
            lineFeed();
        }
        cells_[row_][column_] = {value, foreground_, background_};
        if (column_ < columns_)
            ++column_;
        else if (autowrap_)
            column_ = columns_ + 1;
    }

    // Blanks the cells from one position to another, in reading order, to the
    // current background (the terminal's own without back colour erase); the
    // cursor stays.
    void erase(int fromRow, int fromColumn, int toRow, int toColumn) {
        const int background = capabilities_.backColourErase ? background_ : -1;
        for (int r = fromRow; r <= toRow; ++r) {
            for (int c = r == fromRow ? fromColumn : 1; c <= (r == toRow ? toColumn : columns_);
                 ++c) {
                cells_[r][c] = {U' ', foreground_, background};
            }
        }
    }

    // Rows from `top` to the region's bottom move up one; the last is blank.
    void scrollRegion(int top) {
        for (int r = top; r < bottom_; ++r) cells_[r] = cells_[r + 1];
        erase(bottom_, 1, bottom_, columns_);
    }
    // Rows from `top` to the region's bottom move down one; `top` is blank.
    void scrollDown(int top) {
        for (int r = bottom_; r > top; --r) cells_[r] = cells_[r - 1];
        erase(top, 1, top, columns_);
    }

    // RI: up a row, scrolling the region down at its top.
    void reverseIndex() {
        if (row_ == top_)
            scrollDown(top_);
        else if (row_ > 1)
            --row_;
    }

    void lineFeed() {
        // Lines scroll the whole window only on the shell's screen, after the
        // game: during the game a scroll would push its first row away.
        if (row_ == rows_ && !regionSet_ && !onShellScreen_) fault("the whole window scrolled");
        if (row_ == bottom_)
            scrollRegion(top_);
        else if (row_ < rows_)
            ++row_;
    }

    int rows_, columns_;
    TerminalCapabilities capabilities_;
    std::vector<std::vector<Cell>> cells_;
    int row_ = 1, column_ = 1;
    int foreground_ = -1, background_ = -1;
    int top_ = 1, bottom_;
    bool autowrap_ = true;
    bool regionSet_ = false;      // a scroll region was set explicitly
    bool onShellScreen_ = false;  // left the alternate screen
    char32_t lastGlyph_ = 0;      // the ASCII glyph of the byte just fed, else 0
    char32_t repeatable_ = 0;     // what a repeat sequence now starting may repeat
    std::vector<std::string> faults_;
};

// "" when the terminal shows exactly the model's first `rows` rows: every
// glyph, the colour of every cell that is not blank, black behind every cell,
// the cursor at the model's, autowrap off, and nothing painted outside the
// screen's cells (in a larger terminal). Otherwise the first difference.
std::string differenceFrom(const VirtualTerminal& terminal, const Screen& screen,
                           ColourMode mode = ColourMode::ansi16, int rows = Screen::rows);

}  // namespace trudgemere::testing
