#include "portable/record_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace trudgemere {

namespace {

// The most bytes `lines` lines of at most `length` bytes and their line ends
// hold, held at the largest size.
std::size_t mostKept(std::size_t lines, std::size_t length) {
    const std::size_t withEnd = length > SIZE_MAX - 2 ? SIZE_MAX : length + 2;
    return lines > SIZE_MAX / withEnd ? SIZE_MAX : lines * withEnd;
}

}  // namespace

void RecordLines::add(const char* bytes, std::size_t count) {
    const char* const end = bytes + count;
    // A file read whole, or in its first chunk, is kept in one block made at
    // once. Later chunks grow it only by what they keep, so that a huge file
    // of few lines takes no more room than the lines it gives.
    if (bytes_.empty()) bytes_.reserve(std::min(count, mostKept(maxLines_, maxLineLength_)));
    // Room for every line these bytes can end, up to the cap on lines.
    lines_.reserve(std::min(maxLines_, lines_.size() + count));
    // The bytes from `copied` on are not in bytes_ yet. Lines whole within
    // these bytes and under the cap (nearly every line) are only noted; the
    // run of them is copied in one go, line ends and all, when a line that
    // must be cut or that runs on into the next bytes comes, or at the end.
    const char* copied = bytes;
    while (bytes < end && !full()) {
        if (length_ == 0) {
            bytes = noteFittingLines(bytes, end, copied);
            if (bytes == end || full()) break;
        }
        // This line is cut to the cap, or runs on into the next bytes: its
        // kept bytes alone are copied, after the run before it.
        const char* lineEnd = static_cast<const char*>(
            std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes)));
        const char* const runEnd = lineEnd != nullptr ? lineEnd : end;
        const std::size_t run = static_cast<std::size_t>(runEnd - bytes);
        bytes_.append(copied, static_cast<std::size_t>(bytes - copied));
        if (length_ == 0) lineStart_ = bytes_.size();
        if (run > 0) {
            const std::size_t kept = bytes_.size() - lineStart_;
            bytes_.append(bytes, std::min(run, maxLineLength_ - kept));
            length_ += run;
            lastWasReturn_ = runEnd[-1] == '\r';
        }
        if (lineEnd == nullptr) return;  // the line goes on in the next bytes
        endLine();
        bytes = lineEnd + 1;
        copied = bytes;
    }
    bytes_.append(copied, static_cast<std::size_t>(bytes - copied));
}

const char* RecordLines::noteFittingLines(const char* bytes, const char* end, const char* copied) {
    // Kept in locals: the loop writes nothing else of this splitter.
    const std::size_t cap = maxLineLength_;
    const std::size_t appendedAt = bytes_.size();
    for (std::size_t room = maxLines_ - lines_.size(); room > 0 && bytes < end; --room) {
        const char* const lineEnd = static_cast<const char*>(
            std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes)));
        if (lineEnd == nullptr) break;
        std::size_t length = static_cast<std::size_t>(lineEnd - bytes);
        if (length > 0 && lineEnd[-1] == '\r') --length;
        if (length > cap) break;
        lines_.push_back({appendedAt + static_cast<std::size_t>(bytes - copied), length});
        bytes = lineEnd + 1;
    }
    return bytes;
}

RecordText RecordLines::finish() {
    if (length_ > 0 && !full()) lines_.push_back({lineStart_, bytes_.size() - lineStart_});
    return RecordText(std::move(bytes_), std::move(lines_));
}

void RecordLines::endLine() {
    // The CR of a CR LF end was kept only when the whole line fitted under the cap.
    if (lastWasReturn_ && length_ <= maxLineLength_) bytes_.pop_back();
    lines_.push_back({lineStart_, bytes_.size() - lineStart_});
    length_ = 0;
    lastWasReturn_ = false;
}

std::vector<std::string> copiesOf(const RecordText& text) {
    std::vector<std::string> copies;
    copies.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) copies.emplace_back(text.line(i));
    return copies;
}

}  // namespace trudgemere
