/*
 * Turns writes at a cursor into changes to a grid of cells and, alongside, into a running
 * plain-text transcript. Rows are looked up through slot_, so a scroll reorders slot numbers and
 * leaves the cells where they are. Text that ends short of the last column goes straight to
 * writeOnRow; longer text is cut into row-sized pieces by writeAcrossRows, with advanceRow ending
 * each full row. The block writes check no bounds: they rely on the cursor being inside the grid
 * between calls.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace trudgemere {

namespace {
const char hexDigits[] = "0123456789ABCDEF";

// Copies or fills `count` bytes. Most runs are a word or two long: fixed-size
// (overlapping) moves that the compiler inlines beat a call for those.
void copyBytes(unsigned char* to, const char* from, std::size_t count) {
    if (count > 16) {
        std::memcpy(to, from, count);
    } else if (count >= 8) {
        // Both words are read before either is stored. For 11 bytes the head covers 0 to 7 and the
        // tail 3 to 10, so the overlap is written twice with the same bytes.
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + count - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + count - 8, &tail, 8);
    } else if (count >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + count - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + count - 4, &tail, 4);
    } else if (count > 0) {
        // First, middle and last reach every byte of a run of 1 to 3: for 2 the indexes are 0, 1,
        // 1.
        to[0] = static_cast<unsigned char>(from[0]);
        to[count / 2] = static_cast<unsigned char>(from[count / 2]);
        to[count - 1] = static_cast<unsigned char>(from[count - 1]);
    }
}

void fillBytes(unsigned char* to, unsigned char value, std::size_t count) {
    // The multiplication repeats the byte in all eight places: 7 gives 0x0707070707070707.
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    if (count > 16) {
        std::memset(to, value, count);
    } else if (count >= 8) {
        std::memcpy(to, &pattern, 8);
        std::memcpy(to + count - 8, &pattern, 8);
    } else if (count >= 4) {
        std::memcpy(to, &pattern, 4);
        std::memcpy(to + count - 4, &pattern, 4);
    } else if (count > 0) {
        to[0] = to[count / 2] = to[count - 1] = value;
    }
}

}  // namespace

Screen::Screen() {
    for (int row = 0; row <= rows; ++row) slot_[row] = static_cast<unsigned char>(row);
    clear();
}

void Screen::blankSlot(int slot) {
    characters_[slot].fill(Cell{}.character);
    colours_[slot].fill(Cell{}.colour);
}

void Screen::clear() {
    // Blanking every slot makes their current order irrelevant, so slot_ is not reset.
    for (int slot = 0; slot <= rows; ++slot) blankSlot(slot);
    cursorRow_ = 1;
    cursorColumn_ = 1;
    endTranscriptLine();
}

// Keeps 0 to 15, so 16 becomes 0.
void Screen::setColour(int colour) { colour_ = colour & 15; }

void Screen::moveCursor(int row, int column) {
    row = std::clamp(row, 1, rows);
    column = std::clamp(column, 1, columns);
    // A move to the same place leaves the transcript line open, and text written next continues
    // it.
    if (row == cursorRow_ && column == cursorColumn_) return;
    cursorRow_ = row;
    cursorColumn_ = column;
    endTranscriptLine();
}

void Screen::writeCharacter(unsigned char character) {
    writeText(std::string_view(reinterpret_cast<const char*>(&character), 1));
}

void Screen::writeOnRow(std::string_view text) {
    const int slot = slot_[cursorRow_];
    copyBytes(&characters_[slot][cursorColumn_], text.data(), text.size());
    fillBytes(&colours_[slot][cursorColumn_], static_cast<unsigned char>(colour_), text.size());
    transcript_.append(text.data(), text.size());
    // Empty text must not open a line, or a later move would add a line end after nothing.
    transcriptLineOpen_ = transcriptLineOpen_ || !text.empty();
}

void Screen::writeAcrossRows(std::string_view text) {
    while (!text.empty()) {
        // As much as the cursor's row holds, at once.
        const std::size_t room = static_cast<std::size_t>(columns - cursorColumn_ + 1);
        // From column 75 there is room for 6, so 10 characters split into 6 and 4 and the cursor
        // ends at column 5. The room is at least 1, so each pass shortens the text.
        const std::string_view piece = text.substr(0, room);
        writeOnRow(piece);
        cursorColumn_ += static_cast<int>(piece.size());
        text.remove_prefix(piece.size());
        if (cursorColumn_ > columns) advanceRow();
    }
}

void Screen::newLine() { advanceRow(); }

void Screen::writeItem(std::string_view text) {
    const int length = static_cast<int>(text.size());
    // At column 75 an item of 6 ends on column 80 and stays; one of 7 moves down.
    if (length <= columns && cursorColumn_ + length - 1 > columns) newLine();
    writeText(text);
}

void Screen::eraseBack() {
    if (cursorColumn_ > 1) {
        --cursorColumn_;
    } else if (cursorRow_ > 1) {
        --cursorRow_;
        cursorColumn_ = columns;
    } else {
        return;
    }
    characters_[slot_[cursorRow_]][cursorColumn_] = ' ';
    colours_[slot_[cursorRow_]][cursorColumn_] = static_cast<unsigned char>(colour_);
    if (transcriptLineOpen_ && !transcript_.empty()) transcript_.pop_back();
}

Cell Screen::cell(int row, int column) const {
    const int slot = slot_[std::clamp(row, 1, rows)];
    column = std::clamp(column, 1, columns);
    return {characters_[slot][column], colours_[slot][column]};
}

std::string Screen::rowText(int row) const {
    const auto& characters = characters_[slot_[std::clamp(row, 1, rows)]];
    // Column 0 of the arrays is unused padding, so the text starts at index 1.
    return std::string(reinterpret_cast<const char*>(&characters[1]), columns);
}

std::string Screen::rowColours(int row) const {
    const auto& colours = colours_[slot_[std::clamp(row, 1, rows)]];
    std::string text(columns, ' ');
    for (int column = 0; column < columns; ++column) text[column] = hexDigits[colours[column + 1] & 15];
    return text;
}

std::string Screen::takeTranscript() {
    std::string taken;
    // The open-line flag survives the take, so a cursor move after it can begin the next
    // transcript with a line end.
    taken.swap(transcript_);
    return taken;
}

void Screen::endTranscriptLine() {
    if (transcriptLineOpen_) transcript_ += '\n';
    transcriptLineOpen_ = false;
}

void Screen::advanceRow() {
    transcript_ += '\n';
    transcriptLineOpen_ = false;
    cursorColumn_ = 1;
    if (cursorRow_ >= lastLineRow) {
        // Row 25 is outside line output: a cursor placed there stays there.
        if (cursorRow_ == lastLineRow) scrollUp();
        return;
    }
    ++cursorRow_;
}

void Screen::scrollUp() {
    // Rows 1..24 take turns in the slots: the top one's slot comes round as
    // the new, blank row 24 and no cell moves.
    const unsigned char top = slot_[1];
    // Slots 1, 2, ..., 24 become 2, ..., 24, 1. Row 25 keeps its slot and so its contents.
    std::copy(&slot_[2], &slot_[lastLineRow + 1], &slot_[1]);
    slot_[lastLineRow] = top;
    blankSlot(top);
    ++scrolls_;
}

}  // namespace trudgemere
