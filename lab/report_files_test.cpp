#include <gtest/gtest.h>

#include <cstdio>

#include "progress_bar.h"
#include "svg_chart.h"

namespace trudgemere::lab {
namespace {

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
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(svg.find(">Fortunes &amp; more</text>"), std::string::npos);
    // Under the box and in the legend.
    const std::string name = ">low &lt;1&gt;</text>";
    ASSERT_NE(svg.find(name), std::string::npos);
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

TEST(LabProgress, TheLineShowsGamesRateAndTimeLeft) {
    EXPECT_EQ(ProgressBar::line(5000, 10000, 2.0),
              "[##########..........] 5,000/10,000 games  2,500 games/s  0:02 left");
    EXPECT_EQ(ProgressBar::line(0, 600000, 0.5),
              "[....................] 0/600,000 games  0 games/s  ");
    EXPECT_EQ(ProgressBar::line(1000, 601000, 1.0),
              "[....................] 1,000/601,000 games  1,000 games/s  10:00 left");
}

TEST(LabProgress, NothingIsDrawnWhenDisabledOrInTheFirstSecond) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ProgressBar off(100, false, out);
    off.update(50);
    off.finish();
    ProgressBar quick(100, true, out);
    quick.update(50);
    quick.finish();
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

}  // namespace
}  // namespace trudgemere::lab
