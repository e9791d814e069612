// Each person's row on the year's status screen up to its wait reminder, kept
// as it was last shown: most of it does not change from year to year, so next
// year's screen copies it whole when everything it is made from is as before.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/career.h"
#include "model/screen.h"
#include "model/awards_held.h"
#include "model/game_state.h"

namespace trudgemere {

// What a person's row shows before its wait reminder: the number and dash
// (grey), the title and a blank (in the career's colour), then "Sir " for a
// knight and, unless the title stands alone, the name and two blanks (grey),
// then the name of each award held among the careers in play and two blanks
// (in that career's colour).
struct PersonRowText {
    std::string_view numbered;
    std::string_view title;
    int titleColour = 0;
    bool knighted = false;
    bool named = true;
    std::string_view name;  // shown only when named
    int careersInPlay = 0;  // the awards shown are those of careers 1..careersInPlay
    const CareerCatalogue* catalogue = nullptr;  // the awards' names and colours
};

// One row as cells, with what it was made from.
class PersonRow {
public:
    static constexpr std::size_t room = 80;
    static constexpr std::string_view sir = "Sir ";
    static constexpr std::string_view awardGap = "  ";

    // The cells are left unset until the row is first made: a game starts
    // with thirty rows, and shows() reads nothing else until made_ is set.
    PersonRow() {}

    // True when this row was made for the person as they are now: the same
    // career and rank (so the same title, colour and whether the name shows),
    // the same awards held (`held`, heldAwards of theirs now: so the same
    // knighthood and awards shown), the same careers in play and catalogue
    // revision, and the same name. Rows are kept per person, so the number is
    // the row's own and not compared.
    bool shows(const Person& person, std::uint64_t held, int careersInPlay,
               std::uint64_t catalogueRevision) const {
        return made_ && person.career == career_ && person.rank == rank_ && held == held_ &&
               careersInPlay == careersInPlay_ && catalogueRevision == catalogueRevision_ &&
               (!named_ || (person.name.size() == nameLength_ &&
                            screen_bytes::same(&characters_[nameStart_], person.name.data(), nameLength_)));
    }
    // Makes the row from `text`, the texts of `person` now, who holds the
    // awards `held`; a row that would not fit in `room` is left empty (length
    // 0), and the caller writes it piece by piece.
    void make(const PersonRowText& text, const Person& person, std::uint64_t held,
              std::uint64_t catalogueRevision);

    const unsigned char* characters() const { return characters_.data(); }
    const unsigned char* colours() const { return colours_.data(); }
    std::size_t length() const { return length_; }
    // The colour the last piece is written in: the screen's colour afterwards.
    int endColour() const { return endColour_; }

private:
    void append(std::string_view text);

    std::array<unsigned char, room> characters_;
    std::array<unsigned char, room> colours_;
    std::size_t length_ = 0;
    int endColour_ = 7;
    // What it was made from: the name is compared against the cells.
    bool made_ = false;
    bool named_ = false;
    std::size_t nameStart_ = 0, nameLength_ = 0;
    float career_ = 0, rank_ = 0;
    int careersInPlay_ = 0;
    std::uint64_t catalogueRevision_ = 0;
    std::uint64_t held_ = 0;
};

// Every person's row of one game, players 1..6 and people 1..5.
struct PersonRows {
    std::array<PersonRow, maxPlayers * peoplePerPlayer> rows{};
    PersonRow& of(int player, int number) {
        return rows[static_cast<std::size_t>((player - 1) * peoplePerPlayer + number - 1)];
    }
};

}  // namespace trudgemere
