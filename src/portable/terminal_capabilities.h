// What a terminal does beyond the VT100's own set, as far as the painter
// cares: each a sequence (or a behaviour) it uses only where the terminal's
// description lists it. Every terminal is taken to have the VT100's set:
// the absolute and relative cursor moves, CR, LF, backspace, erasing to the
// line's or the display's end, SGR, autowrap on and off, and RI (ESC M).
#pragma once

namespace trudgemere {

struct TerminalCapabilities {
    // bce: erasing and scrolling fill cells with the current background;
    // without it they fill with the terminal's own, so a black cell has to be
    // written as a space on black.
    bool backColourErase = false;
    // ech: ESC [ n X erases n cells from the cursor.
    bool eraseCharacters = false;
    // rep: ESC [ n b repeats the glyph just written n times.
    bool repeat = false;
    // hpa, vpa: ESC [ n G and ESC [ n d move to a column or a row.
    bool columnRowAddress = false;
    // csr: ESC [ t ; b r sets the scroll region, so that a line feed at its
    // bottom and RI at its top scroll it alone.
    bool scrollRegion = true;
    // indn, rin: ESC [ n S and ESC [ n T scroll the region up and down.
    bool scrollUpDown = false;
    // il, dl: ESC [ n L and ESC [ n M insert and delete lines in the region.
    bool insertDeleteLines = false;

    bool operator==(const TerminalCapabilities&) const = default;

    // The plain VT100: a terminal whose description is not to be found.
    static constexpr TerminalCapabilities vt100() { return {}; }
    // Everything: xterm, and xterm.js on the web page.
    static constexpr TerminalCapabilities all() {
        return {true, true, true, true, true, true, true};
    }
};

}  // namespace trudgemere
