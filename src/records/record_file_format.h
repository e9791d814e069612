// The text rules the three record files share: code page 437 lines ended by
// CR LF, numbers in the plain number format, read back leniently so that any
// file, however damaged, gives a value for every line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trudgemere {

// The longest line kept when a record file is read; the rest of a longer line
// is dropped, so a file of any size reads in bounded memory. A label is the
// whole line: 64 KiB keeps every label the game or a person editing the file
// could write, which is then written back unchanged.
inline constexpr std::size_t recordLineLength = 64 * 1024;

// A label as read from its line: the line without its leading spaces.
std::string readLabel(std::string_view line);
// Makes the line its own label, in its own room: readLabel without a copy.
void trimToLabel(std::string& line);

// The number on a line: leading spaces skipped, then the text up to the next
// space, comma or the line end read as a number (an optional sign, digits with
// an optional point, an optional exponent such as E+07 or D-3); what follows a
// number inside that text is ignored. 0 when the line holds no number; held
// at the largest float when beyond a float's range.
float readNumber(std::string_view line);

// A label as written to its line: LF and CR bytes, which would split the line
// and shift every entry after it, become spaces; every other byte is kept.
std::string writableLabel(std::string_view label);

// Adds one line and its CR LF end to a record file's bytes: a file is built a
// line at a time, in one string.
void appendRecordLine(std::string& bytes, std::string_view line);
// Adds a label's line as writableLabel writes it, and its CR LF end.
void appendLabelLine(std::string& bytes, std::string_view label);

}  // namespace trudgemere
