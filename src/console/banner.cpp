#include "console/banner.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "console/console.h"
#include "console/line_input.h"

namespace trudgemere {

namespace {

// 80 dashes, each in a colour drawn at random. The colours are drawn first,
// in the order the dashes take them; then the dashes go to the screen as one
// run of cells. An item of one character never moves to the next row, so
// each dash lands in the cell it would as an item of its own colour.
void drawDashRow(Game& game) {
    constexpr std::size_t dashes = Screen::columns;
    std::array<unsigned char, dashes> colours;
    for (unsigned char& colour : colours)
        colour = static_cast<unsigned char>(screenColour(game.drawWhole(15)));
    std::array<unsigned char, dashes> characters;
    characters.fill('-');
    game.screen.writeCells(characters.data(), colours.data(), dashes);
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
    for (const char* line :
         {"Interested in more games?", "-------------------------",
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
