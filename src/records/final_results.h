// The final results screen: every player's fortune and every person's honours
// and lifetime earnings, in six fixed blocks.
#pragma once

#include "game/game.h"

namespace trudgemere {

// Shows the results and adds every player to gamesPlayed and grandTotal; ends
// with "Press RETURN" at row 20.
void showFinalResults(Game& game);

}  // namespace trudgemere
