/*
 * Checks the chart, the JSON report and the progress line through the text they produce. The chart
 * and JSON tests turn small hand-made samples into summaries with summariseSample() and search the
 * output for exact fragments, so the expected figures also depend on the statistics. The progress
 * tests call line() with fixed times, use a pseudo-terminal to set window widths, and write to
 * temporary files where no terminal is wanted.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "json_report.h"
#include "progress_bar.h"
#include "svg_chart.h"

namespace trudgemere::lab {
namespace {

// In the positive cases the step goes into the top value at most five times: 3.8 times for
// 7,600,000, exactly five for the others. A top of zero still gets a step above zero.
TEST(LabChart, TheAxisStepsAreRoundNumbers) {
    EXPECT_DOUBLE_EQ(axisStep(7600000), 2000000);
    EXPECT_DOUBLE_EQ(axisStep(5000000), 1000000);
    EXPECT_DOUBLE_EQ(axisStep(1000000), 200000);
    EXPECT_DOUBLE_EQ(axisStep(250), 50);
    EXPECT_DOUBLE_EQ(axisStep(0), 1);
}

TEST(LabChart, EveryStrategyHasItsBoxLabelAndLegendEntry) {
    StrategySummary low = summariseSample("low <1>", {0, 100000, 200000}, 0);
    StrategySummary high = summariseSample("high", {3000000, 3100000, 3500000}, 3);
    const std::string svg = svgChart({low, high}, "Fortunes & more");
    // rfind() with position 0 can match only at the start, so this asks for a prefix.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(svg.find(">Fortunes &amp; more</text>"), std::string::npos);
    // Under the box and in the legend.
    const std::string name = ">low &lt;1&gt;</text>";
    ASSERT_NE(svg.find(name), std::string::npos);
    // The second search starts one past the first match, so it succeeds only when the name appears
    // twice.
    EXPECT_NE(svg.find(name, svg.find(name) + 1), std::string::npos);
    // The highest mark, the 90th percentile of 3,420,000, under the top of
    // 4,000,000 in steps of 1,000,000.
    EXPECT_NE(svg.find(">\u00A31,000,000</text>"), std::string::npos);
    EXPECT_NE(svg.find(">\u00A34,000,000</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">\u00A35,000,000</text>"), std::string::npos);
    for (const char* mark : {">final fortune<", ">strategy<", ">median<", ">mean<",
                             ">25th to 75th pct<", ">10th to 90th pct<"}) {
        EXPECT_NE(svg.find(mark), std::string::npos) << mark;
    }
    EXPECT_EQ(svg, svgChart({low, high}, "Fortunes & more"));
}

TEST(LabChart, EachMeanShowsItsIntervalOrSaysItHasNone) {
    // Three fortunes: t(0.975, 2) × 100,000 / sqrt(3) = 248,414 either side.
    const StrategySummary three = summariseSample("three", {900000, 1000000, 1100000}, 1);
    // A single fortune has a mean but no spread to estimate from, so its margin stays unset; an
    // empty sample has neither.
    const StrategySummary one = summariseSample("one", {2000000}, 1);
    const StrategySummary none = summariseSample("none", {}, 0);
    const std::string svg = svgChart({three, one, none}, "t");
    EXPECT_NE(svg.find(">\u00A31,000,000</text>"), std::string::npos);
    EXPECT_NE(svg.find(">\u00B1\u00A3248,414</text>"), std::string::npos);
    EXPECT_NE(svg.find(">interval n/a</text>"), std::string::npos);
    EXPECT_NE(svg.find(">no seats</text>"), std::string::npos);
    EXPECT_NE(svg.find(">mean's 95 % interval</text>"), std::string::npos);
    // An unknown interval must not pass for one of zero width.
    EXPECT_EQ(svg.find("\u00B1\u00A30<"), std::string::npos);
    EXPECT_EQ(svg.find("NaN"), std::string::npos);
    // A bar for the one interval known, and one in the legend.
    std::size_t bars = 0;
    for (std::size_t at = svg.find("<g class=\"mean-interval\">"); at != std::string::npos;
         at = svg.find("<g class=\"mean-interval\">", at + 1))
        ++bars;
    EXPECT_EQ(bars, 2u);
}

TEST(LabJson, WritesShortestNumbers) {
    EXPECT_EQ(jsonNumber(6751624.3125), "6751624.3125");
    EXPECT_EQ(jsonNumber(0.1), "0.1");
    EXPECT_EQ(jsonNumber(-0.0), "0");
    // The product overflows to infinity, which JSON cannot express as a number.
    EXPECT_EQ(jsonNumber(1e300 * 1e300), "null");
}

TEST(LabJson, TheDocumentHoldsTheRunAndEveryStrategysFigures) {
    // The plan holds the addresses of these two, so they have to outlive the jsonReport() call.
    // The quotes in the second name show that strings are escaped.
    const StrategyKind a{"a", "", {}}, quote{"say \"hi\"", "", {}};
    RunPlan plan;
    plan.players = 2;
    plan.games = 1;
    // The largest seed needs all 20 digits; passed through a double it would come out as
    // 18446744073709551616.
    plan.seed = UINT64_MAX;
    plan.strategies = {&a, &quote};
    plan.threads = 7;
    // The summaries are passed separately from the plan, which lets "idle" be a row with no seats
    // though the plan does not name it.
    const std::string json = jsonReport(
        plan, {summariseSample("a", {100, 300}, 1), summariseSample("say \"hi\"", {5000}, 0),
               summariseSample("idle", {}, 0)});
    const std::string run =
        "\"run\": {\"players\": 2, \"games\": 1, \"seed\": "
        "18446744073709551615, \"strategies\": [\"a\", \"say \\\"hi\\\"\"]}";
    EXPECT_NE(json.find(run), std::string::npos) << json;
    // The threads do not change the results, so they are not written.
    EXPECT_EQ(json.find("threads"), std::string::npos);
    // a: mean 200, s = 141.42, margin 12.706205 × 141.42 / sqrt(2) = 1270.62.
    EXPECT_NE(json.find("\"mean_fortune\": 200,\n      \"mean_95_low\": -1070.62"),
              std::string::npos)
        << json;
    // One seat: no interval. No seat: no figures at all.
    EXPECT_NE(json.find("\"mean_fortune\": 5000,\n      \"mean_95_low\": null,\n"
                        "      \"mean_95_high\": null,"),
              std::string::npos)
        << json;
    EXPECT_NE(
        json.find("\"strategy\": \"idle\",\n      \"seats\": 0,\n      \"mean_fortune\": null,"),
        std::string::npos)
        << json;
    EXPECT_EQ(json.rfind("{\n  \"program\": \"trudgemere-lab\",\n", 0), 0u);
    EXPECT_EQ(json.substr(json.size() - 8), "}\n  ]\n}\n");
}

TEST(LabProgress, TheLineShowsGamesRateAndTimeLeft) {
    EXPECT_EQ(ProgressBar::line(5000, 10000, 2.0),
              "[##########..........] 5,000/10,000 games  2,500 games/s  0:02 left");
    // No games done means a rate of zero, and with it no time left to show.
    EXPECT_EQ(ProgressBar::line(0, 600000, 0.5),
              "[....................] 0/600,000 games  0 games/s");
    EXPECT_EQ(ProgressBar::line(1000, 601000, 1.0),
              "[....................] 1,000/601,000 games  1,000 games/s  10:00 left");
}

// However narrow the window, the line stays shorter than it (a line as wide
// as the window would wrap on some terminals), giving up what matters least.
TEST(LabProgress, TheLineFitsTheWindow) {
    struct Case {
        int columns;
        std::uint64_t done, total;
        double seconds;
        std::string line;
    };
    // At 50 columns the room is 49: the first set's 44 characters of figures fit, the second's 54
    // do not and lose the rate. At 5 columns "50 %" fills the room of 4 exactly; at 4 columns
    // nothing fits.
    const Case cases[] = {
        {200, 5000, 10000, 2,
         "[##########..........] 5,000/10,000 games  2,500 games/s  0:02 left"},
        {80, 1234567, 10000000, 10,
         "[##..................] 1,234,567/10,000,000 games  123,457 games/s  1:11 left"},
        {60, 5000, 10000, 2, "[######......] 5,000/10,000 games  2,500 games/s  0:02 left"},
        {50, 5000, 10000, 2, "5,000/10,000 games  2,500 games/s  0:02 left"},
        {50, 1234567, 10000000, 10, "1,234,567/10,000,000 games  1:11 left"},
        {20, 5000, 10000, 2, "50 %  0:02 left"},
        {20, 10000000, 10000000, 10, "100 %  0:00 left"},
        {5, 5000, 10000, 2, "50 %"},
        {4, 5000, 10000, 2, ""},
        {1, 5000, 10000, 2, ""},
    };
    for (const Case& c : cases) {
        const std::string line = ProgressBar::line(c.done, c.total, c.seconds, c.columns);
        EXPECT_EQ(line, c.line) << c.columns;
        EXPECT_LT(static_cast<int>(line.size()), c.columns) << c.columns;
    }
}

// The window's width comes from the terminal, then COLUMNS, then 80.
TEST(LabProgress, TheWidthIsTheTerminalsThenColumnsThenEighty) {
    // A pseudo-terminal plays the window: sizes set on the master side are read back through the
    // terminal side. The grant and unlock have to come before the open, and O_NOCTTY keeps it from
    // becoming the test's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = 50;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    EXPECT_EQ(terminalColumns(terminal, "132"), 50);
    size.ws_col = 20;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    EXPECT_EQ(terminalColumns(terminal, nullptr), 20);
    // A terminal that does not know its width.
    size.ws_col = 0;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    EXPECT_EQ(terminalColumns(terminal, "132"), 132);
    close(terminal);
    close(master);

    // A plain file has no window size, so the ioctl fails and the variable alone decides.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    for (const auto& [variable, columns] :
         std::initializer_list<std::pair<const char*, int>>{{"120", 120},
                                                            {nullptr, 80},
                                                            {"", 80},
                                                            {"wide", 80},
                                                            {"0", 80},
                                                            {"-5", 80},
                                                            {"80x", 80}}) {
        EXPECT_EQ(terminalColumns(fileno(file), variable), columns)
            << (variable ? variable : "unset");
    }
    std::fclose(file);
}

TEST(LabProgress, NothingIsDrawnWhenDisabledOrInTheFirstSecond) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ProgressBar off(100, false, out);
    off.update(50);
    off.finish();
    // Enabled, but updated within a second of construction, so nothing is drawn and finish() has
    // nothing to clear. The test relies on those calls being that close together.
    ProgressBar quick(100, true, out);
    quick.update(50);
    quick.finish();
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

}  // namespace
}  // namespace trudgemere::lab
