// How the PC's sixteen text colours reach a terminal: the exact palette in
// 24-bit colour, the nearest entries of the 256-colour palette, or the sixteen
// ANSI colours, whichever the terminal announces it can show; or none at all,
// where the player asks for plain text.
#pragma once

#include <string>

namespace trudgemere {

enum class ColourMode { none, ansi16, palette256, trueColour };

// The colours a terminal shows, from its COLORTERM, TERM and NO_COLOR (any may
// be null): NO_COLOR set to anything but the empty text gives no colours (the
// terminal's own, text and background); else "truecolor" or "24bit" in
// COLORTERM gives 24-bit colour, a TERM that names 256 colours
// ("xterm-256color", "tmux-256color") the 256-colour palette, anything else
// the sixteen ANSI colours.
// A terminal whose description says it shows fewer than eight colours
// (`describedColours` from 0 to 7: vt100, the plain "ansi" entries without
// colour) gets none either, unless COLORTERM announces 24-bit colour; -1 is a
// terminal whose description is not known, which keeps the sixteen.
ColourMode colourModeFor(const char* colorTerm, const char* term, const char* noColor = nullptr,
                         int describedColours = -1);

// False for a terminal that cannot move its cursor or colour text (TERM is
// "dumb", as in an editor's shell buffer): the game writes it the plain
// transcript it writes to a file.
bool drawsScreens(const char* term);

// The entry of the 256-colour palette nearest to PC colour `colour` (0..15),
// from the colour cube and the grey ramp (16..255), never the sixteen system
// entries that themes restyle: brown #AA5500 is 130.
int palette256Entry(int colour);

// The SGR sequence that sets PC colour `colour` (0..15) as the foreground;
// nothing without colours.
std::string foregroundSgr(ColourMode mode, int colour);

// The SGR sequence that resets the attributes to plain text on black: SGR 40,
// and the exact black too where the terminal has more than sixteen colours;
// without colours, the plain reset alone.
std::string plainOnBlackSgr(ColourMode mode);

// The SGR sequence that sets the background to black alone, the exact black
// where the terminal has more than sixteen colours; nothing without colours.
std::string blackBackgroundSgr(ColourMode mode);

}  // namespace trudgemere
