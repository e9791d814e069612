// The screen operations every rule uses to write. Each takes effect on the
// screen model at once; nothing here waits.
#pragma once

#include <initializer_list>
#include <string_view>

#include "console/number_format.h"
#include "model/game.h"

namespace trudgemere {

// The most used are inline: they run some ten thousand times a game.

// Every cell blank, cursor to row 1, column 1; the current colour is kept.
void clearScreen(Game& game);
// The colour 0..15 of every character written from now on.
inline void setColour(Game& game, float colour) {
    game.screen.setColour(screenColour(colour));
}
// Row 1..25, column 1..80.
void moveCursor(Game& game, float row, float column);
// One item under the item rule (see Screen::writeItem).
inline void printText(Game& game, std::string_view text) {
    game.screen.writeItem(text);
}
// Texts of one colour, each an item under the item rule, in turn. Inline:
// where it is called, the compiler knows how many texts there are and how
// long the literal ones are.
[[gnu::always_inline]] inline void printTogether(Game& game,
                                                 std::initializer_list<std::string_view> texts) {
    game.screen.writeItems(texts);
}
// One item in the plain number format. A stored value (a float) prints as it
// is; the double result of an expression that is printed without being stored
// is rounded once, for the format (see the arithmetic rule in game_state.h).
void printNumber(Game& game, double value);
// One item: a money field of `thousands` × 1000 pounds.
void printMoney(Game& game, MoneyField field, double thousands);
// `count` blanks, written without measuring.
void printSpaces(Game& game, int count);
// Cursor to column 1 of the next row (scrolling at row 24).
inline void endLine(Game& game) {
    game.screen.newLine();
}

}  // namespace trudgemere
