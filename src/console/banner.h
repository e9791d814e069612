// The title banner and the closing screen.
#pragma once

#include "model/game.h"

namespace trudgemere {

// Clears the screen and draws the banner: two rows of 80 dashes in random
// colours 1..15 around the title row; leaves the cursor at row 8, column 1.
void drawBanner(Game& game);

// The last screen: title, thanks, where to find more, acknowledgements and the
// disclaimer, then the prompt "Press RETURN to finish".
void showClosingScreen(Game& game);

}  // namespace trudgemere
