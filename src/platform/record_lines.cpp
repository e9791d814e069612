#include "platform/record_lines.h"

namespace trudgemere {

void RecordLines::add(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count && !full(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            endLine();
            continue;
        }
        if (current_.size() < maxLineLength_) current_ += c;
        ++length_;
        lastWasReturn_ = c == '\r';
    }
}

std::vector<std::string> RecordLines::finish() {
    if (length_ > 0 && !full()) lines_.push_back(std::move(current_));
    return std::move(lines_);
}

void RecordLines::endLine() {
    // The CR of a CR LF end was kept only when the whole line fitted under the cap.
    if (lastWasReturn_ && length_ <= maxLineLength_) current_.pop_back();
    lines_.push_back(std::move(current_));
    current_.clear();
    length_ = 0;
    lastWasReturn_ = false;
}

}  // namespace trudgemere
