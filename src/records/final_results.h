// The final results screen: every player's fortune and every person's honours
// and lifetime earnings, in six fixed blocks.
#pragma once

#include "model/game.h"

namespace trudgemere {

// Shows the results and adds every player to gamesPlayed and grandTotal; ends
// with "Press RETURN" at row 20.
void showFinalResults(Game& game);

// At the cursor, without ending the line: "Sir " for a holder of career 6's
// award, the name and two spaces, then every award held in catalogue order,
// each followed by "," in its career's colour. Leaves the colour at 7.
void printPersonHonours(Game& game, float playerNumber, float personNumber);

}  // namespace trudgemere
