// What the terminal named by TERM can do, from its terminfo entry (read
// through the system's terminfo library, from $TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS and the system's folders, as every curses program does).
#pragma once

#include "portable/terminal_capabilities.h"

namespace trudgemere {

// The capabilities the entry for `term` lists. A capability counts only when
// the entry's sequence is the very one the painter sends (ESC [ n X for ech,
// and so on), padding aside. A missing or empty `term`, or one that names no
// entry, gives the plain VT100's set.
TerminalCapabilities terminfoCapabilities(const char* term);

// How many colours the entry for `term` says the terminal shows (its `colors`):
// 0 for an entry without colours (vt100), -1 when there is no such entry or
// the entry does not say.
int terminfoColours(const char* term);

}  // namespace trudgemere
