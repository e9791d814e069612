#include "year/war.h"

#include "console/console.h"
#include "console/waits.h"

namespace trudgemere {

namespace {

constexpr float outbreakOdds = 220;  // a roll of 1 in 1..220 starts a war
constexpr float noWar = -100;        // warStartYear while there is no war
// A war ends once it began more than six years ago, seven year ends after its
// outbreak. None starts in the last six years, so every war ends by the last year.
constexpr float sixYears = 6;

}  // namespace

void updateWar(Game& game) {
    GameState& state = game.state;
    const float warRoll = game.drawWhole(outbreakOdds);
    if (warRoll == 1 && state.yearsLeft > sixYears) {
        state.warActive = 1;
        setColour(game, 15);
        printText(game, "Info -> ");
        setColour(game, 12);
        printText(game, "Britain invades France. Prepare for WAR!");
        endLine(game);
        state.warStartYear = state.yearsLeft;
        pauseSeconds(game, 4);
    }
    if (state.warStartYear - state.yearsLeft > sixYears) {
        state.warActive = 0;
        setColour(game, 12);
        printText(game, "Info -> UN brokers peace. The war is OVER!");
        endLine(game);
        state.warStartYear = noWar;
        pauseSeconds(game, 2);
    }
}

void announceYearEnd(Game& game) {
    setColour(game, 15);
    printText(game, "Info -> That is the end of the year.");
    endLine(game);
    pauseSeconds(game, 2);
}

}  // namespace trudgemere
