// Weighs careers by their path value, the figure the PATH name command lists
// (a promotion every year, then the top salary to the end, plus the prize).
// The person in the lowest-valued career (no job is worth nothing) takes the
// offer only when its value is more than twice theirs: a person who changes
// job starts again at the bottom, which costs more than most better careers
// make up for. (Over 40,000 two-player games against first-free, a margin of
// 1.75 to 2 earned the most; 1.25 lost a tenth of the fortune.) People in a
// career nobody can leave are passed over.
#include "commands/career_analysis.h"
#include "strategy.h"

namespace trudgemere::lab {

namespace {

constexpr float requiredGain = 2;

float pathValue(const Career& career) {
    return career.rankCount >= 1 ? careerPathValue(career) : 0;
}

class PathValue : public Strategy {
  public:
    int choosePerson(const OfferView& view) override {
        const int person = lowestValuedPerson(view, pathValue);
        if (person == 0) return 0;
        return pathValue(view.offer()) > requiredGain * pathValue(view.careerOf(person)) ? person
                                                                                         : 0;
    }
};

const StrategyRegistration registration{
    "path", "swaps a person when the offer's path value is over twice theirs",
    [](std::uint64_t) { return std::make_unique<PathValue>(); }};

}  // namespace

}  // namespace trudgemere::lab
