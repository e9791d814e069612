#include "year/war.h"

#include "console/console.h"
#include "console/waits.h"

namespace trudgemere {

void updateWar(Game& game) { (void)game; }

void announceYearEnd(Game& game) {
    setColour(game, 15);
    printText(game, "Info -> That is the end of the year.");
    endLine(game);
    pauseSeconds(game, 2);
}

}  // namespace trudgemere
