// Splits the bytes of a record file into lines under two caps, the same way
// whatever store the bytes come from (a file on disk read in chunks, a
// browser's storage read whole).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trudgemere {

class RecordLines {
public:
    // Keeps at most `maxLines` lines, each cut to `maxLineLength` bytes.
    RecordLines(std::size_t maxLines, std::size_t maxLineLength)
        : maxLines_(maxLines), maxLineLength_(maxLineLength) {}

    // True once `maxLines` lines are kept: the rest of the bytes can be skipped.
    bool full() const { return lines_.size() >= maxLines_; }
    // Takes the next bytes. A line ends at LF; the CR of a CR LF end is not
    // part of the line.
    void add(const char* bytes, std::size_t count);
    // The lines kept; a last line without its LF still counts.
    std::vector<std::string> finish();

private:
    void endLine();

    std::size_t maxLines_;
    std::size_t maxLineLength_;
    std::vector<std::string> lines_;
    std::string current_;
    std::size_t length_ = 0;  // bytes of the current line, kept or not
    bool lastWasReturn_ = false;
};

}  // namespace trudgemere
