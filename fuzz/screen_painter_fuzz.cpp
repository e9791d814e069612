// The painter's bytes played into a small terminal of 80 x 25 after any run
// of screen operations (writing, colours, cursor moves, scrolling, clearing,
// a forgotten or too-small terminal): after every paint the terminal must
// show exactly the screen model, glyph for glyph, each non-blank cell in its
// colour, with the cursor where the model has it. The painter must send only
// the few controls the terminal below knows, and no raw control byte.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"
#include "platform/screen_painter.h"

using namespace trudgemere;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr unsigned pcPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr int ansiOfPc[8] = {30, 34, 32, 36, 31, 35, 33, 37};

bool isBlank(char32_t glyph) { return glyph == U' ' || glyph == 0xA0; }

// A terminal that knows what a painter may send: CSI H, G, J, m, r and the
// private modes 7 and 25; CR, LF (scrolling inside the scroll region); and
// UTF-8 text. Autowrap stays off, so a character past column 80 lands on 80.
class Terminal {
public:
    Terminal() { clear(); }

    void play(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1B) {
                i = escape(bytes, i);
            } else if (byte == '\r') {
                column_ = 1;
                ++i;
            } else if (byte == '\n') {
                lineFeed();
                ++i;
            } else {
                check(byte >= 0x20 && byte != 0x7F);
                i = text(bytes, i);
            }
        }
    }

    char32_t glyph(int row, int column) const { return cells_[row][column].glyph; }
    int colour(int row, int column) const { return cells_[row][column].colour; }
    int row() const { return row_; }
    int column() const { return column_; }

private:
    struct Cell {
        char32_t glyph = U' ';
        int colour = -1;
    };

    void clear() {
        for (auto& line : cells_) line.fill(Cell{});
    }

    std::size_t escape(std::string_view bytes, std::size_t i) {
        check(i + 1 < bytes.size() && bytes[i + 1] == '[');
        std::size_t j = i + 2;
        const bool privateMode = j < bytes.size() && bytes[j] == '?';
        if (privateMode) ++j;
        std::vector<int> numbers{0};
        bool any = false;
        for (; j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';'); ++j) {
            if (bytes[j] == ';') {
                numbers.push_back(0);
            } else {
                numbers.back() = numbers.back() * 10 + (bytes[j] - '0');
                check(numbers.back() < 100000);
                any = true;
            }
        }
        check(j < bytes.size());
        const char final = bytes[j];
        if (privateMode) {
            check(final == 'h' || final == 'l');
            check(numbers.size() == 1 && (numbers[0] == 7 || numbers[0] == 25));
            if (numbers[0] == 7) autowrap_ = final == 'h';
            return j + 1;
        }
        switch (final) {
            case 'H':
                row_ = numbers[0] == 0 ? 1 : numbers[0];
                column_ = numbers.size() > 1 && numbers[1] != 0 ? numbers[1] : 1;
                check(row_ >= 1 && row_ <= Screen::rows && column_ >= 1 && column_ <= Screen::columns);
                break;
            case 'G':
                column_ = numbers[0] == 0 ? 1 : numbers[0];
                check(column_ >= 1 && column_ <= Screen::columns);
                break;
            case 'J':
                check(numbers[0] == 2);
                clear();
                break;
            case 'r':
                if (!any) {
                    top_ = 1;
                    bottom_ = Screen::rows;
                } else {
                    check(numbers.size() == 2 && numbers[0] >= 1 && numbers[0] < numbers[1] &&
                          numbers[1] <= Screen::rows);
                    top_ = numbers[0];
                    bottom_ = numbers[1];
                }
                row_ = column_ = 1;  // DECSTBM homes the cursor
                break;
            case 'm':
                colours(numbers);
                break;
            default:
                check(false);
        }
        return j + 1;
    }

    void colours(const std::vector<int>& numbers) {
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const int n = numbers[k];
            if (n == 0) {
                colour_ = -2;  // the terminal's own foreground
            } else if (n == 40) {
            } else if (n == 38 || n == 48) {
                check(k + 4 < numbers.size() && numbers[k + 1] == 2);
                const unsigned rgb = static_cast<unsigned>(numbers[k + 2] << 16 | numbers[k + 3] << 8 | numbers[k + 4]);
                if (n == 38) {
                    int found = -1;
                    for (int c = 0; c < 16; ++c) {
                        if (pcPalette[c] == rgb) found = c;
                    }
                    check(found >= 0);
                    colour_ = found;
                } else {
                    check(rgb == 0);
                }
                k += 4;
            } else {
                int found = -1;
                for (int c = 0; c < 16; ++c) {
                    if (ansiOfPc[c & 7] + (c >= 8 ? 60 : 0) == n) found = c;
                }
                check(found >= 0);
                colour_ = found;
            }
        }
    }

    void lineFeed() {
        if (row_ == bottom_) {
            for (int r = top_; r < bottom_; ++r) cells_[r] = cells_[r + 1];
            cells_[bottom_].fill(Cell{});
        } else {
            check(row_ < Screen::rows);
            ++row_;
        }
    }

    std::size_t text(std::string_view bytes, std::size_t i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                   : (lead & 0xF8) == 0xF0 ? 4 : 0;
        check(length > 0 && i + length <= bytes.size());
        char32_t glyph = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            check((next & 0xC0) == 0x80);
            glyph = (glyph << 6) | (next & 0x3F);
        }
        check(glyph >= 0x20 && !(glyph >= 0x7F && glyph < 0xA0));
        check(!autowrap_);  // a painter writing cells has autowrap off
        const int column = column_ > Screen::columns ? Screen::columns : column_;
        cells_[row_][column] = Cell{glyph, colour_};
        column_ = column + 1;
        return i + length;
    }

    std::array<std::array<Cell, Screen::columns + 2>, Screen::rows + 1> cells_{};
    int row_ = 1, column_ = 1;
    int colour_ = -2;
    int top_ = 1, bottom_ = Screen::rows;
    bool autowrap_ = true;
};

