/*
 * Builds a person's row as two parallel arrays, characters and colours, from the title, name and
 * awards held. The lengths are checked against the room before anything is written, and the row
 * counts as made only once all of it fitted and the values it came from are noted.
 */
#include "year/person_rows.h"

#include <cstring>

namespace trudgemere {

namespace {
constexpr int grey = 7;
}  // namespace

// Does not check the room: the caller must. An empty view may hold a null pointer, which memcpy
// must not be given.
void PersonRow::append(std::string_view text) {
    if (text.empty()) return;
    std::memcpy(&characters_[length_], text.data(), text.size());
    length_ += text.size();
}

void PersonRow::make(const PersonRowText& text, const Person& person, std::uint64_t held,
                     std::uint64_t catalogueRevision) {
    // Cleared first, so that either early return leaves the row unmade.
    made_ = false;
    length_ = 0;
    // The 1 is the blank after the title, the 2 the blanks after the name: lengths of 3, 6 and 3
    // without a knighthood need 15.
    const std::size_t opening = text.numbered.size() + text.title.size() + 1 +
                                (text.knighted ? sir.size() : 0) +
                                (text.named ? text.name.size() + 2 : 0);
    if (opening > room) return;

    // All grey but the title and its blank: the whole room at once (a fixed
    // size, so no call), then the title's run.
    colours_.fill(grey);
    std::memset(&colours_[text.numbered.size()], text.titleColour, text.title.size() + 1);
    append(text.numbered);
    append(text.title);
    append(" ");
    if (text.knighted) append(sir);
    nameStart_ = length_;
    if (text.named) {
        append(text.name);
        append("  ");
    }
    // The colour of the last run written; each award below replaces it with its own.
    endColour_ = text.knighted || text.named ? grey : text.titleColour;

    bool fits = true;
    forEachAwardHeld(held, text.careersInPlay, [&](int k) {
        const Career& career = text.catalogue->career(static_cast<float>(k));
        // One award too many gives up the whole row instead of cutting it short.
        if (length_ + career.awardName.size() + awardGap.size() > room) return fits = false;
        const int colour = screenColour(career.colour);
        std::memset(&colours_[length_], colour, career.awardName.size() + awardGap.size());
        append(career.awardName);
        append(awardGap);
        endColour_ = colour;
        return true;
    });
    if (!fits) {
        length_ = 0;
        return;
    }

    named_ = text.named;
    nameLength_ = text.named ? text.name.size() : 0;
    career_ = person.career;
    rank_ = person.rank;
    careersInPlay_ = text.careersInPlay;
    catalogueRevision_ = catalogueRevision;
    held_ = held;
    made_ = true;
}

}  // namespace trudgemere
