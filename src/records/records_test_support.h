// A catalogue and helpers for the tests of the end of the game.
#pragma once

#include <string>
#include <vector>

#include "model/career.h"
#include "model/game.h"

namespace trudgemere::testing {

// Careers 1..50 named "Career c", class "C", colour 1 + c % 15, award "Ac",
// one rank "Rank" paying 200 (outside every salary screen). Career 1 is the
// Church with its award "Cross"; career 6 is Parliament with its award "PC".
inline void useRecordsCatalogue(Game& game) {
    GameCatalogue::Editor editor = game.catalogue.edit();
    for (std::size_t c = 1; c <= 50; ++c) {
        Career& career = editor.career(c);
        career = Career{};
        career.name = "Career " + std::to_string(c);
        career.rarity = "C";
        career.colour = static_cast<float>(1 + c % 15);
        career.awardName = "A" + std::to_string(c);
        career.rankCount = 1;
        career.ranks[1] = {"Rank", 200};
    }
    Career& church = editor.career(1);
    church.name = "Church";
    church.awardName = "Cross";
    church.rankCount = 2;
    church.ranks[1] = {"Deacon", 200};
    church.ranks[2] = {"Rev.", 200};
    editor.career(6).name = "Parliament";
    editor.career(6).awardName = "PC";
}

// The lines of a record file's bytes, split at CR LF; "" for a missing file.
inline std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace trudgemere::testing
