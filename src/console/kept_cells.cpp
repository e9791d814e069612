#include "console/kept_cells.h"


namespace trudgemere {

bool KeptCells::keep(const Screen& screen, Start from) {
    kept_ = false;
    if (screen.cursorRow() != from.row || screen.cursorColumn() < from.column) return false;
    const auto length = static_cast<std::size_t>(screen.cursorColumn() - from.column);
    if (screen.transcript().size() != from.transcript + length) return false;
    const auto column = static_cast<std::size_t>(from.column - 1);
    screen_bytes::copyRow(characters_.data(),
                          reinterpret_cast<const unsigned char*>(screen.rowView(from.row).data()) + column, length);
    screen_bytes::copyRow(colours_.data(), screen.rowColourBytes(from.row) + column, length);
    length_ = length;
    endColour_ = screen.colour();
    kept_ = true;
    return true;
}

}  // namespace trudgemere
