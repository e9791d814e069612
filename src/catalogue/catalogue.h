// The career catalogue text held inside the program and its loader.
#pragma once

#include <string>
#include <string_view>

#include "model/career.h"
#include "model/game.h"

namespace trudgemere {

// The stored text: one line of twelve comma-separated character codes (the
// attribution), then the 50 career lines, each ended by a CR, then 0x1A.
std::string_view storedCatalogueText();

// The attribution text joined from the twelve character codes ahead of the catalogue.
std::string readAttribution(std::string_view stored);

// Rebuilds `catalogue` from a stored text of the form above: careers 1..50 in
// order, each with its ranks and its summary. Entry 0 stays empty. Text that
// runs out early leaves the remaining careers empty; a rank count is held to
// 0..16 and a colour to 0..15, so no text can make the loader read or write
// out of bounds.
void loadCatalogueText(CareerCatalogue& catalogue, std::string_view stored);

// Fills careers 1..50 of the game's catalogue (and their summaries) from the stored text.
void loadCatalogue(Game& game);

}  // namespace trudgemere
