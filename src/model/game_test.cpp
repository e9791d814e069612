#include "model/game.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "model/awards_held.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// A whole draw is 1 + floor(n r) worked out in double, whatever n is: the
// quick path for the usual range must agree with the floor everywhere else.
TEST(DrawWhole, IsOnePlusTheFloorOfTheScaledDraw) {
    const struct {
        float n, r, whole;
    } cases[] = {
        {50, 0, 1},
        {50, 0.99999994f, 50},
        {1000, 0.7295f, 730},
        {6, 0.5f, 4},  // a product that is whole already
        {0, 0.75f, 1},
        {-3, 0.5f, -1},  // below zero the floor is not the truncation
        {-3, 0.25f, 0},
        {-0.5f, 0.5f, 0},
        {3e9f, 0.9f, 2700000001.f},  // beyond a 32-bit integer
        {-3e9f, 0.9f, -2699999999.f},
        {2147483648.f, 0.99999994f, 2147483520.f},
        // Either side of the quick path's upper edge, 2^31, and at it.
        {2147483520.f, 0.99999994f, 2147483392.f},
        {2147483648.f, 1.0f, 2147483648.f},
        {-0.0f, 0.5f, 1},
        {INFINITY, 0.5f, INFINITY},
        {-INFINITY, 0.5f, -INFINITY},
    };
    for (const auto& c : cases) {
        TestGame t;
        t.random.add({c.r});
        EXPECT_EQ(t.game.drawWhole(c.n), c.whole) << c.n << " x " << c.r;
        EXPECT_EQ(c.whole, static_cast<float>(1 + std::floor(static_cast<double>(c.n) * c.r)));
    }
}

TEST(DrawWhole, NotANumberStaysNotANumber) {
    TestGame t;
    t.random.add({0.5f});
    EXPECT_TRUE(std::isnan(t.game.drawWhole(std::nanf(""))));
}

// The held bits, read sixteen awards at a time, are the bits a plain loop
// over the awards sets, for whole arrays of mixed values: drawn, and with
// the awards held at the edges of the groups of sixteen.
TEST(HeldAwards, AreThePlainLoopsBitsForWholeArrays) {
    const float values[] = {1, 0, -0.0f, 2, -1, 0.99999994f, 1.0000001f, NAN, INFINITY};
    std::vector<std::array<float, careerSlots>> tables(3);
    tables[1].fill(1);
    for (const std::size_t k : {1, 15, 16, 17, 31, 32, 33, 47, 48, 49, 50}) tables[2][k] = 1;
    std::mt19937 draw(7);
    for (int t = 0; t < 200; ++t) {
        std::array<float, careerSlots> awards;
        // Mostly held in some tables, mostly not in others.
        const unsigned ones = draw() % 4;
        for (float& award : awards) {
            award = draw() % 4 < ones ? 1 : values[draw() % std::size(values)];
        }
        tables.push_back(awards);
    }
    for (const auto& awards : tables) {
        std::uint64_t plain = 0;
        for (int k = 1; k < careerSlots; ++k) {
            if (awards[static_cast<std::size_t>(k)] == 1) plain |= std::uint64_t{1} << k;
        }
        EXPECT_EQ(heldAwards(awards), plain);
    }
}

// The walk over every person visits what the plain nested loop over the
// players in play and their five people reaches, in the same order, with the
// player count held within the table's room.
TEST(ForEachPerson, VisitsEveryPersonOfThePlayersInPlayInOrder) {
    struct Visit {
        int player, person;
        const Person* at;
        bool operator==(const Visit&) const = default;
    };
    for (const float count : {0.0f, 1.0f, 2.5f, 6.0f, 7.0f}) {
        TestGame t;
        t.game.state.playerCount = count;
        std::vector<Visit> expected;
        for (int p = 1; p <= count && p <= maxPlayers; ++p) {
            for (int n = 1; n <= peoplePerPlayer; ++n) {
                expected.push_back({p, n, &t.game.person(p, n)});
            }
        }
        std::vector<Visit> visited;
        forEachPerson(t.game, [&](int p, int n, Person& person) {
            visited.push_back({p, n, &person});
        });
        EXPECT_EQ(visited, expected) << count << " players";

        std::vector<Visit> visitedConst;
        const Game& constGame = t.game;
        forEachPerson(constGame, [&](int p, int n, const Person& person) {
            visitedConst.push_back({p, n, &person});
        });
        EXPECT_EQ(visitedConst, expected) << count << " players";
    }
}

}  // namespace
}  // namespace trudgemere::testing
