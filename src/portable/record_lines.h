// Splits the bytes of a record file into lines under two caps, the same way
// whatever store the bytes come from (a file on disk read in chunks, a
// browser's storage read whole), into the text the platform hands back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/platform.h"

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
    // The lines kept, their bytes in one block; a last line without its LF
    // still counts. The splitter is spent.
    RecordText finish();

  private:
    // Notes each line from `bytes` on that ends before `end` and fits under
    // the cap, at the place it takes once the bytes from `copied` on are
    // appended, until a line that does not or the cap on lines. Returns where
    // it stopped: the start of a line.
    const char* noteFittingLines(const char* bytes, const char* end, const char* copied);
    void endLine();

    std::size_t maxLines_;
    std::size_t maxLineLength_;
    // The bytes of the lines kept, in order. A line that fits under the cap
    // comes with its line end, as the whole run of such lines is copied at
    // once; the line's place leaves the end out.
    std::string bytes_;
    std::vector<RecordText::Line> lines_;
    std::size_t lineStart_ = 0;  // where the current line starts in bytes_
    std::size_t length_ = 0;     // bytes of the current line, kept or not
    bool lastWasReturn_ = false;
};

// Each line as a string of its own: for a reader that compares them (the tests).
std::vector<std::string> copiesOf(const RecordText& text);

}  // namespace trudgemere
