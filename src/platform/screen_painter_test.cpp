#include "platform/screen_painter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "console/cp437.h"

namespace trudgemere {
namespace {

// Just enough of a terminal to replay what the painter sends: cursor moves,
// CR, LF, SGR colours, scroll regions, erase, autowrap and UTF-8 glyphs. Any
// other control byte or sequence is a failure, so no stray control character
// from the game's text can slip through.
class VirtualTerminal {
public:
    struct Cell {
        char32_t glyph = U'?';  // never painted
        int foreground = -1;    // SGR code (30..37, 90..97) or 1000 + 0xRRGGBB
        int background = -1;    // 40 for black, -1 for the terminal's default
    };

    explicit VirtualTerminal(int rows = 25, int columns = 80)
        : rows_(rows), columns_(columns), cells_(rows + 1, std::vector<Cell>(columns + 1)),
          bottom_(rows) {}

    void feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1B) {
                i = sequence(bytes, i);
            } else if (byte == '\r') {
                column_ = 1;
                ++i;
            } else if (byte == '\n') {
                lineFeed();
                ++i;
            } else if (byte < 0x20 || byte == 0x7F) {
                ADD_FAILURE() << "control byte " << int(byte) << " sent";
                ++i;
            } else {
                i = glyph(bytes, i);
            }
        }
    }

    const Cell& cell(int row, int column) const { return cells_[row][column]; }
    int row() const { return row_; }
    int column() const { return column_; }
    bool autowrap() const { return autowrap_; }

private:
    std::size_t sequence(std::string_view bytes, std::size_t i) {
        EXPECT_LT(i + 1, bytes.size());
        EXPECT_EQ(bytes[i + 1], '[') << "only CSI sequences are sent";
        std::size_t j = i + 2;
        bool isPrivate = false;
        if (j < bytes.size() && bytes[j] == '?') {
            isPrivate = true;
            ++j;
        }
        std::vector<int> numbers{0};
        bool given = false;
        while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
            if (bytes[j] == ';') numbers.push_back(0);
            else numbers.back() = numbers.back() * 10 + (bytes[j] - '0'), given = true;
            ++j;
        }
        if (j >= bytes.size()) {
            ADD_FAILURE() << "unfinished sequence";
            return j;
        }
        const char final = bytes[j];
        const auto number = [&](std::size_t k, int otherwise) {
            return k < numbers.size() && (given && numbers[k] != 0) ? numbers[k] : otherwise;
        };
        if (isPrivate) {
            if (final == 'l' && numbers[0] == 7) autowrap_ = false;
            else if (final == 'h' && numbers[0] == 7) autowrap_ = true;
            else if (numbers[0] != 25) ADD_FAILURE() << "private mode " << numbers[0];
        } else if (final == 'H') {
            row_ = std::clamp(number(0, 1), 1, rows_);
            column_ = std::clamp(number(1, 1), 1, columns_);
        } else if (final == 'G') {
            column_ = std::clamp(number(0, 1), 1, columns_);
        } else if (final == 'r') {
            top_ = number(0, 1);
            bottom_ = number(1, rows_);
            row_ = column_ = 1;
        } else if (final == 'J' && numbers[0] == 2) {
            for (int r = 1; r <= rows_; ++r) {
                for (int c = 1; c <= columns_; ++c) cells_[r][c] = {U' ', foreground_, background_};
            }
        } else if (final == 'm') {
            sgr(numbers);
        } else {
            ADD_FAILURE() << "unexpected sequence ending " << final;
        }
        return j + 1;
    }

    void sgr(const std::vector<int>& numbers) {
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const int n = numbers[k];
            if (n == 0) foreground_ = background_ = -1;
            else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) foreground_ = n;
            else if (n == 40) background_ = 40;
            else if ((n == 38 || n == 48) && k + 4 < numbers.size() && numbers[k + 1] == 2) {
                const int rgb = (numbers[k + 2] << 16) | (numbers[k + 3] << 8) | numbers[k + 4];
                if (n == 38) foreground_ = 1000 + rgb;
                else background_ = rgb == 0 ? 40 : -2;
                k += 4;
            } else {
                ADD_FAILURE() << "SGR " << n;
            }
        }
    }

    std::size_t glyph(std::string_view bytes, std::size_t i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) value = (value << 6) | (bytes[i + k] & 0x3F);
        EXPECT_FALSE(value >= 0x80 && value < 0xA0) << "C1 control sent";
        if (column_ > columns_) {
            // Only with autowrap on: the pending wrap happens now.
            column_ = 1;
            lineFeed();
        }
        cells_[row_][column_] = {value, foreground_, background_};
        if (column_ < columns_) ++column_;
        else if (autowrap_) column_ = columns_ + 1;
        return i + length;
    }

    void lineFeed() {
        if (row_ == bottom_) {
            for (int r = top_; r < bottom_; ++r) cells_[r] = cells_[r + 1];
            for (int c = 1; c <= columns_; ++c) cells_[bottom_][c] = {U' ', foreground_, background_};
        } else if (row_ < rows_) {
            ++row_;
        }
    }

    int rows_, columns_;
    std::vector<std::vector<Cell>> cells_;
    int row_ = 1, column_ = 1;
    int foreground_ = -1, background_ = -1;
    int top_ = 1, bottom_;
    bool autowrap_ = true;
};

