// The 80 x 25 text screen model: cells of one code page 437 byte and a colour,
// a cursor and the current colour. All the rules of writing, wrapping and
// scrolling live here, pure and synchronous; the terminal only paints it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace trudgemere {

struct Cell {
    unsigned char character = ' ';
    unsigned char colour = 7;
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;
    static constexpr int lastLineRow = 24;  // line output never goes below this row

    Screen();

    // Every cell blank, cursor to row 1, column 1; the current colour stays.
    void clear();
    void setColour(int colour);
    // Rows and columns count from 1; values out of range are brought into range.
    void moveCursor(int row, int column);
    // Writes one character at the cursor in the current colour and moves right;
    // after column 80 the cursor goes to column 1 of the next row at once.
    void writeCharacter(unsigned char character);
    // Writes each byte of the text as writeCharacter does, unmeasured.
    void writeText(std::string_view text) {
        // Nearly every text fits on the cursor's row, short of its end.
        if (text.size() < static_cast<std::size_t>(columns + 1 - cursorColumn_)) {
            writeOnRow(text);
            cursorColumn_ += static_cast<int>(text.size());
        } else {
            writeAcrossRows(text);
        }
    }
    // Cursor to column 1 of the next row, scrolling rows 2..24 up at row 24.
    void newLine();
    // Writes one item under the item rule: an item that would not end within
    // column 80 and is not itself longer than 80 starts on the next row.
    void writeItem(std::string_view text);
    // Blanks the cell before the cursor and moves the cursor onto it (the line
    // editor's Backspace). Does nothing at row 1, column 1.
    void eraseBack();

    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int colour() const { return colour_; }
    Cell cell(int row, int column) const;
    // The characters of a row as code page 437 bytes, 80 of them.
    std::string rowText(int row) const;
    // The colours of a row, one character '0'..'9','A'..'F' per cell (hex digit).
    std::string rowColours(int row) const;
    // How often the screen has scrolled since it was made; the terminal uses it
    // to scroll instead of repainting.
    std::uint64_t scrollCount() const { return scrolls_; }

    // The plain transcript of everything printed since the last take: the
    // characters written, "\n" at every new row, a new line before text placed
    // elsewhere by moveCursor. Code page 437 bytes.
    std::string takeTranscript();
    const std::string& transcript() const { return transcript_; }

private:
    // Writes text that fits on the cursor's row at the cursor; the cursor stays.
    void writeOnRow(std::string_view text);
    void writeAcrossRows(std::string_view text);
    void scrollUp();
    void blankSlot(int slot);
    void advanceRow();
    void endTranscriptLine();

    // The cells, [slot][column] from column 1: characters and colours apart,
    // so that a run of text is two block writes.
    std::array<std::array<unsigned char, columns + 1>, rows + 1> characters_{}, colours_{};
    std::array<unsigned char, rows + 1> slot_{};  // the slot that holds each row
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int colour_ = 7;
    std::uint64_t scrolls_ = 0;
    std::string transcript_;
    bool transcriptLineOpen_ = false;  // the transcript's last line has text
};

}  // namespace trudgemere
