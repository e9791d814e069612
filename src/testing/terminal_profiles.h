// The terminals the painter is tested against, each with the capabilities its
// terminfo entry lists (the reader of the entries is held to these where the
// machine has them) and the colours the game picks for its TERM.
#pragma once

#include <ostream>

#include "portable/colour_mode.h"
#include "portable/terminal_capabilities.h"

namespace trudgemere::testing {

struct TerminalProfile {
    const char* term;
    TerminalCapabilities capabilities;
    ColourMode colours;
};

// For a test's messages: the profile's name.
inline void PrintTo(const TerminalProfile& profile, std::ostream* out) {
    *out << profile.term;
}

// Fields: back colour erase, erase characters, repeat, column and row
// address, scroll region, scroll up and down, insert and delete lines.
inline constexpr TerminalProfile terminalProfiles[] = {
    {"xterm-256color", {true, true, true, true, true, true, true}, ColourMode::palette256},
    // GNU screen: no repeat (it drops the sequence) and no back colour erase.
    {"screen", {false, false, false, true, true, true, true}, ColourMode::ansi16},
    // tmux does more than its entry says; the entry is what the game goes by.
    {"tmux-256color", {false, false, false, true, true, true, true}, ColourMode::palette256},
    // The Linux console: no scrolling by ESC [ n S / T, no repeat.
    {"linux", {true, true, false, true, true, false, true}, ColourMode::ansi16},
    {"vt100", TerminalCapabilities::vt100(), ColourMode::ansi16},
    {"rxvt-unicode-256color", {true, true, false, true, true, true, true}, ColourMode::palette256},
    // The generic ANSI entry: no scroll region, so nothing is scrolled or
    // shifted, only painted again; no back colour erase.
    {"ansi", {false, true, true, true, false, true, true}, ColourMode::ansi16},
};

}  // namespace trudgemere::testing
