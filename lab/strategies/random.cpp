// Answers every offer with a person number from 0 to 5 at random, from the
// seat's own seeded generator.
#include "strategy.h"

namespace trudgemere::lab {

namespace {

class RandomAnswers : public Strategy {
  public:
    explicit RandomAnswers(std::uint64_t seed) : state_(seed) {}

    int choosePerson(const OfferView&) override { return static_cast<int>(next() % 6); }

  private:
    // splitmix64: small, fast and good enough to pick one of six answers.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

const StrategyRegistration registration{
    "random", "answers 0 to 5 at random",
    [](std::uint64_t seed) { return std::make_unique<RandomAnswers>(seed); }};

}  // namespace

}  // namespace trudgemere::lab
