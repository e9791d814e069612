// What a lab strategy sees at a job offer and the one thing it answers, plus
// the list of strategies by name. A strategy file registers itself with
// StrategyRegistration, so adding a strategy means adding one file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/career.h"

namespace trudgemere::lab {

// One of the player's people as the status screen lists them.
struct PersonView {
    float career = 0;               // 0 = no job, else 1..50
    float rank = 0;                 // the rank whose title is shown
    float yearsSincePromotion = 0;  // the count the screen's waiting reminder gives
};

// The offer and the player's own people, as the screen shows them when the
// game asks "Which person (1 to 5) should take this job". The catalogue is
// the game's: a view is good for the one answer it is made for.
struct OfferView {
    const CareerCatalogue& catalogue;    // the careers, as the JOBLIST listing prints them
    float offeredCareer = 0;             // 1..50
    float yearsLeft = 0;                 // "Years to go after this one"
    std::array<PersonView, 6> people{};  // people 1..5; entry 0 unused

    const Career& offer() const { return catalogue.career(offeredCareer); }
    const Career& careerOf(int person) const { return catalogue.career(people[person].career); }
};

// A way of answering job offers. One instance plays one seat of one game.
class Strategy {
  public:
    virtual ~Strategy() = default;
    // The person (1..5) who should take the offer, or 0 for nobody.
    virtual int choosePerson(const OfferView& view) = 0;
};

// The careers whose people can never leave for another job.
inline constexpr float careerNobodyLeaves = 13;

// The person a strategy would replace first: the lowest `value` among people
// who can leave their career (ties go to the lower number); 0 when nobody can.
int lowestValuedPerson(const OfferView& view, const std::function<float(const Career&)>& value);

// Makes the strategy of one seat; `seed` is the seat's own random seed.
using StrategyFactory = std::function<std::unique_ptr<Strategy>(std::uint64_t seed)>;

struct StrategyKind {
    std::string name;
    std::string summary;  // one line for --help
    StrategyFactory make;
};

// Every registered strategy, sorted by name.
std::vector<StrategyKind> allStrategies();

// The strategy of this name, or nullptr.
const StrategyKind* findStrategy(const std::string& name);

// A static object of this type in a strategy's file adds it to the list.
struct StrategyRegistration {
    StrategyRegistration(std::string name, std::string summary, StrategyFactory make);
};

}  // namespace trudgemere::lab
