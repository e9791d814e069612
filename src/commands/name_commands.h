// Names typed at set-up that act as hidden commands.
#pragma once

#include "game/game.h"

namespace trudgemere {

// Acts on the names as stored: "CALC"/"RUN", "PATH", "JOBLIST", then "POLICE"
// and "FINANCE" for every player who bears them.
void runNameCommands(Game& game);

// After the last year: player 1 named "POLICE" ends with a fortune of 1.
void applyPolicePenalty(Game& game);

}  // namespace trudgemere
