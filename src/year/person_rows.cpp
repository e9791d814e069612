#include "year/person_rows.h"

#include <cstring>

namespace trudgemere {

namespace {
constexpr int grey = 7;
}  // namespace

void PersonRow::append(std::string_view text, int colour) {
    endColour_ = colour;
    if (text.empty()) return;
    std::memcpy(&characters_[length_], text.data(), text.size());
    std::memset(&colours_[length_], colour, text.size());
    length_ += text.size();
}

void PersonRow::make(const PersonRowText& text) {
    made_ = false;
    length_ = 0;
    const std::size_t total = text.numbered.size() + text.title.size() + 1 +
                              (text.knighted ? sir.size() : 0) +
                              (text.named ? text.name.size() + 2 : 0);
    if (total > room) return;

    append(text.numbered, grey);
    append(text.title, text.titleColour);
    append(" ", text.titleColour);
    if (text.knighted) append(sir, grey);
    if (text.named) {
        append(text.name, grey);
        append("  ", grey);
    }
    numberedLength_ = text.numbered.size();
    titleLength_ = text.title.size();
    nameLength_ = text.named ? text.name.size() : 0;
    titleColour_ = text.titleColour;
    knighted_ = text.knighted;
    named_ = text.named;
    made_ = true;
}

}  // namespace trudgemere
