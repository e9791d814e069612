// A screen full of status-like lines, for measuring and checking what the
// painter sends for a new line, a scrolled line and a full repaint.
#pragma once

#include "model/screen.h"

namespace trudgemere::testing {

// Clears `screen`, then writes rows 1 to `rows` - 1 with a person's line
// each, in a colour per row and a grey salary, the cursor on row `rows`.
void fillStatusRows(Screen& screen, int rows);

}  // namespace trudgemere::testing
