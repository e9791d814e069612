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

// Two tables of one row per strategy, a blank line between them: first the
// seats played, the mean fortune, its 95 % interval and the share of games
// won; then the 10th, 25th, 50th, 75th and 90th percentiles. The figures are
// right-aligned, the names left-aligned, two blanks apart, so that both
// tables fit 80 columns for names of up to 12 characters, 60 million seats
// and fortunes below £100 million.
std::string tableText(const std::vector<StrategySummary>& summaries);

// The lines under the table: total games, wall time, games a second.
std::string footerText(std::uint64_t games, double seconds);

}  // namespace trudgemere::lab
