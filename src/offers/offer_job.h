// The yearly job offer to one player and the hiring that may follow.
#pragma once

#include <string_view>

#include "model/game.h"

namespace trudgemere {

// The words before the career's name in an offer's heading, and the question
// each offer asks (its "? " included): the texts a player looks for, and a
// program that plays the game too.
inline constexpr std::string_view offerHeading = "Who would like to join the ";
inline constexpr std::string_view offerPrompt =
    "Which person (1 to 5) should take this job (0 for no-one)? ";

// Draws a career by rarity (war class in a war), shows it in its colour, asks
// which person takes it (a whole number 0..5) and hires that person at rank 1.
void offerJob(Game& game, float player);

}  // namespace trudgemere
