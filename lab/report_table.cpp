/*
 * Formats summaries and run figures as text and prints nothing itself. tableText() first turns the
 * figures into string cells, then layOut() pads them, since a column's width is known only after
 * all its rows have been seen. withThousands() groups the digits for both pounds() and the plain
 * counts.
 */
#include "report_table.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "messages.h"

namespace trudgemere::lab {

namespace {

template <std::size_t columns>
using Rows = std::vector<std::array<std::string, columns>>;

// The rows as columns two blanks apart, each as wide as its widest cell: the
// first column (the names) to the left, the figures to the right.
template <std::size_t columns>
std::string layOut(const Rows<columns>& rows) {
    std::array<std::size_t, columns> widths{};
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < columns; ++c)
            widths[c] = std::max(widths[c], columnsOf(row[c]));
    }
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < columns; ++c) {
            // Measured with columnsOf() and not size(), because signs such as the pound take more
            // than one byte in UTF-8.
            const std::string fill(widths[c] - columnsOf(row[c]), ' ');
            if (c > 0) text += "  ";
            text += c == 0 ? row[c] + fill : fill + row[c];
        }
        text += "\n";
    }
    return text;
}

std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * share);
    return text;
}

}  // namespace

std::string withThousands(std::uint64_t number) {
    std::string digits = std::to_string(number);
    // Works from the right so that the positions still to come do not shift: 1234567 takes a comma
    // at 4, then at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string pounds(double amount) {
    const double whole = std::round(amount);
    // The sign comes from the rounded value, so -0.4 prints as £0 and not as -£0.
    const std::string sign = whole < 0 ? "-" : "";
    return sign + "\u00A3" + withThousands(static_cast<std::uint64_t>(std::fabs(whole)));
}

std::string intervalText(const StrategySummary& summary) {
    return summary.meanMargin ? "\u00B1" + pounds(*summary.meanMargin) : "n/a";
}

std::string tableText(const std::vector<StrategySummary>& summaries) {
    // The heading is the first row, so it counts towards the column widths like the rows after it.
    Rows<5> means{{"strategy", "seats", "mean fortune", "95 % interval", "won"}};
    Rows<6> spread{{"strategy", "10th pct", "25th pct", "median", "75th pct", "90th pct"}};
    for (const StrategySummary& s : summaries) {
        // A strategy that sat at no table (more strategies than seats) has no figures.
        const auto money = [&](double amount) { return s.games > 0 ? pounds(amount) : "n/a"; };
        means.push_back({s.name, withThousands(s.games), money(s.mean), intervalText(s),
                         s.games > 0 ? percent(s.wonShare) : "n/a"});
        spread.push_back(
            {s.name, money(s.p10), money(s.p25), money(s.median), money(s.p75), money(s.p90)});
    }
    return layOut(means) + "\n" + layOut(spread);
}

std::string footerText(std::uint64_t games, double seconds) {
    char time[64];
    std::snprintf(time, sizeof time, "%.1f s", seconds);
    // A run measured at zero seconds shows a rate of 0 instead of dividing by zero.
    const double rate = seconds > 0 ? static_cast<double>(games) / seconds : 0;
    return "total games     " + withThousands(games) + "\n" + "wall time       " + time + "\n" +
           "games a second  " + withThousands(static_cast<std::uint64_t>(std::llround(rate))) +
           "\n";
}

}  // namespace trudgemere::lab
