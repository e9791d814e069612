// The lab's table on standard output, UTF-8 text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "statistics.h"

namespace trudgemere::lab {

// 1234567 -> "1,234,567".
std::string withThousands(std::uint64_t number);

// Pounds rounded to the whole pound, halves away from zero: "£1,234,567"
// ("-£12" below zero).
std::string pounds(double amount);

// The 95 % interval of the mean as a table shows it: "±£1,530", or "n/a"
// where it is not known.
std::string intervalText(const StrategySummary& summary);

// One row per strategy: strategy, games, mean fortune, median, 10th and 90th
// percentile, the 95 % interval of the mean, share of games won; columns
// right-aligned (the names left-aligned) to their widest cell.
std::string tableText(const std::vector<StrategySummary>& summaries);

// The lines under the table: total games, wall time, games a second.
std::string footerText(std::uint64_t games, double seconds);

}  // namespace trudgemere::lab
