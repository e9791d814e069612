// The lab's JSON file: the options of the run and the figures of the table,
// one object per strategy, fortunes in pounds. Like the chart and the CSV it
// depends on the plan and the results alone (not on the threads or the time
// taken), so the same options give the same bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lab_run.h"
#include "statistics.h"

namespace trudgemere::lab {

// The whole document, ending in a newline:
//   {"program": "trudgemere-lab", "version": "4.07",
//    "run": {"players": 4, "games": 1000, "seed": 1, "strategies": [...]},
//    "strategies": [{"strategy": "path", "seats": 800, "mean_fortune": ...,
//      "mean_95_low": ..., "mean_95_high": ..., "won_share": ..., "p10": ...,
//      "p25": ..., "median": ..., "p75": ..., "p90": ..., "minimum": ...,
//      "maximum": ...}, ...]}
// The interval's bounds are null where it is not known (a single seat).
std::string jsonReport(const RunPlan& plan, const std::vector<StrategySummary>& summaries);

// A finite number in the fewest digits that read back as it; null otherwise.
std::string jsonNumber(double value);

}  // namespace trudgemere::lab