int ansiOf(int colour) {
    static const int codes[8] = {30, 34, 32, 36, 31, 35, 33, 37};
    return codes[colour & 7] + (colour >= 8 ? 60 : 0);
}

// The terminal shows exactly the model: every glyph, the colour of every cell
// that is not blank, black behind every cell, the cursor at the model's.
void expectShows(const VirtualTerminal& terminal, const Screen& screen, bool trueColour = false) {
    static const int palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& want = screen.cell(row, column);
            const auto& shown = terminal.cell(row, column);
            const char32_t glyph = cp437Glyph(want.character);
            ASSERT_EQ(shown.glyph, glyph) << "row " << row << " column " << column;
            ASSERT_EQ(shown.background, 40) << "row " << row << " column " << column;
            if (glyph != U' ' && glyph != 0xA0) {
                ASSERT_EQ(shown.foreground, trueColour ? 1000 + palette[want.colour] : ansiOf(want.colour))
                    << "row " << row << " column " << column;
            }
        }
    }
    EXPECT_EQ(terminal.row(), screen.cursorRow());
    EXPECT_EQ(terminal.column(), screen.cursorColumn());
    EXPECT_FALSE(terminal.autowrap());
}

TEST(ScreenPainter, RandomScreensArePaintedExactly) {
    for (const bool trueColour : {false, true}) {
        std::mt19937 random(trueColour ? 5 : 3);
        Screen screen;
        ScreenPainter painter(trueColour);
        VirtualTerminal terminal;
        for (int step = 0; step < 3000; ++step) {
            switch (random() % 10) {
                case 0: screen.setColour(static_cast<int>(random() % 16)); break;
                case 1: screen.newLine(); break;
                case 2: screen.moveCursor(1 + static_cast<int>(random() % 24), 1 + static_cast<int>(random() % 80)); break;
                case 3: if (random() % 20 == 0) screen.clear(); break;
                case 4: screen.eraseBack(); break;
                case 5: {
                    std::string bytes;  // any byte at all, control bytes included
                    for (unsigned n = random() % 12; n > 0; --n) bytes += static_cast<char>(random() % 256);
                    screen.writeText(bytes);
                    break;
                }
                default: screen.writeItem(std::string(random() % 50, static_cast<char>('a' + random() % 26)));
            }
            if (random() % 3 == 0) {
                terminal.feed(painter.paint(screen));
                expectShows(terminal, screen, trueColour);
                if (::testing::Test::HasFatalFailure()) return;
            }
            if (random() % 500 == 0) painter.forget();  // as after a resume
        }
    }
}

