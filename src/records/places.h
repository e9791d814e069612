// The places of the end-of-game tables as they are printed.
#pragma once

#include <string>

namespace trudgemere {

// Place `place` (1..20, the longest table) as a table prints it: the number in
// the plain number format, then ". ", as " 1 . ". A place out of range, which
// no table has, throws std::out_of_range.
std::string placeText(int place);

}  // namespace trudgemere