void checkShows(const Terminal& terminal, const Screen& screen) {
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            const char32_t want = cp437Glyph(cell.character);
            const char32_t shown = terminal.glyph(row, column);
            check(shown == want);
            if (!isBlank(want)) check(terminal.colour(row, column) == cell.colour);
        }
    }
    check(terminal.row() == screen.cursorRow() && terminal.column() == screen.cursorColumn());
}

}  // namespace

// The first byte picks 16 colours or 24-bit; then each byte is an operation,
// some taking the next byte as their argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Some hundreds of operations reach every state; longer inputs only slow the search.
    size = std::min<std::size_t>(size, 512);
    ScreenPainter painter(data[0] & 1);
    Screen screen;
    Terminal terminal;
    bool painted = false;
    const auto paint = [&] {
        terminal.play(painter.paint(screen));
        checkShows(terminal, screen);
        painted = true;
    };
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t op = data[i];
        const std::uint8_t arg = i + 1 < size ? data[i + 1] : 0;
        switch (op % 12) {
            case 0: paint(); break;
            case 1: screen.setColour(arg % 16); ++i; break;
            case 2: screen.moveCursor(1 + arg % 25, 1 + (arg * 7) % 80); ++i; break;
            case 3: screen.writeCharacter(arg); ++i; break;
            case 4: screen.writeText(std::string(1 + arg % 90, static_cast<char>(arg ^ 0x55))); ++i; break;
            case 5: screen.newLine(); break;
            case 6: for (int k = 0; k < 1 + arg % 30; ++k) screen.newLine(); ++i; break;
            case 7: screen.clear(); break;
            case 8: screen.writeItem(std::string(1 + arg % 100, static_cast<char>(arg))); ++i; break;
            case 9: screen.eraseBack(); break;
            case 10: painter.forget(); break;
            case 11:
                // A window too small for a while: its notice, then a whole paint.
                terminal.play(painter.tooSmallNotice(80, 25));
                painted = false;
                break;
        }
    }
    paint();
    (void)painted;
    return 0;
}
