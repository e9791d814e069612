/*
 * Checks the built-in strategies by name, through the same registry the lab uses, mostly by which
 * of five people they pick for one offer. The fixture loads the stored catalogue afresh for each
 * of its tests, and its helper turns a list of careers into an OfferView, makes a new strategy and
 * returns its choice. The expected answers rest on the salaries and path values in that catalogue,
 * so a change to its careers can shift them. The last test looks at the list itself and needs no
 * catalogue.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/catalogue.h"
#include "strategy.h"

namespace trudgemere::lab {
namespace {

// Careers used below: 1 Church (top salary 72, path value 2136), 2 Army (112,
// 2944), 3 Police (90, 2597), 8 Factory (110, 3110), 10 Computer Scientists
// (43, 1368), 14 Acting Profession (130, 3626), 34 Shop (40, 1288), 13 the
// career nobody leaves.
struct StrategyCase : ::testing::Test {
    StrategyCase() { loadCatalogueText(catalogue, storedCatalogueText()); }

    // Plays one offer: careers[0] belongs to person 1, up to careers[4] for person 5, and 0 means
    // no job. The name must be a registered one, as the lookup is dereferenced at once.
    int answer(const std::string& strategy, float offer, std::array<float, 5> careers) {
        OfferView view{catalogue};
        view.offeredCareer = offer;
        view.yearsLeft = 20;
        for (int n = 1; n <= 5; ++n)
            view.people[n] = {careers[n - 1], careers[n - 1] == 0 ? 0.0f : 1.0f, 0};
        return findStrategy(strategy)->make(1)->choosePerson(view);
    }

    CareerCatalogue catalogue;
};

TEST_F(StrategyCase, FirstFreeTakesTheFirstPersonWithoutAJob) {
    EXPECT_EQ(answer("first-free", 2, {1, 0, 3, 0, 1}), 2);
    EXPECT_EQ(answer("first-free", 2, {1, 1, 3, 2, 1}), 0);
    EXPECT_EQ(answer("never", 2, {0, 0, 0, 0, 0}), 0);
}

TEST_F(StrategyCase, TopSalaryReplacesTheLowestTopSalaryWithAHigherOne) {
    EXPECT_EQ(answer("top-salary", 2, {3, 1, 3, 2, 2}), 2);      // Church's 72 is the lowest
    EXPECT_EQ(answer("top-salary", 3, {2, 3, 3, 2, 3}), 0);      // 90 beats none of 90, 112
    EXPECT_EQ(answer("top-salary", 1, {2, 2, 0, 2, 2}), 3);      // no job is the lowest of all
    EXPECT_EQ(answer("top-salary", 2, {13, 13, 3, 13, 13}), 3);  // nobody leaves career 13
    EXPECT_EQ(answer("top-salary", 2, {13, 13, 13, 13, 13}), 0);
}

TEST_F(StrategyCase, PathSwapsOnlyForMoreThanTwiceTheLowestValue) {
    EXPECT_EQ(answer("path", 8, {3, 3, 10, 3, 34}), 5);  // 3110 > 2 × 1288, Shop is the lowest
    EXPECT_EQ(answer("path", 8, {3, 3, 10, 3, 3}), 3);   // 3110 > 2 × 1368
    EXPECT_EQ(answer("path", 14, {2, 1, 2, 2, 2}), 0);   // 3626 < 2 × 2136
    EXPECT_EQ(answer("path", 10, {2, 3, 2, 0, 2}), 4);   // anything beats no job
    // Were 13 not passed over, person 1 would be the lowest and 3626 > 2 × 1577 = 3154 would pick
    // them; as it is, Church is compared, and 3626 < 2 × 2136 = 4272.
    EXPECT_EQ(answer("path", 14, {13, 1, 1, 1, 1}),
              0);  // 13 (1577) is lowest, but nobody leaves it
    EXPECT_EQ(answer("path", 34, {34, 34, 34, 34, 34}), 0);  // never the career they hold
}

TEST_F(StrategyCase, RandomAnswersEveryNumberFromNoneToFive) {
    auto strategy = findStrategy("random")->make(42);
    OfferView view{catalogue};
    view.offeredCareer = 1;
    std::array<int, 6> counts{};
    for (int i = 0; i < 600; ++i) {
        const int person = strategy->choosePerson(view);
        ASSERT_GE(person, 0);
        ASSERT_LE(person, 5);
        ++counts[static_cast<std::size_t>(person)];
    }
    // 600 answers over six numbers average 100 each, so 60 leaves room for chance; the fixed seed
    // makes the counts the same on every run.
    for (int count : counts) EXPECT_GT(count, 60);
    // The same seed gives the same answers.
    auto again = findStrategy("random")->make(42), other = findStrategy("random")->make(43);
    auto first = findStrategy("random")->make(42);
    int same = 0, differ = 0;
    for (int i = 0; i < 50; ++i) {
        const int a = first->choosePerson(view);
        same += a == again->choosePerson(view) ? 1 : 0;
        differ += a != other->choosePerson(view) ? 1 : 0;
    }
    EXPECT_EQ(same, 50);
    // Different seeds may still agree on single answers, about one in six by chance, so one
    // difference is enough.
    EXPECT_GT(differ, 0);
}

TEST(StrategyList, TheBuiltInStrategiesAreListedByName) {
    std::vector<std::string> names;
    for (const StrategyKind& kind : allStrategies()) names.push_back(kind.name);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* name : {"never", "first-free", "random", "top-salary", "path"}) {
        ASSERT_NE(findStrategy(name), nullptr) << name;
        EXPECT_EQ(findStrategy(name)->name, name);
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    EXPECT_EQ(findStrategy("greedy"), nullptr);
}

}  // namespace
}  // namespace trudgemere::lab
