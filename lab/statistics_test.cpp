#include "statistics.h"

#include <gtest/gtest.h>

#include "messages.h"
#include "report_table.h"
#include "testing/shell_support.h"

namespace trudgemere::lab {
namespace {

// Published two-sided 95 % critical values of t.
TEST(LabStatistics, StudentsTMatchesItsTablesAndTendsToTheNormal) {
    const std::pair<std::uint64_t, double> known[] = {
        {1, 12.706},  {2, 4.303},    {3, 3.182},       {5, 2.571},         {10, 2.228},
        {29, 2.045},  {30, 2.042},   {31, 2.040},      {40, 2.021},        {60, 2.000},
        {120, 1.980}, {1000, 1.962}, {1000000, 1.960}, {UINT64_MAX, 1.960}};
    for (const auto& [df, t] : known) EXPECT_NEAR(studentT975(df), t, 0.0005) << df;
    // From the table to the expansion and on, t only falls.
    for (std::uint64_t df = 1; df < 200; ++df)
        EXPECT_GT(studentT975(df), studentT975(df + 1)) << df;
    EXPECT_GT(studentT975(UINT64_MAX), 1.959963984);
}

TEST(LabStatistics, SummariseAHandWorkedSample) {
    // Fortunes 0, 100, 200, 300 and 1000 pounds: mean 320; squared deviations
    // sum to 628000, so s = sqrt(628000 / 4) = 396.2323 and the 95 % margin is
    // t(0.975, 4) × s / sqrt(5) = 2.776445 × 396.2323 / 2.236068 = 491.9873
    // (the normal 1.96 would give 347.3). Ranks (n - 1) × p: the 10th
    // percentile lies 0.4 of the way from 0 to 100 (40), the 90th 0.6 of the
    // way from 300 to 1000 (720).
    const StrategySummary s = summariseSample("x", {300, 0, 1000, 200, 100}, 2.5);
    EXPECT_EQ(s.games, 5u);
    EXPECT_DOUBLE_EQ(s.mean, 320);
    ASSERT_TRUE(s.meanMargin.has_value());
    EXPECT_NEAR(*s.meanMargin, 491.9873, 0.001);
    EXPECT_DOUBLE_EQ(s.minimum, 0);
    EXPECT_DOUBLE_EQ(s.p10, 40);
    EXPECT_DOUBLE_EQ(s.p25, 100);
    EXPECT_DOUBLE_EQ(s.median, 200);
    EXPECT_DOUBLE_EQ(s.p75, 300);
    EXPECT_DOUBLE_EQ(s.p90, 720);
    EXPECT_DOUBLE_EQ(s.maximum, 1000);
    EXPECT_DOUBLE_EQ(s.wonShare, 0.5);
}

TEST(LabStatistics, OneValueHasNoIntervalAndEvenSamplesTakeTheMiddlePair) {
    const StrategySummary one = summariseSample("x", {7}, 1);
    EXPECT_FALSE(one.meanMargin.has_value());
    EXPECT_EQ(intervalText(one), "n/a");
    // Two equal values: an interval, and it is a point.
    const StrategySummary same = summariseSample("x", {7, 7}, 1);
    ASSERT_TRUE(same.meanMargin.has_value());
    EXPECT_DOUBLE_EQ(*same.meanMargin, 0);
    EXPECT_EQ(intervalText(same), "\u00B1\u00A30");
    EXPECT_DOUBLE_EQ(one.median, 7);
    EXPECT_DOUBLE_EQ(one.p90, 7);
    EXPECT_DOUBLE_EQ(summariseSample("x", {1, 2, 3, 10}, 0).median, 2.5);
    EXPECT_DOUBLE_EQ(percentile({}, 0.5), 0);
}

// Two games of three players with strategies a and b: the seats of the run
// take a, b in turn, so game 1 seats a b a and game 2 seats b a b.
TEST(LabStatistics, SeatsTakeTheStrategiesInTurnAndTiesShareTheWin) {
    const StrategyKind a{"a", "", {}}, b{"b", "", {}};
    RunPlan plan;
    plan.players = 3;
    plan.games = 2;
    plan.strategies = {&a, &b};
    EXPECT_EQ(seatStrategy(plan, 1, 1), 0u);
    EXPECT_EQ(seatStrategy(plan, 1, 2), 1u);
    EXPECT_EQ(seatStrategy(plan, 2, 1), 1u);
    EXPECT_EQ(seatStrategy(plan, 2, 2), 0u);

    RunResults results;
    // Game 1: a 2,000.5, b 1,500, a 2,000.5 (thousands): the two a seats tie.
    // Game 2: b 10, a 30, b 20: a wins alone.
    results.seats = {{2000.5f, 1, 1}, {1500, 0, 0}, {2000.5f, 2, 1},
                     {10, 0, 0},      {30, 0, 0},   {20, 0, 0}};
    const std::vector<StrategySummary> rows = summarise(plan, results);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "a");
    EXPECT_EQ(rows[0].games, 3u);
    EXPECT_DOUBLE_EQ(rows[0].mean, (2000500.0 * 2 + 30000) / 3);
    EXPECT_DOUBLE_EQ(rows[0].wonShare, (0.5 + 0.5 + 1) / 3);
    EXPECT_EQ(rows[1].games, 3u);
    EXPECT_DOUBLE_EQ(rows[1].wonShare, 0);
    EXPECT_DOUBLE_EQ(rows[1].median, 20000);

