#include "year/person_rows.h"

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

void PersonRow::make(const PersonRowText& text) {
    made_ = false;
    length_ = 0;
    const std::size_t total = text.numbered.size() + text.title.size() + 1 +
                              (text.knighted ? sir.size() : 0) +
                              (text.named ? text.name.size() + 2 : 0);
    if (total > room) return;

    // All grey but the title and its blank: the whole room at once (a fixed
    // size, so no call), then the title's run.
    colours_.fill(grey);
    std::memset(&colours_[text.numbered.size()], text.titleColour, text.title.size() + 1);
    append(text.numbered);
    append(text.title);
    append(" ");
    if (text.knighted) append(sir);
    if (text.named) {
        append(text.name);
        append("  ");
    }
    endColour_ = text.knighted || text.named ? grey : text.titleColour;
    numberedLength_ = text.numbered.size();
    titleLength_ = text.title.size();
    nameLength_ = text.named ? text.name.size() : 0;
    titleColour_ = text.titleColour;
    knighted_ = text.knighted;
    named_ = text.named;
    made_ = true;
}

}  // namespace trudgemere
