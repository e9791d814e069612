// The game's random source: a Mersenne Twister seeded from the time of day,
// so that every run differs.
#pragma once

#include <cstdint>
#include <random>

#include "model/platform.h"

namespace trudgemere {

// The seed a game takes from the clock: its seconds since midnight, to the
// millisecond.
std::uint32_t clockSeed(Clock& clock);

class ClockRandom : public Random {
  public:
    // Seeds from the clock's seconds since midnight (to the millisecond).
    explicit ClockRandom(Clock& clock);
    explicit ClockRandom(std::uint32_t seed) : generator_(seed) {}
    // Uniform in [0, 1) with 24 random bits: every value a float holds exactly,
    // never 1.
    float next() override;

  private:
    std::mt19937 generator_;
};

}  // namespace trudgemere
