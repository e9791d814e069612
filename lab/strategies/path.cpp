// Weighs careers by their path value, the figure the PATH name command lists
// (a promotion every year, then the top salary to the end, plus the prize).
// The person in the lowest-valued career (no job is worth nothing) takes the
// offer only when its value beats theirs by a quarter, so a person is not
// pulled off a ladder for a career that is barely better. People in a career
// nobody can leave are passed over.
#include "commands/career_analysis.h"
#include "strategy.h"

namespace trudgemere::lab {

namespace {

constexpr float requiredGain = 1.25f;

float pathValue(const Career& career) {
    return career.rankCount >= 1 ? careerPathValue(career) : 0;
}

class PathValue : public Strategy {
public:
    int choosePerson(const OfferView& view) override {
        const int person = lowestValuedPerson(view, pathValue);
        if (person == 0) return 0;
        return pathValue(view.offer()) > requiredGain * pathValue(view.careerOf(person)) ? person : 0;
    }
};

const StrategyRegistration registration{
    "path", "swaps a person when the offer's path value beats theirs by 25 %",
    [](std::uint64_t) { return std::make_unique<PathValue>(); }};

}  // namespace

}  // namespace trudgemere::lab
