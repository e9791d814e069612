// Gives any offer to the first person without a job; once all five work, it
// turns every offer down.
#include "strategy.h"

namespace trudgemere::lab {

namespace {

class FirstFree : public Strategy {
  public:
    int choosePerson(const OfferView& view) override {
        for (int n = 1; n <= 5; ++n) {
            if (view.people[n].career == 0) return n;
        }
        return 0;
    }
};

const StrategyRegistration registration{
    "first-free", "the first person without a job takes any offer",
    [](std::uint64_t) { return std::make_unique<FirstFree>(); }};

}  // namespace

}  // namespace trudgemere::lab
