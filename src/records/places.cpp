/*
 * Range-checks a place, then formats it as a float, the type it hands to the number format.
 */
#include "records/places.h"

#include <stdexcept>

#include "console/number_format.h"
#include "model/game_state.h"

namespace trudgemere {

std::string placeText(int place) {
    if (place < 1 || place > hallOfFameSize) throw std::out_of_range("no such place");
    return formatNumber(static_cast<float>(place)) + ". ";
}

}  // namespace trudgemere
