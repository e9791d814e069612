#include "lab_game.h"

#include <gtest/gtest.h>

#include <map>

#include "catalogue/catalogue.h"
#include "lab_run.h"
#include "statistics.h"
#include "testing/headless.h"

namespace trudgemere::lab {
namespace {

std::vector<const StrategyKind*> strategiesNamed(const std::vector<std::string>& names) {
    std::vector<const StrategyKind*> kinds;
    for (const std::string& name : names) {
        kinds.push_back(findStrategy(name));
        EXPECT_NE(kinds.back(), nullptr) << name;
    }
    return kinds;
}

// The game the headless runner plays from the lab's set-up and these answers,
// on the engine seed of the lab's game.
struct Replay : testing::HeadlessGame {
    Replay(std::uint64_t runSeed, std::uint64_t game, int players, const std::vector<int>& answers)
        : HeadlessGame(linesFor(players, answers)) {
        random = testing::ScriptedRandom({}, engineSeed(runSeed, game));
    }
    static std::vector<std::string> linesFor(int players, const std::vector<int>& answers) {
        std::vector<std::string> lines = setUpLines(players);
        for (int answer : answers) lines.push_back(std::to_string(answer));
        lines.resize(lines.size() + 20);  // the Press RETURN prompts of the end screens
        return lines;
    }
};

// The retirement notices of player p's people ("P<p>n1" to "P<p>n5").
int retirementsShown(std::string_view transcript, int p) {
    const std::string prefix = "Info -> P" + std::to_string(p) + "n";
    int count = 0;
    for (std::size_t at = transcript.find(prefix); at != std::string::npos;
         at = transcript.find(prefix, at + 1)) {
        if (transcript.compare(at + prefix.size() + 1, 22, " has retired from the ") == 0) ++count;
    }
    return count;
}

TEST(LabGame, AStrategysGamesAgreeWithTheGameItself) {
    const auto seats = strategiesNamed({"path", "random", "top-salary", "first-free"});
    int retirements = 0;
    for (std::uint64_t game : {1u, 2u, 3u, 77u}) {
        SCOPED_TRACE("game " + std::to_string(game));
        std::vector<SeatResult> lab(seats.size());
        std::vector<int> answers;
        playLabGame(11, game, seats, lab.data(), &answers);
        ASSERT_EQ(answers.size(), 31 * seats.size());

        Replay replay(11, game, static_cast<int>(seats.size()), answers);
        ASSERT_TRUE(replay.run());
        for (int p = 1; p <= static_cast<int>(seats.size()); ++p) {
            EXPECT_GT(lab[p - 1].fortune, 0) << "seat " << p;
            EXPECT_EQ(replay.game.player(p).fortune, lab[p - 1].fortune) << "seat " << p;
            int awards = 0;
            for (int n = 1; n <= peoplePerPlayer; ++n) {
                for (int c = 1; c < careerSlots; ++c)
                    awards += holdsAward(replay.game.person(p, n), c) ? 1 : 0;
            }
            EXPECT_EQ(lab[p - 1].awards, awards) << "seat " << p;
            EXPECT_EQ(lab[p - 1].retirements, retirementsShown(replay.transcript(), p))
                << "seat " << p;
            retirements += lab[p - 1].retirements;
        }
    }
    EXPECT_GT(retirements, 0);
}

// Records the offers it is shown (their catalogue only lives as long as the
// game) and turns them all down.
class Spy : public Strategy {
  public:
    explicit Spy(std::vector<OfferView>& seen) : seen_(seen) {}
    int choosePerson(const OfferView& view) override {
        seen_.push_back(view);
        return 0;
    }

  private:
    std::vector<OfferView>& seen_;
};

// Plays game `game` of run seed 5 with two spies and checks the careers they
// were shown against the game's own count of offers per career. True when a
// war career was among them.
bool spiesSawTheOffers(std::uint64_t game) {
    std::vector<OfferView> seen;
    const StrategyKind spy{"spy", "", [&](std::uint64_t) { return std::make_unique<Spy>(seen); }};
    std::vector<SeatResult> lab(2);
    std::vector<int> answers;
    playLabGame(5, game, {&spy, &spy}, lab.data(), &answers);
    EXPECT_EQ(seen.size(), 62u);
    if (seen.size() != 62u) return false;
    EXPECT_EQ(seen.front().yearsLeft, 30);
    EXPECT_EQ(seen.back().yearsLeft, 0);

    // With no statistics file before it, the game's counts are its own offers alone.
    Replay replay(5, game, 2, answers);
    EXPECT_TRUE(replay.run());
    std::map<float, float> shown;
    bool war = false;
    CareerCatalogue catalogue;  // the views' own catalogue went with their game
    loadCatalogueText(catalogue, storedCatalogueText());
    for (const OfferView& view : seen) {
        EXPECT_GE(view.offeredCareer, 1);
        ++shown[view.offeredCareer];
        war = war || catalogue.career(view.offeredCareer).rarity == "W";
    }
    for (int c = 1; c < careerSlots; ++c) {
        EXPECT_EQ(replay.game.counters(c).timesOffered, shown[static_cast<float>(c)])
            << "career " << c;
    }
    return war;
}

// Four career names belong to a war career and a career of peace; the
// strategy is told the one on offer.
TEST(LabGame, StrategiesSeeTheCareersTheGameOffers) {
    EXPECT_FALSE(spiesSawTheOffers(9));
    std::uint64_t game = 1;
    while (game < 200 && !spiesSawTheOffers(game)) ++game;
    EXPECT_LT(game, 200u) << "no game with a war";
}

TEST(LabGame, NeverEarnsExactlyNothing) {
    RunPlan plan;
    plan.players = 2;
    plan.games = 60;
    plan.seed = 3;
    plan.threads = 2;
    plan.strategies = strategiesNamed({"never", "first-free"});
    const RunResults results = runGames(plan);
    for (std::uint64_t g = 1; g <= plan.games; ++g) {
        for (int p = 1; p <= plan.players; ++p) {
            const SeatResult& seat = results.seats[(g - 1) * 2 + static_cast<std::size_t>(p - 1)];
            if (plan.strategies[seatStrategy(plan, g, p)]->name != "never") continue;
            EXPECT_EQ(seat.fortune, 0.0f);
            EXPECT_EQ(seat.retirements, 0);
            EXPECT_EQ(seat.awards, 0);
        }
    }
    const std::vector<StrategySummary> rows = summarise(plan, results);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "never");
    EXPECT_EQ(rows[0].games, 60u);
    EXPECT_EQ(rows[0].maximum, 0);
    EXPECT_EQ(rows[0].wonShare, 0);
    EXPECT_GT(rows[1].mean, 1000000);
    EXPECT_EQ(rows[1].wonShare, 1);
}

TEST(LabGame, ResultsDoNotDependOnTheThreads) {
    RunPlan plan;
    plan.players = 2;
    plan.games = 100;
    plan.seed = 8;
    plan.strategies = strategiesNamed({"random", "path", "top-salary"});
    plan.threads = 1;
    const RunResults one = runGames(plan);
    plan.threads = 8;
    const RunResults eight = runGames(plan);
    ASSERT_EQ(one.seats.size(), 200u);
    for (std::size_t i = 0; i < one.seats.size(); ++i) {
        EXPECT_EQ(one.seats[i].fortune, eight.seats[i].fortune) << i;
        EXPECT_EQ(one.seats[i].retirements, eight.seats[i].retirements) << i;
        EXPECT_EQ(one.seats[i].awards, eight.seats[i].awards) << i;
    }
}

}  // namespace
}  // namespace trudgemere::lab
