// The lab's chart: one box plot of final fortunes per strategy, as a plain
// SVG document written by hand (no plotting library).
#pragma once

#include <string>
#include <vector>

#include "statistics.h"

namespace trudgemere::lab {

// A whole SVG document: a title, a fortune axis in pounds with gridlines, for
// each strategy a box from the 25th to the 75th percentile, a median line,
// whiskers from the 10th to the 90th percentile, a mark at the mean and a bar
// of its 95 % interval beside the box, the mean and the interval written
// under the strategy's name ("interval n/a" where it is not known), and a
// legend naming the strategies and the marks. The same summaries always give
// the same bytes.
std::string svgChart(const std::vector<StrategySummary>& summaries, const std::string& title);

// The step of the fortune axis: 1, 2 or 5 times a power of ten, giving at
// most about six steps up to `top` (pounds).
double axisStep(double top);

}  // namespace trudgemere::lab
