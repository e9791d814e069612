/*
 * Turns the time of day into a seed, and each generator word into a float below 1.
 */
#include "portable/clock_random.h"

#include <cmath>

namespace trudgemere {

std::uint32_t clockSeed(Clock& clock) {
    const double seconds = clock.secondsSinceMidnight();
    // The negated test also sends NaN to seed 1.
    if (!(seconds >= 0) || seconds > 1e6) return 1;
    return static_cast<std::uint32_t>(std::llround(seconds * 1000));
}

ClockRandom::ClockRandom(Clock& clock) : generator_(clockSeed(clock)) {}

float ClockRandom::next() {
    return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace trudgemere
