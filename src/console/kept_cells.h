// The cells one piece of writing left on a row, kept so that the same writing
// later can copy them instead of being done again. The writing itself stays
// the only place its layout is made: what is kept is what it wrote.
#pragma once

#include <array>
#include <cstddef>

#include "model/screen.h"

namespace trudgemere {

class KeptCells {
  public:
    // The cells are left unset until kept: a game starts with dozens of
    // these (a constructor of its own, so that not even a value-initialised
    // one is zeroed first).
    KeptCells() {}

    // Where the cursor stood, and how long the transcript was, before the writing.
    struct Start {
        int row = 1;
        int column = 1;
        std::size_t transcript = 0;
    };
    static Start start(const Screen& screen) {
        return {screen.cursorRow(), screen.cursorColumn(), screen.transcript().size()};
    }

    // Keeps the cells written since `from` and the colour the screen has now,
    // provided all of them went on that row, short of column 80: the cursor is
    // on the row still and the transcript grew by exactly the cells it passed
    // (a line end, and with it a scroll or a wrap, would have added one).
    // Otherwise nothing is kept. Returns whether the cells were kept.
    bool keep(const Screen& screen, Start from);
    // Writes the kept cells at the cursor and leaves the screen in the colour
    // the writing left it in, provided they end short of column 80: they then
    // land as the writing's items did, since none of those moved to the next
    // row. Returns false, and writes nothing, when they would reach column 80
    // or nothing is kept.
    bool write(Screen& screen) const {
        if (!kept_ || !screen.endsShortOfRow(length_)) return false;
        screen.writeCells(&characters_[first_], &colours_[first_], length_);
        screen.setColour(endColour_);
        return true;
    }
    void forget() { kept_ = false; }

  private:
    // The whole row is kept, a copy of fixed size that needs no call; the
    // cells written are `length_` of them from `first_`.
    std::array<unsigned char, Screen::columns> characters_;
    std::array<unsigned char, Screen::columns> colours_;
    std::size_t first_ = 0;
    std::size_t length_ = 0;
    int endColour_ = 7;
    bool kept_ = false;
};

// Copies the cells `kept` holds when `same` (they were kept from writing made
// from everything `write` would make its text from now) and they end short of
// column 80; otherwise calls write(), the one writer of that text, and keeps
// the cells it wrote for next time.
template <typename Write>
void writeKept(Screen& screen, KeptCells& kept, bool same, Write&& write) {
    if (same && kept.write(screen)) return;
    const KeptCells::Start start = KeptCells::start(screen);
    write();
    kept.keep(screen, start);
}

}  // namespace trudgemere
