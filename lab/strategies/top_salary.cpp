// Chases the top salaries: the person whose career has the lowest top salary
// (no job counts as none) takes the offer when its top salary is higher.
// People in a career nobody can leave are passed over.
#include "strategy.h"

namespace trudgemere::lab {

namespace {

float topSalary(const Career& career) {
    const int top = static_cast<int>(career.rankCount);
    return top >= 1 && top <= maxRanks ? career.ranks[top].salary : 0;
}

class TopSalary : public Strategy {
  public:
    int choosePerson(const OfferView& view) override {
        const int person = lowestValuedPerson(view, topSalary);
        if (person == 0) return 0;
        return topSalary(view.offer()) > topSalary(view.careerOf(person)) ? person : 0;
    }
};

const StrategyRegistration registration{
    "top-salary", "replaces the lowest top salary with a higher one",
    [](std::uint64_t) { return std::make_unique<TopSalary>(); }};

}  // namespace

}  // namespace trudgemere::lab
