// The players' and the people's all-time top-20 tables and their files.
// One table in game.state.hallOfFame serves both in turn.
#pragma once

#include <string>

#include "model/game.h"

namespace trudgemere {

inline constexpr const char* playersHallOfFameFile = "TR.TXT";
inline constexpr const char* peopleHallOfFameFile = "TR2.TXT";

// Players' table: read "TR.TXT", insert every player, save, show, wait; then
// people's table: read "TR2.TXT", insert every person, save. The people's
// table stays in memory for showPeopleHallOfFame.
void recordHallsOfFame(Game& game);

// Fills the table from the file: 20 pairs of a label line and a score line.
// Entries the file does not hold (missing file, short file) are empty with
// score 0; a line without a number reads as 0.
void loadHallOfFame(Game& game, const std::string& file);
// Replaces the file with the table (40 lines, CR LF), atomically. A save that
// fails says so on screen and leaves the old file whole. True when saved.
bool saveHallOfFame(Game& game, const std::string& file);

// Offers one result: nothing changes when entry 20 scores more; otherwise it
// is carried down the table, swapping with every entry that scores less, so it
// lands after all entries scoring at least as much and entry 20 falls out.
void insertHallOfFame(Game& game, std::string label, float score);

// "name (year)".
std::string playerLabel(Game& game, float playerNumber);
// "Sir" or the current rank title, " ", the name, " (", " award" for every
// award held, " ", the player's name, " - ", the year, ")".
std::string personLabel(Game& game, float playerNumber, float personNumber);

// Draws the players' table on a clear screen: row i holds place i, the label
// and, from column 46, "  totalled  £" and the score.
void showPlayerHallOfFame(Game& game);
// Clears the screen and draws the people's table: labels cut to 55
// characters, "had  £" and the score from column 60.
void showPeopleHallOfFame(Game& game);

}  // namespace trudgemere
