// The all-time career statistics: the file "TR3.TXT" and the salary and
// popularity screens that close the game.
#pragma once

#include <cstddef>

#include "model/game.h"

namespace trudgemere {

inline constexpr const char* careerStatisticsFile = "TR3.TXT";
// Its lines: games played, the grand total, then each career's offers and acceptances.
inline constexpr std::size_t careerStatisticsLines = 102;

// A number as the file holds it now plus what a game added to it since it
// read `atStart` there. Where the file still holds what the game read, the
// game's value itself: the difference added back need not give it exactly
// (one far larger than the game's value loses it). Held within a float's
// range, as the file's reader holds what is beyond it.
float addedToFile(float inFile, float atStart, float now);

// Fills gamesPlayed, grandTotal and every career's offer counts from "TR3.TXT"
// (102 lines), and keeps them as read. A missing file, or one that ends early,
// gives 0 for every number it lacks; a line without a number reads as 0.
void loadCareerStatistics(Game& game);
// Writes the same 102 numbers to "TR3.TXT", atomically, each added to the file
// as it is on disk now: the file's number plus what this game added since it
// was read, so that two games played at once both count. A number the file
// still holds as read is written as the game's own. Once saved, the game holds
// the totals written. A file that could not be read, at the start or now, is
// not saved over. A save that fails says so on screen and leaves the old file
// whole. True when saved.
bool saveCareerStatistics(Game& game);
// The highest and the lowest salaries of the careers taken up in this game
// (war careers left out), 18 rows each; two screens, each ended by "Press RETURN".
void showSalaryExtremes(Game& game);
// The most popular careers of all time (at most 15, offered more than twice,
// war careers left out) and the average result per player; ends with waitForReturn.
void showPopularCareers(Game& game);

// INT(0.5 + 100 x timesAccepted / timesOffered) when offered at all, else 0.
float acceptancePercent(Game& game, float career);

}  // namespace trudgemere
