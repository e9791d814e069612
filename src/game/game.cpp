#include "game/game.h"

#include <cmath>
#include <cstdint>

namespace trudgemere {

float Game::drawWhole(float n) {
    const float r = platform.random.next();
    const double scaled = static_cast<double>(n) * r;
    // Nearly every draw scales to a whole number's range, where truncating to
    // an integer is the floor: two instructions where std::floor takes a dozen.
    if (scaled >= 0 && scaled < 2147483648.0) {
        return 1 + static_cast<double>(static_cast<std::int32_t>(scaled));
    }
    return 1 + std::floor(scaled);
}

}  // namespace trudgemere
