// The game plays on the terminal's alternate screen, so that the shell's own
// screen and its history keep nothing of the game's screens; at a normal end
// the closing screen is written once more onto the shell's screen, as lines.
#pragma once

#include <string>
#include <string_view>

#include "model/screen.h"
#include "portable/colour_mode.h"

namespace trudgemere {

// Saves the shell's cursor and switches to the alternate screen.
constexpr std::string_view enterAlternateScreen = "\x1b[?1049h";

// Scroll region, colours, autowrap and cursor back to normal, then back to the
// shell's screen with its cursor where it was. At most 63 bytes, so that the
// signal handlers can hold it.
constexpr std::string_view leaveAlternateScreen = "\x1b[r\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// The screen's rows from row 1 to its last row with text (or the cursor's row
// before it, whichever is lower down), each written whole on black in its
// colours, then a line end, colours reset; the cursor ends below them. For the
// shell's screen, where the closing screen stays after the program ends.
std::string screenAsLines(const Screen& screen, ColourMode mode);

}  // namespace trudgemere
