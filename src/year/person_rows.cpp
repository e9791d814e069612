#include "year/person_rows.h"

#include <algorithm>
#include <cstring>

namespace trudgemere {

namespace {
constexpr int grey = 7;
}  // namespace

void PersonRow::append(std::string_view text) {
    if (text.empty()) return;
    std::memcpy(&characters_[length_], text.data(), text.size());
    length_ += text.size();
}

void PersonRow::make(const PersonRowText& text, const Person& person, std::uint64_t catalogueRevision) {
    made_ = false;
    length_ = 0;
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
    endColour_ = text.knighted || text.named ? grey : text.titleColour;

    // Few people hold any award: most rows are all zeros, told at once; else
    // look for the next award held, not at each.
    const auto& awards = *text.awards;
    static constexpr std::array<float, careerSlots> none{};
    const bool holdsNone = std::memcmp(awards.data(), none.data(), sizeof none) == 0;
    const auto firstAward = awards.begin() + 1;
    const auto endAwards = holdsNone ? firstAward : firstAward + text.careersInPlay;
    for (auto held = std::find(firstAward, endAwards, 1.0f); held != endAwards;
         held = std::find(held + 1, endAwards, 1.0f)) {
        const auto k = static_cast<unsigned char>(held - awards.begin());
        const Career& career = text.catalogue->career(k);
        if (length_ + career.awardName.size() + awardGap.size() > room) {
            length_ = 0;
            return;
        }
        const int colour = screenColour(career.colour);
        std::memset(&colours_[length_], colour, career.awardName.size() + awardGap.size());
        append(career.awardName);
        append(awardGap);
        endColour_ = colour;
    }

    named_ = text.named;
    nameLength_ = text.named ? text.name.size() : 0;
    career_ = person.career;
    rank_ = person.rank;
    careersInPlay_ = text.careersInPlay;
    catalogueRevision_ = catalogueRevision;
    awards_ = person.awards;
    made_ = true;
}

}  // namespace trudgemere
