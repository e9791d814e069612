// The text rules the three record files share: code page 437 lines ended by
// CR LF, numbers in the plain number format, read back leniently so that any
// file, however damaged, gives a value for every line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/number_format.h"

namespace trudgemere {

// The longest line kept when a record file is read; the rest of a longer line
// is dropped, so a file of any size reads in bounded memory. A label is the
// whole line: 64 KiB keeps every label the game or a person editing the file
// could write, which is then written back unchanged.
inline constexpr std::size_t recordLineLength = 64 * 1024;

// A label as read from its line: the line without its leading spaces.
std::string readLabel(std::string_view line);
// The label within its line: readLabel without a copy.
std::string_view labelIn(std::string_view line);

// The number on a line: leading spaces skipped, then the text up to the next
// space, comma or the line end read as a number (an optional sign, digits with
// an optional point, an optional exponent such as E+07 or D-3); what follows a
// number inside that text is ignored. 0 when the line holds no number; held
// at the largest float when beyond a float's range.
float readNumber(std::string_view line);

// A label as written to its line: LF and CR bytes, which would split the line
// and shift every entry after it, become spaces; every other byte is kept.
std::string writableLabel(std::string_view label);

// The bytes of a record file, made a line at a time in one block: numbers in
// the plain number format and labels as writableLabel writes them, each line
// ended by CR LF.
class RecordFileBytes {
  public:
    // The most a line takes beyond its label: a number of up to longestNumber
    // characters, or CR LF.
    static constexpr std::size_t lineRoom = 16;
    // Room made at once for `lines` lines whose labels hold `labelBytes` bytes
    // in all; a file that needs more grows.
    RecordFileBytes(std::size_t lines, std::size_t labelBytes);

    void addNumber(float value);
    void addLabel(std::string_view label);
    // The bytes added so far; the builder is spent.
    std::string take();

  private:
    // Where `count` more bytes can be written.
    char* room(std::size_t count) {
        if (bytes_.size() - used_ < count) grow(count);
        return bytes_.data() + used_;
    }
    void grow(std::size_t count);

    std::string bytes_;
    std::size_t used_ = 0;
};

}  // namespace trudgemere
