// The catalogue listing behind the "JOBLIST" name, sent to the printer.
#pragma once

#include <string>

#include "model/game.h"

namespace trudgemere {

// The listing as code page 437 bytes: for each career two lines ended by CR LF,
// "<name> = <rarity>  <chance × 100 in the plain number format>%" and the
// career's summary.
std::string jobListText(const Game& game);

// Sends the listing to the printer; nothing is shown when it is printed. A
// printer that fails does not stop the game: one line in colour 4 says the job
// list could not be printed and why, left on screen for four seconds; the
// colour is then 7.
void printJobList(Game& game);

}  // namespace trudgemere
