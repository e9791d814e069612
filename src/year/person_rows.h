// Each person's row on the year's status screen up to its wait reminder, kept
// as it was last shown: most of it does not change from year to year, so next
// year's screen copies it whole when everything it shows is as before.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "catalogue/career.h"
#include "console/screen.h"
#include "game/game_state.h"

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
    const std::array<float, careerSlots>* awards = nullptr;  // required; 1 = held
    int careersInPlay = 0;
    const CareerCatalogue* catalogue = nullptr;  // the awards' names and colours
};

// One row as cells, with what it was made from.
class PersonRow {
public:
    static constexpr std::size_t room = 80;
    static constexpr std::string_view sir = "Sir ";
    static constexpr std::string_view awardGap = "  ";

    // True when this row was made from exactly these texts and colours. Rows
    // are kept per person, so the number is the row's own and not compared.
    bool shows(const PersonRowText& text) const {
        if (!made_ || text.titleColour != titleColour_ || text.knighted != knighted_ ||
            text.named != named_ || text.careersInPlay != careersInPlay_ ||
            std::memcmp(text.awards->data(), awards_.data(), sizeof awards_) != 0) {
            return false;
        }
        const std::size_t nameStart = numberedLength_ + titleLength_ + 1 + (knighted_ ? sir.size() : 0);
        return holdsAt(numberedLength_, titleLength_, text.title) &&
               (!named_ || holdsAt(nameStart, nameLength_, text.name)) &&
               (heldCount_ == 0 || showsAwards(*text.catalogue));
    }
    // Makes the row from `text`; a row that would not fit in `room` is left
    // empty (length 0), and the caller writes it piece by piece.
    void make(const PersonRowText& text);

    const unsigned char* characters() const { return characters_.data(); }
    const unsigned char* colours() const { return colours_.data(); }
    std::size_t length() const { return length_; }
    // The colour the last piece is written in: the screen's colour afterwards.
    int endColour() const { return endColour_; }

private:
    // The cells at `start` hold exactly `text`.
    bool holdsAt(std::size_t start, std::size_t length, std::string_view text) const {
        return length == text.size() && screen_bytes::same(&characters_[start], text.data(), length);
    }
    // The awards' names and colours in the catalogue are those in the cells.
    bool showsAwards(const CareerCatalogue& catalogue) const;
    void append(std::string_view text);

    std::array<unsigned char, room> characters_{};
    std::array<unsigned char, room> colours_{};
    std::size_t length_ = 0;
    // What it was made from: the texts are compared against the cells.
    std::size_t numberedLength_ = 0, titleLength_ = 0, nameLength_ = 0, openingLength_ = 0;
    int titleColour_ = 0;
    int endColour_ = 7;
    bool knighted_ = false;
    bool named_ = false;
    bool made_ = false;
    std::array<float, careerSlots> awards_{};
    int careersInPlay_ = 0;
    std::array<unsigned char, careerSlots> held_{};  // the careers whose awards are shown, in order
    std::size_t heldCount_ = 0;
};

// Every person's row of one game, players 1..6 and people 1..5.
struct PersonRows {
    std::array<PersonRow, maxPlayers * peoplePerPlayer> rows{};
    PersonRow& of(int player, int number) {
        return rows[static_cast<std::size_t>((player - 1) * peoplePerPlayer + number - 1)];
    }
};

}  // namespace trudgemere
