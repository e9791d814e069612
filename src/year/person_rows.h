// Each person's row on the year's status screen up to its wait reminder, kept
// as it was last shown: most of it does not change from year to year, so next
// year's screen copies its cells when everything it is made from is as before
// (some 4.5 million instructions fewer on 20 six-player games, 15 %, than
// writing every row). YearStatus.AKeptRowIsRemadeWhenAnythingItShowsChanges
// holds the copies to the writing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/kept_cells.h"
#include "model/game_state.h"

namespace trudgemere {

// One person's row as it was last written, with what it was made from.
class PersonRow {
  public:
    // Its own constructor, so that its cells are not zeroed (see KeptCells).
    PersonRow() {}

    // True when the row was kept for the person as they are now: the same
    // career and rank (so the same title, colour and whether the name shows),
    // the same awards held (`held`, heldAwards of theirs now: so the same
    // knighthood and awards shown), the same careers in play and catalogue
    // revision, and the same name. Rows are kept per person, so the number is
    // the row's own and not compared.
    bool shows(const Person& person, std::uint64_t held, int careersInPlay,
               std::uint64_t catalogueRevision) const {
        return made_ && person.career == career_ && person.rank == rank_ && held == held_ &&
               careersInPlay == careersInPlay_ && catalogueRevision == catalogueRevision_ &&
               person.name.size() == name_.size() &&
               screen_bytes::same(reinterpret_cast<const unsigned char*>(name_.data()),
                                  person.name.data(), name_.size());
    }
    // Notes what the row now written was made from.
    void madeFrom(const Person& person, std::uint64_t held, int careersInPlay,
                  std::uint64_t catalogueRevision) {
        career_ = person.career;
        rank_ = person.rank;
        held_ = held;
        careersInPlay_ = careersInPlay;
        catalogueRevision_ = catalogueRevision;
        name_ = person.name;
        made_ = true;
    }

    // The cells it left, unless it reached column 80.
    KeptCells cells;

  private:
    bool made_ = false;
    float career_ = 0, rank_ = 0;
    int careersInPlay_ = 0;
    std::uint64_t catalogueRevision_ = 0;
    std::uint64_t held_ = 0;
    std::string name_;
};

// Every person's row of one game, players 1..6 and people 1..5.
struct PersonRows {
    PersonRows() {}  // not zeroed first: see KeptCells
    std::array<PersonRow, maxPlayers * peoplePerPlayer> rows;
    PersonRow& of(int player, int number) {
        return rows[static_cast<std::size_t>((player - 1) * peoplePerPlayer + number - 1)];
    }
};

}  // namespace trudgemere
