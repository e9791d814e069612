// The 80 x 25 text screen model: cells of one code page 437 byte and a colour,
// a cursor and the current colour. All the rules of writing, wrapping and
// scrolling live here, pure and synchronous; the terminal only paints it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace trudgemere {

namespace screen_bytes {

// Copies or fills `count` bytes. Most runs are a word or two long: fixed-size
// (overlapping) moves that the compiler inlines beat a call for those.
inline void copy(unsigned char* to, const char* from, std::size_t count) {
    if (count > 16) {
        std::memcpy(to, from, count);
    } else if (count >= 8) {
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
        to[0] = static_cast<unsigned char>(from[0]);
        to[count / 2] = static_cast<unsigned char>(from[count / 2]);
        to[count - 1] = static_cast<unsigned char>(from[count - 1]);
    }
}

// copy for runs that are mostly 17 to 32 bytes long (a status row): two
// overlapping 16-byte moves for those.
inline void copyRow(unsigned char* to, const unsigned char* from, std::size_t count) {
    if (count >= 16 && count <= 32) {
        std::uint64_t words[4];
        std::memcpy(words, from, 16);
        std::memcpy(words + 2, from + count - 16, 16);
        std::memcpy(to, words, 16);
        std::memcpy(to + count - 16, words + 2, 16);
    } else {
        copy(to, reinterpret_cast<const char*>(from), count);
    }
}

inline void fill(unsigned char* to, unsigned char value, std::size_t count) {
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

// True when the first and the last sizeof(Word) of `count` bytes (at least
// that many) are the same at `a` and `b`: all of them, for count up to twice that.
template <typename Word>
bool sameEnds(const unsigned char* a, const char* b, std::size_t count) {
    Word headA, tailA, headB, tailB;
    std::memcpy(&headA, a, sizeof(Word));
    std::memcpy(&tailA, a + count - sizeof(Word), sizeof(Word));
    std::memcpy(&headB, b, sizeof(Word));
    std::memcpy(&tailB, b + count - sizeof(Word), sizeof(Word));
    return ((headA ^ headB) | (tailA ^ tailB)) == 0;
}

// True when the `count` bytes at `a` and `b` are the same, compared by the
// same fixed-size (overlapping) loads as copy moves them.
inline bool same(const unsigned char* a, const char* b, std::size_t count) {
    if (count > 16) return std::memcmp(a, b, count) == 0;
    if (count >= 8) return sameEnds<std::uint64_t>(a, b, count);
    if (count >= 4) return sameEnds<std::uint32_t>(a, b, count);
    if (count == 0) return true;
    return a[0] == static_cast<unsigned char>(b[0]) &&
           a[count / 2] == static_cast<unsigned char>(b[count / 2]) &&
           a[count - 1] == static_cast<unsigned char>(b[count - 1]);
}

}  // namespace screen_bytes

// The screen colour 0..15 that a colour of the rules selects.
inline int screenColour(float colour) {
    return static_cast<int>(colour) & 15;
}

// Room for text that is always written before it is read: made without
// setting its bytes first, and copied whole.
class TextRoom {
  public:
    explicit TextRoom(std::size_t size) : bytes_(new unsigned char[size]), size_(size) {}
    TextRoom(const TextRoom& other) : TextRoom(other.size_) {
        std::memcpy(bytes_.get(), other.bytes_.get(), size_);
    }
    TextRoom& operator=(const TextRoom& other) {
        if (this != &other) *this = TextRoom(other);
        return *this;
    }
    TextRoom(TextRoom&&) noexcept = default;
    TextRoom& operator=(TextRoom&&) noexcept = default;

    unsigned char* data() { return bytes_.get(); }
    const unsigned char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    unsigned char& operator[](std::size_t at) { return bytes_[at]; }
    // Larger room that starts with the first `kept` bytes of this one.
    void grow(std::size_t size, std::size_t kept) {
        TextRoom larger(size);
        std::memcpy(larger.data(), data(), kept);
        *this = std::move(larger);
    }

  private:
    std::unique_ptr<unsigned char[]> bytes_;
    std::size_t size_;
};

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
    // The transcript's room when the screen is made; doubled whenever it runs out.
    static constexpr std::size_t initialTextRoom = 128 * 1024;

    Screen();
    Screen(const Screen&) = default;
    Screen& operator=(const Screen&) = default;

