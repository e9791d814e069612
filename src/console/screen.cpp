#include "console/screen.h"

#include <algorithm>

namespace trudgemere {

namespace {
const char hexDigits[] = "0123456789ABCDEF";
}

Screen::Screen() { clear(); }

void Screen::clear() {
    for (auto& row : cells_) row.fill(Cell{});
    cursorRow_ = 1;
    cursorColumn_ = 1;
    endTranscriptLine();
}

void Screen::setColour(int colour) { colour_ = colour & 15; }

void Screen::moveCursor(int row, int column) {
    row = std::clamp(row, 1, rows);
    column = std::clamp(column, 1, columns);
    if (row == cursorRow_ && column == cursorColumn_) return;
    cursorRow_ = row;
    cursorColumn_ = column;
    endTranscriptLine();
}

void Screen::writeCharacter(unsigned char character) {
    cells_[cursorRow_][cursorColumn_] = Cell{character, static_cast<unsigned char>(colour_)};
    transcript_ += static_cast<char>(character);
    transcriptLineOpen_ = true;
    if (++cursorColumn_ > columns) advanceRow();
}

void Screen::writeText(std::string_view text) {
    for (char c : text) writeCharacter(static_cast<unsigned char>(c));
}

void Screen::newLine() { advanceRow(); }

void Screen::writeItem(std::string_view text) {
    const int length = static_cast<int>(text.size());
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
    cells_[cursorRow_][cursorColumn_] = Cell{' ', static_cast<unsigned char>(colour_)};
    if (transcriptLineOpen_ && !transcript_.empty()) transcript_.pop_back();
}

const Cell& Screen::cell(int row, int column) const {
    return cells_[std::clamp(row, 1, rows)][std::clamp(column, 1, columns)];
}

std::string Screen::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns; ++column) {
        text += static_cast<char>(cell(row, column).character);
    }
    return text;
}

std::string Screen::rowColours(int row) const {
    std::string text;
    for (int column = 1; column <= columns; ++column) {
        text += hexDigits[cell(row, column).colour & 15];
    }
    return text;
}

std::string Screen::takeTranscript() {
    std::string taken;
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
    for (int row = 1; row < lastLineRow; ++row) cells_[row] = cells_[row + 1];
    cells_[lastLineRow].fill(Cell{});
    ++scrolls_;
}

}  // namespace trudgemere
