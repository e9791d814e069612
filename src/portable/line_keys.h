// Keys from standard input when it is not a terminal (a file, a pipe): the
// bytes are read as lines of UTF-8, as typed keys are, and turned into code
// page 437 characters.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "model/platform.h"

namespace trudgemere {

class LineKeys {
  public:
    // Takes the next bytes: LF ends a line (Enter); a CR before the LF is
    // ignored. A UTF-8 character becomes its code page 437 byte, a letter the
    // code page lacks the letters that stand for it (cp437Spelling: Ł as L), or
    // nothing when there are none; a byte that is not part of valid UTF-8 is
    // taken as a code page 437 byte itself, so that a file written in code page
    // 437 reads as it was written. Tab and the bytes 0x20..0xFF but 0x7F are
    // characters; other control characters are dropped, so none reaches a name
    // or a record file. A character split across two calls is one character.
    void feed(std::string_view bytes);
    // The input has ended: an unfinished character is taken byte by byte, and
    // a last line without its LF still counts as a line.
    void finish();
    std::optional<Key> nextKey();

  private:
    void decode(bool atEnd);
    void take(unsigned char byte);

    std::string pending_;  // the start of a character still to come
    std::deque<Key> keys_;
    bool lineOpen_ = false;
};

}  // namespace trudgemere
