#include "records/record_file_format.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "console/decimal_number.h"

namespace trudgemere {

namespace {

// LF and CR in a label would split its line and shift every entry after it:
// they become spaces. Labels hardly ever hold one, so two quick searches
// tell before any byte is looked at one by one.
void blankLineEnds(char* start, char* end) {
    const auto length = static_cast<std::size_t>(end - start);
    if (length == 0) return;
    if (std::memchr(start, '\n', length) == nullptr &&
        std::memchr(start, '\r', length) == nullptr) {
        return;
    }
    std::replace_if(
        start, end, [](char c) { return c == '\n' || c == '\r'; }, ' ');
}

}  // namespace

std::string readLabel(std::string_view line) {
    return std::string(labelIn(line));
}

std::string_view labelIn(std::string_view line) {
    // Nearly every label starts with its title or name: those need no search.
    if (line.empty() || line[0] != ' ') return line;
    return line.substr(std::min(line.find_first_not_of(' '), line.size()));
}

float readNumber(std::string_view line) {
    const char* start = line.data();
    const char* const end = start + line.size();
    while (start < end && *start == ' ') ++start;
    // A space or a comma is never part of a number, so the number read from
    // the rest ends at the first of them, if not before.
    return leadingDecimal(std::string_view(start, static_cast<std::size_t>(end - start)));
}

std::string writableLabel(std::string_view label) {
    std::string text(label);
    blankLineEnds(text.data(), text.data() + text.size());
    return text;
}

RecordFileBytes::RecordFileBytes(std::size_t lines, std::size_t labelBytes)
    : bytes_(lines * lineRoom + labelBytes, '\0') {}

void RecordFileBytes::grow(std::size_t count) {
    bytes_.resize(std::max(2 * bytes_.size(), used_ + count));
}

void RecordFileBytes::addNumber(float value) {
    static_assert(longestNumber + 2 <= lineRoom);
    char* const start = room(lineRoom);
    char* const end = writeNumber(start, value);
    std::memcpy(end, "\r\n", 2);
    used_ += static_cast<std::size_t>(end + 2 - start);
}

void RecordFileBytes::addLabel(std::string_view label) {
    char* const start = room(label.size() + 2);
    std::memcpy(start, label.data(), label.size());
    char* const end = start + label.size();
    blankLineEnds(start, end);
    std::memcpy(end, "\r\n", 2);
    used_ += label.size() + 2;
}

std::string RecordFileBytes::take() {
    bytes_.resize(used_);
    return std::move(bytes_);
}

}  // namespace trudgemere