    // Pounds: a has 30,000, 2,000,500, 2,000,500 (s = 1,137,669, margin
    // t(0.975, 2) × s / sqrt(3) = 4.302653 × 1,137,669 / 1.732051 = 2,826,126);
    // b has 10,000, 20,000, 1,500,000 (s = 857,380, margin 2,129,849). The
    // percentiles lie (n - 1) × p ranks up: b's 75th half way from 20,000 to
    // 1,500,000, its 90th 0.8 of the way.
    EXPECT_EQ(tableText(rows),
              "strategy  seats  mean fortune  95 % interval     won\n"
              "a             3    \u00A31,343,667    \u00B1\u00A32,826,126  66.7 %\n"
              "b             3      \u00A3510,000    \u00B1\u00A32,129,849   0.0 %\n"
              "\n"
              "strategy  10th pct    25th pct      median    75th pct    90th pct\n"
              "a         \u00A3424,100  \u00A31,015,250  \u00A32,000,500  \u00A32,000,500  "
              "\u00A32,000,500\n"
              "b          \u00A312,000     \u00A315,000     \u00A320,000    \u00A3760,000  "
              "\u00A31,204,000\n");
}

// The widest figures a run can give in practice, and a strategy that sat at
// no table: every line within 80 columns, and no figures made up.
TEST(LabStatistics, TheTablesFitEightyColumns) {
    StrategySummary wide = summariseSample("twelve-chars", {0, 99999999}, 1);
    wide.games = 60000000;
    const StrategySummary none = summariseSample("idle", {}, 0);
    const std::string text = tableText({wide, none});
    for (const std::string& line : trudgemere::testing::linesOf(text))
        EXPECT_LE(columnsOf(line), 80u) << line;
    EXPECT_NE(text.find("\u00B1\u00A3635,310,229"), std::string::npos) << text;
    EXPECT_NE(text.find("idle                   0           n/a            n/a     n/a"),
              std::string::npos)
        << text;
}

TEST(LabStatistics, MoneyIsWholePoundsWithThousandsSeparators) {
    EXPECT_EQ(pounds(0), "\u00A30");
    EXPECT_EQ(pounds(999.5), "\u00A31,000");
    EXPECT_EQ(pounds(1234567.4), "\u00A31,234,567");
    EXPECT_EQ(pounds(-1500), "-\u00A31,500");
    EXPECT_EQ(withThousands(1000000), "1,000,000");
    EXPECT_EQ(withThousands(999), "999");
    EXPECT_EQ(footerText(1000, 2.0),
              "total games     1,000\nwall time       2.0 s\ngames a second  500\n");
}

}  // namespace
}  // namespace trudgemere::lab
