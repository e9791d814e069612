/*
 * Reduces the seat results of a run to one summary per strategy name. summarise() walks the games
 * in order, credits each seat's fortune and share of the win to its strategy's row, then hands
 * each row to summariseSample(). That computes the mean, its margin through studentT975(), and the
 * percentiles. Samples are held whole in memory, because the percentiles need them sorted.
 */
#include "statistics.h"

#include <algorithm>
#include <cmath>

namespace trudgemere::lab {

namespace {

// The normal quantile for a two-sided 95 % interval.
constexpr double z95 = 1.959963984540054;

// t(0.975, df) for df 1 to 30.
constexpr double smallSampleT[] = {
    12.7062047, 4.3026527, 3.1824463, 2.7764451, 2.5705818, 2.4469119, 2.3646243, 2.3060041,
    2.2621572,  2.2281389, 2.2009852, 2.1788128, 2.1603687, 2.1447867, 2.1314495, 2.1199053,
    2.1098156,  2.1009220, 2.0930241, 2.0859634, 2.0796138, 2.0738731, 2.0686576, 2.0638986,
    2.0595386,  2.0555294, 2.0518305, 2.0484071, 2.0452296, 2.0422725};

}  // namespace

double studentT975(std::uint64_t degreesOfFreedom) {
    // Zero is treated as one, which also keeps the table index below from wrapping.
    if (degreesOfFreedom == 0) degreesOfFreedom = 1;
    if (degreesOfFreedom <= std::size(smallSampleT)) return smallSampleT[degreesOfFreedom - 1];
    // The Cornish-Fisher expansion of t in powers of 1/df around the normal
    // quantile (Abramowitz and Stegun 26.7.5), to the fourth term.
    const double v = static_cast<double>(degreesOfFreedom);
    const double z = z95, z2 = z * z;
    const double z3 = z2 * z, z5 = z3 * z2, z7 = z5 * z2, z9 = z7 * z2;
    const double g1 = (z3 + z) / 4;
    const double g2 = (5 * z5 + 16 * z3 + 3 * z) / 96;
    const double g3 = (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / 384;
    const double g4 = (79 * z9 + 776 * z7 + 1482 * z5 - 1920 * z3 - 945 * z) / 92160;
    return z + g1 / v + g2 / (v * v) + g3 / (v * v * v) + g4 / (v * v * v * v);
}

double percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    // The position may fall between two neighbours: for 10, 20, 30, 40 and a fraction of 0.25 it
    // is 0.75, which gives 17.5.
    const double position = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // A single value or a fraction of 1 has no neighbour above.
    if (below + 1 >= sorted.size()) return sorted.back();
    const double weight = position - static_cast<double>(below);
    return sorted[below] + weight * (sorted[below + 1] - sorted[below]);
}

StrategySummary summariseSample(std::string name, std::vector<double> fortunes, double wins) {
    StrategySummary summary;
    summary.name = std::move(name);
    summary.games = fortunes.size();
    // An empty sample keeps the summary's defaults, and games at 0 tells it from a real one.
    if (fortunes.empty()) return summary;
    const double n = static_cast<double>(fortunes.size());
    double sum = 0;
    for (double f : fortunes) sum += f;
    summary.mean = sum / n;
    // One value leaves n - 1 at zero, so the margin stays unset.
    if (fortunes.size() > 1) {
        double squares = 0;
        for (double f : fortunes) squares += (f - summary.mean) * (f - summary.mean);
        summary.meanMargin =
            studentT975(fortunes.size() - 1) * std::sqrt(squares / (n - 1)) / std::sqrt(n);
    }
    // percentile() needs ascending order; the vector was taken by value, so it can be sorted in
    // place.
    std::sort(fortunes.begin(), fortunes.end());
    summary.minimum = fortunes.front();
    summary.p10 = percentile(fortunes, 0.10);
    summary.p25 = percentile(fortunes, 0.25);
    summary.median = percentile(fortunes, 0.50);
    summary.p75 = percentile(fortunes, 0.75);
    summary.p90 = percentile(fortunes, 0.90);
    summary.maximum = fortunes.back();
    summary.wonShare = wins / n;
    return summary;
}

std::vector<StrategySummary> summarise(const RunPlan& plan, const RunResults& results) {
    // Strategies named more than once share one row.
    std::vector<std::string> names;
    std::vector<std::size_t> row(plan.strategies.size());
    for (std::size_t s = 0; s < plan.strategies.size(); ++s) {
        const auto found = std::find(names.begin(), names.end(), plan.strategies[s]->name);
        // For a new name this is names.size(), the very index the push below gives it, so it must
        // be read first: a, b, a gives rows 0, 1, 0.
        row[s] = static_cast<std::size_t>(found - names.begin());
        if (found == names.end()) names.push_back(plan.strategies[s]->name);
    }
    std::vector<std::vector<double>> fortunes(names.size());
    std::vector<double> wins(names.size(), 0);
    const auto players = static_cast<std::size_t>(plan.players);
    for (std::uint64_t g = 1; g <= plan.games; ++g) {
        // Seats lie game after game, and games count from 1: with 4 players, game 3 starts at
        // index 8.
        const SeatResult* seats = &results.seats[(g - 1) * players];
        float best = seats[0].fortune;
        for (std::size_t p = 1; p < players; ++p) best = std::max(best, seats[p].fortune);
        int winners = 0;
        // Exact comparison holds here because best is a copy of one of these values.
        for (std::size_t p = 0; p < players; ++p) winners += seats[p].fortune == best ? 1 : 0;
        for (int p = 1; p <= plan.players; ++p) {
            const std::size_t r = row[seatStrategy(plan, g, p)];
            const SeatResult& seat = seats[p - 1];
            fortunes[r].push_back(static_cast<double>(seat.fortune) * 1000);
            // Tied winners split the game: two at the top get 0.5 each, so the shares add up to
            // one win.
            if (seat.fortune == best) wins[r] += 1.0 / winners;
        }
    }
    std::vector<StrategySummary> summaries;
    for (std::size_t r = 0; r < names.size(); ++r) {
        summaries.push_back(summariseSample(names[r], std::move(fortunes[r]), wins[r]));
    }
    return summaries;
}

}  // namespace trudgemere::lab
