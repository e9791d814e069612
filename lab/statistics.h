// The figures of the lab's table and chart: per strategy, the distribution of
// the final fortunes of its seats and its share of the games won.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab_run.h"

namespace trudgemere::lab {

struct StrategySummary {
    std::string name;
    std::uint64_t games = 0;  // seats it played, one per game at each seat
    // Final fortunes in pounds.
    double mean = 0;
    // Half the width of the 95 % interval of the mean; none for a single
    // fortune, whose spread (and so the interval) cannot be told.
    std::optional<double> meanMargin;
    double minimum = 0, p10 = 0, p25 = 0, median = 0, p75 = 0, p90 = 0, maximum = 0;
    // Games won over games played: the best fortune at the table wins, and a
    // win shared by k seats counts 1/k to each.
    double wonShare = 0;
};

// The 0.975 quantile of Student's t distribution with `degreesOfFreedom`
// (at least 1): the factor of a two-sided 95 % interval. Exact to seven
// digits up to 30 degrees of freedom, from the Cornish-Fisher expansion
// beyond (within 3e-8 there), tending to the normal 1.959964.
double studentT975(std::uint64_t degreesOfFreedom);

// The value at `fraction` (0..1) of sorted values, interpolated linearly
// between the two nearest ranks, as the usual median is. 0 for no values.
double percentile(const std::vector<double>& sorted, double fraction);

// One summary per distinct strategy, in the order the plan first names them.
// The figures depend on the plan and the results only.
std::vector<StrategySummary> summarise(const RunPlan& plan, const RunResults& results);

// The summary of one strategy's fortunes (pounds) and its win shares. The
// interval of the mean is Student's: t(0.975, n - 1) standard errors.
StrategySummary summariseSample(std::string name, std::vector<double> fortunes, double wins);

}  // namespace trudgemere::lab
