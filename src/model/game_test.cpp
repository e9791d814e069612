#include "model/game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
            for (int n = 1; n <= peoplePerPlayer; ++n) expected.push_back({p, n, &t.game.person(p, n)});
        }
        std::vector<Visit> visited;
        forEachPerson(t.game, [&](int p, int n, Person& person) { visited.push_back({p, n, &person}); });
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
