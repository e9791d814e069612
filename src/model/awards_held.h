// The awards a person holds, as bits, and the walk over them in catalogue
// order: what the status rows, the final results and the halls of fame show.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/game_state.h"

namespace trudgemere {

// The awards a person holds as bits: bit k (1..50) is set when awards[k] is 1,
// the only value that counts as held. Everything shown of a person's awards
// (the knighthood and the awards' names) follows from these bits, so a kept
// status row keeps these 8 bytes instead of a copy of the 204-byte array:
// every year each of some 30 rows is checked, and reading both arrays, long
// fallen out of the cache, cost more than the rest of the check.
inline std::uint64_t heldAwards(const std::array<float, careerSlots>& awards) {
    static_assert(careerSlots <= 64, "one bit a career");
    std::uint64_t held = 0;
    std::size_t k = 0;
#if defined(__SSE2__)
    // Sixteen awards at a time: four compares packed to sixteen bytes and one
    // mask move, where a loop would take a branch an award.
    const __m128 one = _mm_set1_ps(1.0f);
    const auto sixteen = [&](std::size_t from) {
        const auto isOne = [&](std::size_t at) {
            return _mm_castps_si128(_mm_cmpeq_ps(_mm_loadu_ps(&awards[at]), one));
        };
        const __m128i low = _mm_packs_epi32(isOne(from), isOne(from + 4));
        const __m128i high = _mm_packs_epi32(isOne(from + 8), isOne(from + 12));
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
        return static_cast<std::uint64_t>(bits) << from;
    };
    held = sixteen(0) | sixteen(16) | sixteen(32);
    k = 48;
#endif
    for (; k < awards.size(); ++k) held |= static_cast<std::uint64_t>(awards[k] == 1.0f) << k;
    return held & ~std::uint64_t{1};  // career 0 has no award
}

// True when the award of career k is among the held bits.
inline bool holdsAwardOf(std::uint64_t held, int k) {
    return k >= 1 && k < careerSlots && (held >> k & 1) != 0;
}

// Calls each(k) for every career k of 1..careersInPlay whose award is held,
// in order, while each returns true.
template <typename Each>
void forEachAwardHeld(std::uint64_t held, int careersInPlay, Each each) {
    const int last = std::clamp(careersInPlay, 0, careerSlots - 1);
    // Bits 1..last.
    held &= last >= 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
    for (; held != 0; held &= held - 1) {
        if (!each(std::countr_zero(held))) return;
    }
}

}  // namespace trudgemere
