#include "game/game.h"

#include <cmath>

namespace trudgemere {

float Game::drawWhole(float n) {
    const float r = platform.random.next();
    return 1 + std::floor(static_cast<double>(n) * r);
}

}  // namespace trudgemere
