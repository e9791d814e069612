/*
 * Draws the closing results player by player, with pauses that let each line be read as it
 * appears. showFinalResults places each block from a fixed table and leaves the name and awards to
 * printPersonHonours, which stops at the cursor so that the earnings can follow on the same line.
 * The running totals grow during the drawing, so a second call would count the same players twice.
 */
#include "records/final_results.h"

#include <array>

#include "catalogue/careers.h"
#include "console/console.h"
#include "console/line_input.h"
#include "console/waits.h"
#include "model/awards_held.h"

namespace trudgemere {

namespace {

// Where the player's name goes. Five people take rows row + 2 to row + 6, so the lower blocks,
// from 13, end at 19 and leave row 20 to the prompt. Entry 0 of the table is filler, as players
// count from 1.
struct BlockCorner {
    float row;
    float column;
};

// Players 1..6: two rows of blocks, the fifth and sixth at the right edge.
constexpr std::array<BlockCorner, maxPlayers + 1> blockCorners{{
    {0, 0},
    {1, 1},
    {1, 31},
    {13, 1},
    {13, 31},
    {1, 58},
    {13, 58},
}};

}  // namespace

void printPersonHonours(Game& game, float playerNumber, float personNumber) {
    const Person& person = game.person(playerNumber, personNumber);
    setColour(game, 7);
    if (holdsAward(person, careers::parliament)) {
        printTogether(game, {"Sir ", person.name, "  "});
    } else {
        printTogether(game, {person.name, "  "});
    }
    forEachAwardHeld(heldAwards(person.awards), careersInPlay(game), [&](int career) {
        setColour(game, game.catalogue.career(static_cast<float>(career)).colour);
        printText(game, game.catalogue.career(static_cast<float>(career)).awardName);
        printText(game, ",");
        return true;
    });
    // The last award leaves its career's colour behind, and the caller prints the money next.
    setColour(game, 7);
}

void showFinalResults(Game& game) {
    clearScreen(game);
    moveCursor(game, 10, 10);
    printText(game, "And now for the final results...");
    endLine(game);
    pauseSeconds(game, 3);
    clearScreen(game);
    const int players = playersInPlay(game);
    for (int p = 1; p <= players; ++p) {
        const BlockCorner corner = blockCorners[p];
        Player& player = game.player(p);
        // Counts players, not games: a game for two adds 2.
        game.state.gamesPlayed += 1;
        game.state.grandTotal += player.fortune;
        setColour(game, 15);
        moveCursor(game, corner.row, corner.column);
        MoneyText fortune;
        printTogether(game, {player.name, "  \x9C",  // the pound sign in code page 437
                             formatMoney(MoneyField::wide, player.fortune, fortune)});
        endLine(game);
        pauseSeconds(game, 2);
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            setColour(game, 7);
            moveCursor(game, corner.row + static_cast<float>(n) + 1, corner.column);
            printPersonHonours(game, static_cast<float>(p), static_cast<float>(n));
            printMoney(game, MoneyField::earnings, game.person(p, n).earnings);
            endLine(game);
            pauseSeconds(game, n < peoplePerPlayer ? 1 : 2);
        }
    }
    moveCursor(game, 20, 1);
    inputText(game, "Press RETURN", false);
}

}  // namespace trudgemere
