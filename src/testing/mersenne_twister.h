// The 32-bit Mersenne Twister: exactly std::mt19937's stream for every seed,
// kept in 32-bit words. The standard library's engine keeps its state in
// uint_fast32_t, a 64-bit word here, and twists and tempers one word at a
// time with a branch; this one twists and tempers all 624 words at once in
// plain loops without branches, which the compiler vectorises, so that a draw
// is a load.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

// On x86-64, GCC makes the function so marked twice, for the baseline and
// for processors with AVX2, and the loader picks one copy once, when the
// program starts. Elsewhere (the browser build) there is just the one, and
// so with Clang, whose copies of an inline function clash at link time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TRUDGEMERE_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#endif
#ifndef TRUDGEMERE_ALSO_FOR_AVX2
#define TRUDGEMERE_ALSO_FOR_AVX2
#endif

namespace trudgemere::testing {

class MersenneTwister {
  public:
    using result_type = std::uint32_t;
    static constexpr result_type default_seed = 5489u;

    // Seeded as std::mt19937(seed) is.
    explicit MersenneTwister(result_type value = default_seed) { seed(value); }

    void seed(result_type value) {
        state_[0] = value;
        for (std::size_t i = 1; i < stateSize; ++i) {
            const std::uint32_t previous = state_[i - 1];
            state_[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
        }
        next_ = stateSize;
    }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }

    // The next word of the stream.
    result_type operator()() {
        if (next_ == stateSize) refill();
        return tempered_[next_++];
    }

    static constexpr std::size_t blockSize = 624;  // the words each twist makes

    // The next 624 words of the stream, in order, at once: for a caller that
    // takes the stream a block at a time and converts a whole block in one
    // pass. Only where the stream stands at a block's edge (after seeding or
    // after another block); the words stay valid until the next call.
    const std::array<result_type, blockSize>& nextBlock() {
        assert(next_ == stateSize);
        refill();
        next_ = stateSize;
        return tempered_;
    }

  private:
    static constexpr std::size_t stateSize = blockSize;
    static constexpr std::size_t shift = 397;

    // The new word i from the old words i and i + 1 and the word `shift` on.
    static std::uint32_t mixed(std::uint32_t word, std::uint32_t following, std::uint32_t ahead) {
        const std::uint32_t y = (word & 0x80000000u) | (following & 0x7FFFFFFFu);
        // The matrix's constant where the low bit is set, without a branch.
        return ahead ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908B0DFu);
    }

    static std::uint32_t tempered(std::uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        return y ^ (y >> 18);
    }

    // Makes the new word i and its tempered form.
    void renew(std::size_t i, std::uint32_t following, std::uint32_t ahead) {
        state_[i] = mixed(state_[i], following, ahead);
        tempered_[i] = tempered(state_[i]);
    }

    // Twists the state into the next 624 words, tempering each as it is made.
    // Words 0..226 mix in the old word 397 on, words 227..622 the new word
    // 227 back, and the last wraps round to word 0. No word depends on the
    // one before, so the compiler runs several at a time: four with the
    // baseline's SSE2, eight in the copy made for AVX2. At -O2 it does that
    // only for loops whose length is a multiple of the words a step takes,
    // hence the loops of multiples of eight and the few words after each.
    TRUDGEMERE_ALSO_FOR_AVX2 void refill() {
        constexpr std::size_t firstLoop = stateSize - shift;  // 227
        constexpr std::size_t firstVectorised = firstLoop / 8 * 8;
        constexpr std::size_t secondVectorised = firstLoop + (stateSize - 1 - firstLoop) / 8 * 8;
        std::size_t i = 0;
        for (; i < firstVectorised; ++i) {
            renew(i, state_[i + 1], state_[i + shift]);
        }
        for (; i < firstLoop; ++i) {
            renew(i, state_[i + 1], state_[i + shift]);
        }
        for (; i < secondVectorised; ++i) {
            renew(i, state_[i + 1], state_[i - firstLoop]);
        }
        for (; i < stateSize - 1; ++i) {
            renew(i, state_[i + 1], state_[i - firstLoop]);
        }
        renew(stateSize - 1, state_[0], state_[shift - 1]);
        next_ = 0;
    }

    std::array<std::uint32_t, stateSize> state_;
    std::array<std::uint32_t, stateSize> tempered_;  // the words handed out, in order
    std::size_t next_ = stateSize;
};

}  // namespace trudgemere::testing
