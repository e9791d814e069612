// The places of the end-of-game tables as they are printed.
#pragma once

#include <string_view>

namespace trudgemere {

// Place `place` (1..20, the longest table) as a table prints it: the number in
// the plain number format, then ". ", as " 1 . ". Made once a process, as the
// tables print them dozens of times a game; a place out of range throws
// std::out_of_range.
std::string_view placeText(int place);

}  // namespace trudgemere
