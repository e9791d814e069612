// Keys from standard input when it is not a terminal (a file, a pipe): the
// bytes are read as lines, each byte a code page 437 character.
#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "game/platform.h"

namespace trudgemere {

class LineKeys {
public:
    // Takes the next bytes: LF ends a line (Enter); a CR before the LF is
    // ignored; Tab and the bytes 0x20..0xFF but 0x7F are characters; other
    // control bytes are dropped, so none reaches a name or a record file.
    void feed(std::string_view bytes);
    // The input has ended: a last line without its LF still counts as a line.
    void finish();
    std::optional<Key> nextKey();

private:
    std::deque<Key> keys_;
    bool lineOpen_ = false;
};

}  // namespace trudgemere
