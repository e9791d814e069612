// Turns down every offer: nobody ever works, so the fortune stays at nothing.
#include "strategy.h"

namespace trudgemere::lab {

namespace {

class Never : public Strategy {
  public:
    int choosePerson(const OfferView&) override { return 0; }
};

const StrategyRegistration registration{"never", "turns down every offer",
                                        [](std::uint64_t) { return std::make_unique<Never>(); }};

}  // namespace

}  // namespace trudgemere::lab
