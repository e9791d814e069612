/*
 * Runs sleepInLooks against a made-up time of day, so nothing really waits: each sleep is noted
 * and moves the time on, and the next look reads it.
 */
#include "model/platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace trudgemere {
namespace {

// A time of day that moves only by the sleeps, and jumps where told.
struct Timeline {
    double now = 100;
    // Infinity means no jump, as the time never reaches it.
    double jumpAt = INFINITY, jumpTo = 0;
    std::vector<double> sleeps;

    double sleepUntil(double end) {
        return sleepInLooks(
            end,
            [this](double seconds) {
                sleeps.push_back(seconds);
                now += seconds;
                if (now >= jumpAt) {
                    now = jumpTo;
                    jumpAt = INFINITY;
                }
            },
            [this] { return now; });
    }
};

TEST(SleepInLooks, SleepsAQuarterSecondAtMostBetweenLooksToTheEnd) {
    Timeline time;
    EXPECT_EQ(time.sleepUntil(100.6), 100.6);
    ASSERT_EQ(time.sleeps.size(), 3u);
    EXPECT_EQ(time.sleeps[0], 0.25);
    EXPECT_EQ(time.sleeps[1], 0.25);
    // Only near 0.1, because 100.6 has no exact double and the last sleep is what remains after
    // 100.5.
    EXPECT_NEAR(time.sleeps[2], 0.1, 1e-12);
}

TEST(SleepInLooks, WakesAtTheFirstLookThatSeesTheTimeGoBack) {
    Timeline time;
    time.jumpAt = 100.4;  // seen at the look after the second quarter second
    time.jumpTo = 3;
    // The second sleep reaches 100.5, past 100.4, so the look reads 3, below the earlier 100.25.
    EXPECT_EQ(time.sleepUntil(102), 3);
    EXPECT_EQ(time.sleeps.size(), 2u);
}

TEST(SleepInLooks, AnEndReachedOrNoEndAtAllSleepsNothing) {
    // A comparison with NaN is false, so the loop is never entered.
    for (const double end : {99.0, 100.0, std::nan("")}) {
        Timeline time;
        EXPECT_EQ(time.sleepUntil(end), 100) << end;
        EXPECT_TRUE(time.sleeps.empty()) << end;
    }
}

}  // namespace
}  // namespace trudgemere