// The cells of a status screen: text in several colours over the first rows.
void fillRows(Screen& screen, int rows) {
    screen.clear();
    for (int row = 1; row < rows; ++row) {
        screen.setColour(row % 15 + 1);
        screen.writeText("Person " + std::to_string(row) + " the Junior Clerk, 12 years, ");
        screen.setColour(7);
        screen.writeText("\x9C" "12,000");
        screen.newLine();
    }
}

TEST(ScreenPainter, SendsOnlyWhatChangedAndScrollsTheTerminal) {
    Screen screen;
    ScreenPainter painter;
    VirtualTerminal terminal(30, 100);  // a larger window: the screen sits top left

    fillRows(screen, 10);
    terminal.feed(painter.paint(screen));
    screen.setColour(15);
    screen.writeText("Info -> That is the end of the year.");
    screen.newLine();
    const std::string newLine = painter.paint(screen);
    terminal.feed(newLine);
    expectShows(terminal, screen);

    fillRows(screen, 25);
    terminal.feed(painter.paint(screen));
    ASSERT_EQ(screen.cursorRow(), 24);
    const auto scrollsBefore = screen.scrollCount();
    screen.setColour(15);
    screen.writeText("Info -> That is the end of the year.");
    screen.newLine();
    ASSERT_EQ(screen.scrollCount(), scrollsBefore + 1);
    const std::string scrolled = painter.paint(screen);
    terminal.feed(scrolled);
    expectShows(terminal, screen);
    EXPECT_NE(scrolled.find("\x1b[1;24r"), std::string::npos) << "sent as a terminal scroll";

    EXPECT_EQ(painter.paint(screen), "");  // nothing changed, nothing sent

    painter.forget();
    const std::string full = painter.paint(screen);
    terminal.feed(full);
    expectShows(terminal, screen);

    std::printf("[ figures  ] paint bytes: one new line %zu, a line that scrolls %zu, full repaint %zu\n",
                newLine.size(), scrolled.size(), full.size());
    EXPECT_LT(newLine.size() * 10, full.size());
    EXPECT_LT(scrolled.size() * 5, full.size());
}

TEST(ScreenPainter, ColoursChangeOnlyWhenTheyMust) {
    Screen screen;
    ScreenPainter painter;
    painter.paint(screen);
    screen.setColour(14);
    screen.writeText(std::string(40, '='));
    screen.setColour(3);
    screen.writeText("   ");  // blanks need no colour of their own
    screen.setColour(14);
    screen.writeText("==");
    const std::string bytes = painter.paint(screen);
    EXPECT_EQ(bytes, "\x1b[93m" + std::string(40, '=') + "   ==");  // the cursor was at 1,1
}

TEST(ScreenPainter, ATooSmallWindowGetsANoticeThenAFullPaint) {
    Screen screen;
    screen.writeText("Hello");
    ScreenPainter painter;
    VirtualTerminal small(20, 60);
    small.feed(painter.tooSmallNotice(60, 20));
    EXPECT_EQ(small.cell(1, 1).glyph, U'T');
    EXPECT_EQ(small.cell(3, 13).glyph, U'6');  // "this one is 60 x 20."

    VirtualTerminal large(25, 80);
    large.feed(painter.paint(screen));
    expectShows(large, screen);

    // The farewell puts the cursor under the screen, or on its last row when
    // the window has no row below it, with autowrap back on.
    VirtualTerminal tall(30, 80);
    tall.feed(painter.paint(screen) + ScreenPainter::farewell(30));
    EXPECT_EQ(tall.row(), 26);
    EXPECT_TRUE(tall.autowrap());
    large.feed(ScreenPainter::farewell(25));
    EXPECT_EQ(large.row(), 25);
    EXPECT_EQ(large.cell(1, 1).glyph, U'H');  // nothing scrolled away
}

}  // namespace
}  // namespace trudgemere
