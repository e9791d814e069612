/*
 * Copies the row a piece of writing went on, characters and colours, for KeptCells::write to
 * repeat.
 */
#include "console/kept_cells.h"

#include <cstring>

namespace trudgemere {

bool KeptCells::keep(const Screen& screen, Start from) {
    kept_ = false;
    // A cursor left of the start would make the unsigned length below wrap to a huge value.
    if (screen.cursorRow() != from.row || screen.cursorColumn() < from.column) return false;
    const auto length = static_cast<std::size_t>(screen.cursorColumn() - from.column);
    if (screen.transcript().size() != from.transcript + length) return false;
    std::memcpy(characters_.data(), screen.rowView(from.row).data(), Screen::columns);
    std::memcpy(colours_.data(), screen.rowColourBytes(from.row), Screen::columns);
    first_ = static_cast<std::size_t>(from.column - 1);
    length_ = length;
    endColour_ = screen.colour();
    kept_ = true;
    return true;
}

}  // namespace trudgemere
