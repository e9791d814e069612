#include "testing/mersenne_twister.h"

#include <gtest/gtest.h>

#include <random>

#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// Several twists' worth of words: each twist makes 624, and the words made
// by its second loop and its last word depend on those its first loop made.
constexpr int wordsCompared = 5 * 624 + 17;

class MersenneTwisterSeed : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MersenneTwisterSeed, GivesTheStandardEnginesStream) {
    std::mt19937 standard(GetParam());
    MersenneTwister ours(GetParam());
    for (int i = 0; i < wordsCompared; ++i) {
        ASSERT_EQ(ours(), standard()) << "word " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MersenneTwisterSeed,
                         ::testing::Values(0u, 1u, 2u, 5489u, 240u, 0x7FFFFFFFu, 0x80000000u,
                                           0xFFFFFFFFu),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

TEST(MersenneTwister, DefaultSeedAndReseedingMatchTheStandardEngine) {
    std::mt19937 standard;
    MersenneTwister ours;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours(), standard());
    // Reseeding part way through a twist starts the stream again from the top.
    standard.seed(77);
    ours.seed(77);
    for (int i = 0; i < 1300; ++i) ASSERT_EQ(ours(), standard());
}

TEST(MersenneTwister, BlocksAreTheStandardEnginesStreamInOrder) {
    for (const std::uint32_t seed : {1u, 5489u, 0xFFFFFFFFu}) {
        std::mt19937 standard(seed);
        MersenneTwister ours(seed);
        for (int block = 0; block < 3; ++block) {
            const auto& words = ours.nextBlock();
            for (std::size_t i = 0; i < words.size(); ++i) {
                ASSERT_EQ(words[i], standard())
                    << "seed " << seed << " block " << block << " word " << i;
            }
        }
    }
}

// The seeded random source the whole-game tests play with turns each word,
// a block at a time, into its top 24 bits over 2^24.
TEST(SeededRandom, DrawsAreTheStandardEnginesTop24BitsAcrossBlocks) {
    std::mt19937 standard(240);
    SeededRandom ours(240);
    for (int i = 0; i < 3 * 624 + 5; ++i) {
        const float expected = static_cast<float>(standard() >> 8) / 16777216.0f;
        ASSERT_EQ(ours.next(), expected) << "draw " << i;
    }
}

TEST(MersenneTwister, TenThousandthWordIsTheStandardsCheckValue) {
    // The C++ standard fixes this value for the 10000th word of a
    // default-constructed mt19937.
    MersenneTwister ours;
    for (int i = 1; i < 10000; ++i) ours();
    EXPECT_EQ(ours(), 4123659995u);
}

TEST(MersenneTwister, ServesTheStandardDistributions) {
    std::mt19937 standard(9);
    MersenneTwister ours(9);
    std::uniform_int_distribution<int> dice(1, 6);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(dice(ours), dice(standard));
}

}  // namespace
}  // namespace trudgemere::testing
