// The catalogue analysis screens behind the "CALC", "RUN" and "PATH" names.
#pragma once

#include "model/game.h"

namespace trudgemere {

// Three screens listing every career, each line in the career's colour, each
// pausing ("? ") after careers 20 and 40 and after the last: (1) the expected
// years to climb every rank (rankCount / promotionChance, kept in
// analysisYears), the money made meanwhile (kept in analysisTotal, computed
// afresh from 0) and the money a year; (2) that money a year over 30 years;
// (3) the rarity class and the number of ranks. Leaves the colour of the last career.
void showCareerAnalysis(Game& game);

// One screen: for each career the money of one year at every rank, then the
// top rank until 31 years are up, plus the 70 (thousand) prize; each line in
// the career's colour; pauses after every 20th career and after the last.
void showCareerPathValues(Game& game);

// The money of the path of one career (thousands of pounds), as shown above.
float careerPathValue(const Career& career);

}  // namespace trudgemere
