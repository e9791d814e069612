/*
 * Keeps the strategies in one map by name, filled as the static StrategyRegistration objects are
 * constructed and read by allStrategies and findStrategy; lowestValuedPerson is the choice that
 * strategies ranking careers by a value share.
 */
#include "strategy.h"

#include <algorithm>
#include <map>

namespace trudgemere::lab {

namespace {

// Built on first use, so registrations in other files' static objects find it.
std::map<std::string, StrategyKind>& registry() {
    static std::map<std::string, StrategyKind> kinds;
    return kinds;
}

}  // namespace

int lowestValuedPerson(const OfferView& view, const std::function<float(const Career&)>& value) {
    int lowest = 0;
    float lowestValue = 0;
    for (int n = 1; n <= 5; ++n) {
        if (view.people[n].career == careerNobodyLeaves) continue;
        const float v = value(view.careerOf(n));
        // Zero means nobody is chosen yet, so the first candidate counts even when their value is
        // above lowestValue's starting 0.
        if (lowest == 0 || v < lowestValue) {
            lowest = n;
            lowestValue = v;
        }
    }
    return lowest;
}

std::vector<StrategyKind> allStrategies() {
    std::vector<StrategyKind> kinds;
    for (const auto& [name, kind] : registry()) kinds.push_back(kind);
    return kinds;
}

const StrategyKind* findStrategy(const std::string& name) {
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : &found->second;
}

StrategyRegistration::StrategyRegistration(std::string name, std::string summary,
                                           StrategyFactory make) {
    StrategyKind kind{name, std::move(summary), std::move(make)};
    // emplace leaves an existing entry alone, so of two registrations under one name the first
    // stays.
    registry().emplace(std::move(name), std::move(kind));
}

}  // namespace trudgemere::lab
