#include "console/banner.h"

#include <cmath>

#include "console/console.h"
#include "console/line_input.h"

namespace trudgemere {

namespace {

void drawDashRow(Game& game) {
    for (int i = 0; i < 80; ++i) {
        setColour(game, game.drawWhole(15));
        // One character always fits as an item: written as a character it
        // lands in the same cell, without the item rule's measuring.
        game.screen.writeCharacter('-');
    }
}

}  // namespace

void drawBanner(Game& game) {
    clearScreen(game);
    drawDashRow(game);
    setColour(game, 7);
    endLine(game);
    printSpaces(game, 12);
    printText(game, " Trudgemere   v");
    printNumber(game, game.state.version);
    printText(game, game.state.attribution);
    endLine(game);
    endLine(game);
    drawDashRow(game);
    setColour(game, 7);
    endLine(game);
    endLine(game);
}

void showClosingScreen(Game& game) {
    const GameState& state = game.state;
    clearScreen(game);
    printSpaces(game, 10);
    printText(game, state.gameTitle);
    printText(game, " v");
    printNumber(game, state.version);
    printText(game, state.attribution);
    endLine(game);
    endLine(game);

    setColour(game, 7);
    printText(game, "Thanks for playing ");
    printText(game, state.gameTitle);
    printText(game, " - I hope you enjoyed it.");
    endLine(game);
    endLine(game);

    setColour(game, 2);
    for (const char* line : {"Interested in more games?", "-------------------------",
                             "Latest versions of this game and many others can be downloaded at",
                             "the Trudgemere project pages named in the README that came with it."}) {
        printText(game, line);
        endLine(game);
    }
    endLine(game);

    setColour(game, 3);
    printText(game, "With thanks to everyone who played, tested and argued about the careers.");
    endLine(game);
    endLine(game);

    setColour(game, 9);
    for (const char* line : {
             "Disclaimer",
             "----------",
             "This software is provided as it is, without any warranty of any kind, express",
             "or implied, including warranties of merchantability or fitness for a purpose.",
             "No liability is accepted for any damage or loss of any kind that comes from",
             "the use of this software or from being unable to use it. You use it entirely",
             "at your own risk.",
         }) {
        printText(game, line);
        endLine(game);
    }
    endLine(game);

    setColour(game, 7);
    inputText(game, "Press RETURN to finish", false);
}

}  // namespace trudgemere