    // Every cell blank, cursor to row 1, column 1; the current colour stays.
    void clear();
    void setColour(int colour) { colour_ = colour & 15; }
    // Rows and columns count from 1; values out of range are brought into range.
    void moveCursor(int row, int column);
    // Writes one item under the item rule: an item that would not end within
    // column 80 and is not itself longer than 80 starts on the next row.
    // This is the one place the rule is kept; every rule's text goes through it.
    void writeItem(std::string_view text) {
        // Nearly every item fits on the cursor's row, short of its end: that
        // one test is all the rule needs then, and the rest is out of line.
        if (endsShortOfRow(text.size())) {
            writeOnRow(text);
        } else {
            writeLongItem(text);
        }
    }
    // Writes each text as writeItem would, in turn (printTogether's texts of
    // one colour). Where together they end short of column 80 each of them
    // would land on this row, right after the last: the pieces then go
    // straight to their cells, and the colours and the transcript are written
    // once for all of them. Inline, so that literal texts are copied at their
    // known lengths. That is some 3.1 million instructions fewer on 20
    // six-player games (a tenth of them) than writeItem for each; the test
    // PrintTogether.LandsAsItsItemsPrintedInTurnWould holds the two to the same.
    [[gnu::always_inline]] void writeItems(std::initializer_list<std::string_view> texts) {
        std::size_t total = 0;
        for (const std::string_view text : texts) total += text.size();
        if (!endsShortOfRow(total)) return writeEachItem(texts);
        if (textLength_ + total > text_.size()) makeTranscriptRoom(total);
        const int slot = slot_[cursorRow_];
        unsigned char* const start = &characters_[slot][cursorColumn_];
        unsigned char* cells = start;
        for (const std::string_view text : texts) {
            screen_bytes::copy(cells, text.data(), text.size());
            cells += text.size();
        }
        screen_bytes::copy(text_.data() + textLength_, reinterpret_cast<const char*>(start), total);
        screen_bytes::fill(&colours_[slot][cursorColumn_], static_cast<unsigned char>(colour_),
                           total);
        textLength_ += total;
        transcriptLineOpen_ = transcriptLineOpen_ || total > 0;
        cursorColumn_ += static_cast<int>(total);
    }
    // Writes the text at the cursor in the current colour, unmeasured: after
    // column 80 the cursor goes to column 1 of the next row at once (the line
    // editor's prompt and echo, blanks).
    void writeText(std::string_view text) {
        // Nearly every text fits on the cursor's row, short of its end.
        if (endsShortOfRow(text.size())) {
            writeOnRow(text);
        } else {
            writeAcrossRows(text.data(), nullptr, text.size());
        }
    }
    // Writes `count` characters at the cursor as writeText would, each in its
    // own colour; the current colour stays. For cells kept from an earlier
    // writing: where they end short of column 80 they land exactly as the
    // items they were first written as.
    void writeCells(const unsigned char* characters, const unsigned char* colours,
                    std::size_t count) {
        if (endsShortOfRow(count)) {
            const int slot = slot_[cursorRow_];
            screen_bytes::copyRow(&characters_[slot][cursorColumn_], characters, count);
            screen_bytes::copyRow(&colours_[slot][cursorColumn_], colours, count);
            if (textLength_ + count > text_.size()) makeTranscriptRoom(count);
            screen_bytes::copyRow(text_.data() + textLength_, characters, count);
            textLength_ += count;
            transcriptLineOpen_ = transcriptLineOpen_ || count > 0;
            cursorColumn_ += static_cast<int>(count);
        } else {
            writeAcrossRows(reinterpret_cast<const char*>(characters), colours, count);
        }
    }
    // True when `count` characters written at the cursor end short of column
    // 80: items, texts and cells alike then land on the cursor's row, one
    // after another, and the cursor stays on it.
    bool endsShortOfRow(std::size_t count) const {
        return count < static_cast<std::size_t>(columns + 1 - cursorColumn_);
    }
    // Cursor to column 1 of the next row, scrolling rows 2..24 up at row 24.
    void newLine() {
        // Some ten thousand line ends a six-player game: a byte into the
        // transcript's room and a row down are all most of them take.
        if (textLength_ < text_.size()) {
            text_[textLength_++] = '\n';
        } else {
            appendTranscript("\n");
        }
        transcriptLineOpen_ = false;
        cursorColumn_ = 1;
        if (cursorRow_ < lastLineRow) {
            ++cursorRow_;
        } else if (cursorRow_ == lastLineRow) {
            scrollUp();
        }
        // Row 25 is outside line output: a cursor placed there stays there.
    }
    // Blanks the cell before the cursor and moves the cursor onto it (the line
    // editor's Backspace). Does nothing at row 1, column 1.
    void eraseBack();

    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int colour() const { return colour_; }
    Cell cell(int row, int column) const;
    // The characters of a row as code page 437 bytes, 80 of them.
    std::string rowText(int row) const { return std::string(rowView(row)); }
    // The same characters, valid until the screen changes.
    std::string_view rowView(int row) const {
        const auto& characters = characters_[slot_[std::clamp(row, 1, rows)]];
        return std::string_view(reinterpret_cast<const char*>(&characters[1]), columns);
    }
    // The colours of the same cells, 0..15, valid until the screen changes.
    const unsigned char* rowColourBytes(int row) const {
        return &colours_[slot_[std::clamp(row, 1, rows)]][1];
    }
    // The colours of a row, one character '0'..'9','A'..'F' per cell (hex digit).
    std::string rowColours(int row) const;
    // How often the screen has scrolled since it was made; the terminal uses it
    // to scroll instead of repainting.
    std::uint64_t scrollCount() const { return scrolls_; }

