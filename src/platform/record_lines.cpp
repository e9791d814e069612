#include "platform/record_lines.h"

#include <algorithm>
#include <cstring>

namespace trudgemere {

void RecordLines::add(const char* bytes, std::size_t count) {
    const char* const end = bytes + count;
    // Room for every line these bytes can end, up to the cap on lines.
    lines_.reserve(std::min(maxLines_, lines_.size() + count));
    // A run of bytes up to the next LF at a time, copied whole as far as the cap allows.
    while (bytes < end && !full()) {
        const char* lineEnd = static_cast<const char*>(
            std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes)));
        const char* const runEnd = lineEnd != nullptr ? lineEnd : end;
        const std::size_t run = static_cast<std::size_t>(runEnd - bytes);
        if (length_ == 0 && lineEnd != nullptr) {
            // A whole line within these bytes (nearly every line) is made at
            // once, at its kept length: without its CR, cut to the cap.
            const std::size_t kept = run > 0 && runEnd[-1] == '\r' ? run - 1 : run;
            lines_.emplace_back(bytes, std::min(kept, maxLineLength_));
            bytes = lineEnd + 1;
            continue;
        }
        if (run > 0) {
            current_.append(bytes, std::min(run, maxLineLength_ - current_.size()));
            length_ += run;
            lastWasReturn_ = runEnd[-1] == '\r';
        }
        if (lineEnd == nullptr) return;
        endLine();
        bytes = lineEnd + 1;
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
