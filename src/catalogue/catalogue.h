// The career catalogue text held inside the program and its loader.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"

namespace trudgemere {

// The stored text: one line of twelve comma-separated character codes (the
// attribution), then the 50 career lines, each ended by a CR, then 0x1A.
std::string_view storedCatalogueText();

// The attribution text joined from the twelve character codes ahead of the catalogue.
std::string readAttribution(std::string_view stored);

// Fills careers 1..50 of the catalogue (and their summaries) from the stored text.
void loadCatalogue(Game& game);

}  // namespace trudgemere
