#include "model/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace trudgemere {

namespace {
const char hexDigits[] = "0123456789ABCDEF";
}  // namespace

Screen::Screen() {
    for (int row = 0; row <= rows; ++row) slot_[row] = static_cast<unsigned char>(row);
    clear();
}

void Screen::clear() {
    for (int slot = 0; slot <= rows; ++slot) blankSlot(slot);
    cursorRow_ = 1;
    cursorColumn_ = 1;
    endTranscriptLine();
}

void Screen::moveCursor(int row, int column) {
    row = std::clamp(row, 1, rows);
    column = std::clamp(column, 1, columns);
    if (row == cursorRow_ && column == cursorColumn_) return;
    cursorRow_ = row;
    cursorColumn_ = column;
    endTranscriptLine();
}

void Screen::writeAcrossRows(const char* text, const unsigned char* colours, std::size_t count) {
    while (count > 0) {
        // As much as the cursor's row holds, at once.
        const std::size_t piece =
            std::min(count, static_cast<std::size_t>(columns - cursorColumn_ + 1));
        const int slot = slot_[cursorRow_];
        screen_bytes::copy(&characters_[slot][cursorColumn_], text, piece);
        if (colours != nullptr) {
            std::memcpy(&colours_[slot][cursorColumn_], colours, piece);
            colours += piece;
        } else {
            screen_bytes::fill(&colours_[slot][cursorColumn_], static_cast<unsigned char>(colour_),
                               piece);
        }
        appendTranscript(std::string_view(text, piece));
        transcriptLineOpen_ = true;
        cursorColumn_ += static_cast<int>(piece);
        text += piece;
        count -= piece;
        if (cursorColumn_ > columns) newLine();
    }
}

void Screen::writeLongItem(std::string_view text) {
    const int length = static_cast<int>(text.size());
    if (length <= columns && cursorColumn_ + length - 1 > columns) newLine();
    writeText(text);
}

void Screen::writeEachItem(std::initializer_list<std::string_view> texts) {
    for (const std::string_view text : texts) writeItem(text);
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
    if (transcriptLineOpen_ && textLength_ > 0) --textLength_;
}

Cell Screen::cell(int row, int column) const {
    const int slot = slot_[std::clamp(row, 1, rows)];
    column = std::clamp(column, 1, columns);
    return {characters_[slot][column], colours_[slot][column]};
}

std::string Screen::rowColours(int row) const {
    const auto& colours = colours_[slot_[std::clamp(row, 1, rows)]];
    std::string text(columns, ' ');
    for (int column = 0; column < columns; ++column)
        text[column] = hexDigits[colours[column + 1] & 15];
    return text;
}

std::string Screen::takeTranscript() {
    std::string taken(transcript());
    dropTranscript();
    return taken;
}

void Screen::makeTranscriptRoom(std::size_t count) {
    text_.grow(std::max(2 * text_.size(), textLength_ + count), textLength_);
}

void Screen::endTranscriptLine() {
    if (transcriptLineOpen_) appendTranscript("\n");
    transcriptLineOpen_ = false;
}

void Screen::scrollUp() {
    // Rows 1..24 take turns in slots 1..24 as a ring: the top one's slot comes
    // round as the new, blank row 24 and no cell moves. The row-to-slot table
    // is copied whole from a constant one rather than shifted in place: a
    // shift loads bytes that the last scroll has only just stored, in pieces
    // other than those it stored them in, and the processor then waits for
    // the stores to finish before it can load.
    static constexpr auto rings = [] {
        std::array<unsigned char, 2 * lastLineRow> ring{};
        for (int i = 0; i < 2 * lastLineRow; ++i)
            ring[i] = static_cast<unsigned char>(1 + i % lastLineRow);
        return ring;
    }();
    turn_ = turn_ == lastLineRow - 1 ? 0 : turn_ + 1;
    std::memcpy(&slot_[1], &rings[static_cast<std::size_t>(turn_)], lastLineRow);
    blankSlot(slot_[lastLineRow]);
    ++scrolls_;
}

}  // namespace trudgemere
