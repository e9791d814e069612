#include "report_table.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace trudgemere::lab {

namespace {

// Characters, not bytes: "£" and "±" are two bytes each in UTF-8.
std::size_t widthOf(const std::string& text) {
    std::size_t width = 0;
    for (unsigned char c : text) width += (c & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

std::string padded(const std::string& text, std::size_t width, bool left) {
    const std::string fill(width - widthOf(text), ' ');
    return left ? text + fill : fill + text;
}

std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * share);
    return text;
}

}  // namespace

std::string withThousands(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string pounds(double amount) {
    const double whole = std::round(amount);
    const std::string sign = whole < 0 ? "-" : "";
    return sign + "\u00A3" + withThousands(static_cast<std::uint64_t>(std::fabs(whole)));
}

std::string intervalText(const StrategySummary& summary) {
    return summary.meanMargin ? "\u00B1" + pounds(*summary.meanMargin) : "n/a";
}

std::string tableText(const std::vector<StrategySummary>& summaries) {
    constexpr std::size_t columns = 8;
    std::vector<std::array<std::string, columns>> rows{{"strategy", "games", "mean fortune",
                                                        "median", "10th pct", "90th pct",
                                                        "95 % \u00B1", "won"}};
    for (const StrategySummary& s : summaries) {
        // A strategy that sat at no table (more strategies than seats) has no figures.
        const auto money = [&](double amount) { return s.games > 0 ? pounds(amount) : "n/a"; };
        rows.push_back({s.name, withThousands(s.games), money(s.mean), money(s.median),
                        money(s.p10), money(s.p90), intervalText(s),
                        s.games > 0 ? percent(s.wonShare) : "n/a"});
    }
    std::array<std::size_t, columns> widths{};
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], widthOf(row[c]));
    }
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0) text += "  ";
            text += padded(row[c], widths[c], c == 0);
        }
        text += "\n";
    }
    return text;
}

std::string footerText(std::uint64_t games, double seconds) {
    char time[64];
    std::snprintf(time, sizeof time, "%.1f s", seconds);
    const double rate = seconds > 0 ? static_cast<double>(games) / seconds : 0;
    return "total games     " + withThousands(games) + "\n" + "wall time       " + time + "\n" +
           "games a second  " + withThousands(static_cast<std::uint64_t>(std::llround(rate))) +
           "\n";
}

}  // namespace trudgemere::lab
