// Whole games on the test machine: the yearly screens, offers and abilities
// working together with the rest of the year for all 31 years.
#include <gtest/gtest.h>

#include <random>

#include "testing/headless.h"

namespace trudgemere::testing {
namespace {

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Three players whose answers to the offers are drawn at random, refused
// answers and text among them.
std::vector<std::string> randomAnswers(std::uint32_t seed) {
    std::vector<std::string> lines{"3"};
    const char* players[] = {"Ann", "Ben", "Cat"};
    for (int p = 0; p < 3; ++p) {
        lines.push_back(players[p]);
        for (int n = 1; n <= 5; ++n)
            lines.push_back(std::string(players[p]) + "'s " + std::to_string(n));
    }
    std::mt19937 generator(seed);
    const char* answers[] = {"0",   "1", "2",   "3",  "4", "5", "",
                             "abc", "7", "2.5", "-1", "3", "1", "2"};
    for (int i = 0; i < 400; ++i) lines.push_back(answers[generator() % std::size(answers)]);
    return lines;
}

TEST(CareersGame, ThreePlayersThroughAllThirtyOneYears) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        std::vector<std::string> lines = randomAnswers(seed);
        // Each refused answer takes one more line; enough valid ones follow.
        HeadlessGame headless(lines);
        headless.random = ScriptedRandom({}, seed);
        Game& game = headless.game;

        std::array<CareerCounters, careerSlots> before{};
        int years = 0, hires = 0;
        game.afterPhase = [&](std::string_view phase) {
            for (int p = 1; p <= game.state.playerCount; ++p) {
                float sum = 0;
                for (int n = 1; n <= 5; ++n) {
                    const Person& person = game.person(p, n);
                    sum += person.earnings;
                    EXPECT_GE(person.earnings, 0);
                    EXPECT_GE(person.career, 0);
                    EXPECT_LE(person.career, 50);
                    if (person.career != 0) {
                        EXPECT_GE(person.rank, 1);
                        EXPECT_LE(person.rank, game.catalogue.career(person.career).rankCount);
                    }
                }
                EXPECT_EQ(game.player(p).fortune, sum) << phase << " year " << years;
            }
            if (phase != "showYearStatus") return;
            // Three offers a year, all of the war class in a war and none otherwise.
            float offers = 0;
            for (float c = 1; c <= 50; ++c) {
                const float made = game.counters(c).timesOffered - before[c].timesOffered;
                offers += made;
                if (made > 0) {
                    EXPECT_EQ(game.catalogue.career(c).rarity == "W", game.state.warActive == 1)
                        << c;
                }
                hires += static_cast<int>(game.counters(c).timesAccepted - before[c].timesAccepted);
            }
            EXPECT_EQ(offers, 3);
            before = game.state.counters;
            ++years;
        };
        headless.keyboard.typeLines(std::vector<std::string>(80, ""));
        EXPECT_TRUE(headless.run()) << seed;
        EXPECT_EQ(years, 31);
        EXPECT_GT(hires, 10);

        const std::string_view text = headless.transcript();
        EXPECT_EQ(count(text, "Years to go after this one: "), 30u);
        EXPECT_EQ(count(text, "Years to go after this one:  30 \n"), 1u);
        EXPECT_EQ(count(text, "Years to go after this one:  1 \n"), 1u);
        EXPECT_EQ(count(text, "** Final year **\n"), 1u);
        EXPECT_EQ(count(text, "Who would like to join the "), 93u);
        EXPECT_GE(count(text, "Which person (1 to 5) should take this job (0 for no-one)? "), 93u);
        // Fortunes in the sixth and fifteenth years only.
        for (const char* player : {"\nAnn   \x9C", "\nBen   \x9C", "\nCat   \x9C"}) {
            EXPECT_EQ(count(text, player), 2u) << player;
        }
        EXPECT_GT(count(text, " has become a "), 10u);
    }
}

}  // namespace
}  // namespace trudgemere::testing