    // The plain transcript of everything printed since the last take: the
    // characters written, "\n" at every new row, a new line before text placed
    // elsewhere by moveCursor. Code page 437 bytes. takeTranscript hands it
    // over and starts anew; transcript() views it in place, valid until the
    // screen is next written to.
    std::string takeTranscript();
    // Lets the transcript go and starts anew, with no copy made of it.
    void dropTranscript() { textLength_ = 0; }
    std::string_view transcript() const {
        return std::string_view(reinterpret_cast<const char*>(text_.data()), textLength_);
    }

  private:
    // Writes text that ends short of column 80 at the cursor, in the current
    // colour, and moves the cursor past it.
    void writeOnRow(std::string_view text) {
        const int slot = slot_[cursorRow_];
        screen_bytes::copy(&characters_[slot][cursorColumn_], text.data(), text.size());
        screen_bytes::fill(&colours_[slot][cursorColumn_], static_cast<unsigned char>(colour_),
                           text.size());
        appendTranscript(text);
        transcriptLineOpen_ = transcriptLineOpen_ || !text.empty();
        cursorColumn_ += static_cast<int>(text.size());
    }
    // writeText, or writeCells where `colours` is given, for text that
    // reaches column 80: as much as each row holds, then the next row.
    void writeAcrossRows(const char* text, const unsigned char* colours, std::size_t count);
    void writeEachItem(std::initializer_list<std::string_view> texts);
    // writeItem for an item that reaches column 80 or beyond.
    void writeLongItem(std::string_view text);
    // Text goes straight into the transcript's room, made larger (rarely: the
    // first room holds a whole six-player game's) when it runs out.
    void appendTranscript(std::string_view text) {
        if (textLength_ + text.size() > text_.size()) makeTranscriptRoom(text.size());
        screen_bytes::copy(text_.data() + textLength_, text.data(), text.size());
        textLength_ += text.size();
    }
    void makeTranscriptRoom(std::size_t count);
    void scrollUp();
    void blankSlot(int slot) {
        characters_[slot].fill(Cell{}.character);
        colours_[slot].fill(Cell{}.colour);
    }
    void endTranscriptLine();

    // The cells, [slot][column] from column 1: characters and colours apart,
    // so that a run of text is two block writes. A row has room for 96 cells
    // (columns 1..80 and 15 never shown) and the rows start on a cache line:
    // every row then starts on a 32-byte boundary, blanking one is six aligned
    // stores, and fewer of the writes into rows straddle two cache lines. On
    // the engine benchmark that is some 3 % faster than rows of 81 cells.
    static constexpr std::size_t rowRoom = 96;
    alignas(64) std::array<std::array<unsigned char, rowRoom>, rows + 1> characters_{};
    alignas(64) std::array<std::array<unsigned char, rowRoom>, rows + 1> colours_{};
    std::array<unsigned char, rows + 1> slot_{};  // the slot that holds each row
    int turn_ = 0;  // scrolls so far, modulo 24: where rows 1..24 stand in their ring
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int colour_ = 7;
    std::uint64_t scrolls_ = 0;
    // The transcript is the first textLength_ bytes of text_; the rest of
    // text_ is room to write into without a test of capacity at each byte.
    // A six-player game prints some 100 KB, and the room is made that large
    // at once: made larger by doubling from a few KB, zeroed and copied at
    // each step, it cost a game some 240,000 instructions (17 % of the
    // engine benchmark's) and 3 % of its wall time.
    TextRoom text_{initialTextRoom};
    std::size_t textLength_ = 0;
    bool transcriptLineOpen_ = false;  // the transcript's last line has text
};

}  // namespace trudgemere
