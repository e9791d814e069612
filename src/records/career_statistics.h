// The all-time career statistics: the file "TR3.TXT" and the salary and
// popularity screens that close the game.
#pragma once

#include "game/game.h"

namespace trudgemere {

// Fills gamesPlayed, grandTotal and every career's offer counts from "TR3.TXT".
void loadCareerStatistics(Game& game);
// Writes the same 102 numbers back to "TR3.TXT".
void saveCareerStatistics(Game& game);
// The highest and the lowest salaries of the careers taken up in this game.
void showSalaryExtremes(Game& game);
// The most popular careers of all time and the average result per player.
void showPopularCareers(Game& game);

}  // namespace trudgemere
