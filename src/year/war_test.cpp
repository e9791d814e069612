#include "year/war.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testing/test_platform.h"

namespace trudgemere {
namespace {

using testing::TestGame;

constexpr float outbreak = 0;  // a draw that gives warRoll 1
constexpr float calm = .5f;    // any draw from 1/220 up gives no outbreak

const std::string yearEnd = "Info -> That is the end of the year.";
const std::string warLine = "Info -> Britain invades France. Prepare for WAR!";
const std::string peaceLine = "Info -> UN brokers peace. The war is OVER!";

struct War : ::testing::Test {
    TestGame t;

    // Plays the war step and the notice of the years `from` down to `to`, each
    // year drawing `outbreak` when its yearsLeft is in `outbreakYears`. Records
    // warActive as the next year's offers see it.
    std::vector<float> playYears(float from, float to, std::vector<float> outbreakYears) {
        std::vector<float> activeAfter;
        for (float year = from; year >= to; --year) {
            t.game.state.yearsLeft = year;
            bool breaks = false;
            for (float y : outbreakYears) breaks = breaks || y == year;
            t.random.add({breaks ? outbreak : calm});
            updateWar(t.game);
            announceYearEnd(t.game);
            activeAfter.push_back(t.game.state.warActive);
        }
        return activeAfter;
    }

    // The notices printed so far, one per line.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        const std::string_view text = t.game.screen.transcript();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            result.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }

    // The year ends printed before the line `line` at its `nth` appearance.
    int yearsBefore(const std::string& line, int nth = 1) const {
        int years = 0;
        for (const std::string& l : lines()) {
            if (l == line && --nth == 0) return years;
            if (l == yearEnd) ++years;
        }
        return -1;
    }
};

TEST_F(War, NoWarBreaksOutInTheLastSevenYears) {
    playYears(6, 0, {6, 5, 4, 3, 2, 1, 0});
    EXPECT_EQ(t.game.state.warActive, 0);
    EXPECT_EQ(t.game.state.warStartYear, -100);
    EXPECT_EQ(lines(), std::vector<std::string>(7, yearEnd));
    EXPECT_EQ(t.random.draws(), 7u) << "the draw is made every year";
    EXPECT_EQ(t.clock.sleeps, std::vector<double>(7, 2));
}

TEST_F(War, AWarAtSevenYearsLeftGovernsTheLastSevenOffersAndEndsInTheLastYear) {
    const std::vector<float> active = playYears(7, 0, {7});
    // After the years 7..1 the next offers are war offers; after year 0 there are none.
    EXPECT_EQ(active, (std::vector<float>{1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(t.game.state.warStartYear, -100);
    const std::vector<std::string> printed = lines();
    ASSERT_EQ(printed.size(), 10u);
    EXPECT_EQ(printed[0], warLine);
    EXPECT_EQ(printed[7], yearEnd);
    EXPECT_EQ(printed[8], peaceLine) << "peace comes before the last year's notice";
    EXPECT_EQ(printed[9], yearEnd);
    EXPECT_EQ(t.clock.sleeps.front(), 4);
    EXPECT_EQ(t.clock.sleeps[t.clock.sleeps.size() - 2], 2);
}

TEST_F(War, TheNoticesColours) {
    t.game.state.yearsLeft = 7;
    t.random.add({outbreak});
    updateWar(t.game);
    announceYearEnd(t.game);
    const Screen& screen = t.game.screen;
    EXPECT_EQ(screen.rowColours(1).substr(0, warLine.size()),
              std::string(8, 'F') + std::string(warLine.size() - 8, 'C'));
    EXPECT_EQ(screen.rowColours(2).substr(0, yearEnd.size()), std::string(yearEnd.size(), 'F'));
    EXPECT_EQ(screen.colour(), 15);

    t.game.state.yearsLeft = 0;
    t.random.add({calm});
    updateWar(t.game);
    EXPECT_EQ(testing::trimmedRow(screen, 3), peaceLine);
    EXPECT_EQ(screen.rowColours(3).substr(0, peaceLine.size()), std::string(peaceLine.size(), 'C'));
}

TEST_F(War, ASecondOutbreakRestartsTheWar) {
    const std::vector<float> active = playYears(20, 0, {20, 15});
    EXPECT_EQ(yearsBefore(warLine, 1), 0);
    EXPECT_EQ(yearsBefore(warLine, 2), 5);
    // Peace seven years after the second outbreak (year 8), not after the first (13).
    EXPECT_EQ(yearsBefore(peaceLine), 12);
    EXPECT_EQ(yearsBefore(peaceLine, 2), -1);
    for (std::size_t i = 0; i < active.size(); ++i) {
        EXPECT_EQ(active[i], i < 12 ? 1 : 0) << "after year " << 20 - static_cast<int>(i);
    }
}

TEST_F(War, AnOutbreakInTheYearAWarWouldEndCancelsThePeace) {
    playYears(27, 20, {27, 20});
    EXPECT_EQ(yearsBefore(peaceLine), -1);
    EXPECT_EQ(yearsBefore(warLine, 2), 7);
    EXPECT_EQ(t.game.state.warActive, 1);
    EXPECT_EQ(t.game.state.warStartYear, 20);
    playYears(19, 13, {});
    EXPECT_EQ(yearsBefore(peaceLine), 14);
    EXPECT_EQ(t.game.state.warActive, 0);
}

TEST_F(War, OnlyTheDrawOfOneStartsAWar) {
    // 1 + floor(220 × r) is 1 only for r below 1/220; the float nearest 1/220
    // lies just below it, the next one just above.
    struct Case {
        float r;
        bool war;
    };
    for (const Case c : {Case{0, true}, Case{1.0f / 220, true},
                         Case{std::nextafter(1.0f / 220, 1.0f), false}, Case{.999f, false}}) {
        t.game.state = GameState{};
        t.game.state.yearsLeft = 30;
        t.random.add({c.r});
        updateWar(t.game);
        EXPECT_EQ(t.game.state.warActive, c.war ? 1 : 0) << c.r;
        EXPECT_EQ(t.game.state.warStartYear, c.war ? 30 : -100) << c.r;
    }
}

}  // namespace
}  // namespace trudgemere
