#include "records/career_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "records/record_file_format.h"
#include "records/records_test_support.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

TEST(CareerStatisticsFile, WrittenAndReadBackTheSame) {
    TestGame t;
    t.game.state.gamesPlayed = 4;
    t.game.state.grandTotal = 12345.5f;
    for (int c = 1; c <= 50; ++c) {
        t.game.counters(c).timesOffered = static_cast<float>(3 * c);
        t.game.counters(c).timesAccepted = static_cast<float>(c);
        t.game.counters(c).offeredThisGame = 1;  // never saved
    }
    ASSERT_TRUE(saveCareerStatistics(t.game));
    const std::vector<std::string> lines = crlfLines(t.files.files["TR3.TXT"]);
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], " 4 ");
    EXPECT_EQ(lines[1], " 12345.5 ");
    EXPECT_EQ(lines[2], " 3 ");
    EXPECT_EQ(lines[3], " 1 ");
    EXPECT_EQ(lines[101], " 50 ");

    TestGame other;
    other.files.files = t.files.files;
    loadCareerStatistics(other.game);
    EXPECT_EQ(other.game.state.gamesPlayed, 4);
    EXPECT_EQ(other.game.state.grandTotal, 12345.5f);
    for (int c = 1; c <= 50; ++c) {
        EXPECT_EQ(other.game.counters(c).timesOffered, static_cast<float>(3 * c));
        EXPECT_EQ(other.game.counters(c).timesAccepted, static_cast<float>(c));
        EXPECT_EQ(other.game.counters(c).offeredThisGame, 0);
    }
}

TEST(CareerStatisticsFile, MissingShortAndGarbageFilesGiveZeros) {
    TestGame t;
    loadCareerStatistics(t.game);
    EXPECT_EQ(t.game.state.gamesPlayed, 0);
    EXPECT_EQ(t.game.counters(50).timesAccepted, 0);
    EXPECT_EQ(trimmedRow(t.game.screen, 1), "");  // a missing file is not worth a notice

    t.files.files["TR3.TXT"] = " 7 \r\n 700 \r\n 5 \r\n";
    loadCareerStatistics(t.game);
    EXPECT_EQ(t.game.state.gamesPlayed, 7);
    EXPECT_EQ(t.game.state.grandTotal, 700);
    EXPECT_EQ(t.game.counters(1).timesOffered, 5);
    EXPECT_EQ(t.game.counters(1).timesAccepted, 0);
    EXPECT_EQ(t.game.counters(2).timesOffered, 0);

    t.files.files["TR3.TXT"] = "lots\r\n" + std::string(1 << 20, '7') + "\r\n" +
                               std::string("\0\x80 9", 4) + "\r\n 1E+60 \r\n-2,5\r\n";
    loadCareerStatistics(t.game);
    EXPECT_EQ(t.game.state.gamesPlayed, 0);
    EXPECT_EQ(t.game.state.grandTotal, 3.4028235e38f);  // 255 sevens: beyond a float
    EXPECT_EQ(t.game.counters(1).timesOffered, 0);
    EXPECT_EQ(t.game.counters(1).timesAccepted, 3.4028235e38f);
    EXPECT_EQ(t.game.counters(2).timesOffered, -2);
}

// Record files in memory whose reading fails while `failing` is set.
class FlakyFiles : public MemoryRecordFiles {
  public:
    Result<std::optional<RecordText>> readLines(const std::string& name, std::size_t maxLines,
                                                std::size_t maxLineLength) override {
        if (failing) return Failure{"Input/output error"};
        return MemoryRecordFiles::readLines(name, maxLines, maxLineLength);
    }
    bool failing = false;
};

// Two games played at once on one set of record files, each on a machine of
// its own otherwise.
struct GamesSharingFiles {
    FlakyFiles files;
    TestMachine firstMachine, secondMachine;
    Game first{on(firstMachine)};
    Game second{on(secondMachine)};

    Platform on(TestMachine& m) {
        return {m.keyboard, m.clock, m.random, m.calendar, files, m.printer};
    }
};

// What a game adds to the statistics: `players` results worth `total` in
// all, career 3 offered twice and taken once, and `career` offered once.
void addResults(Game& game, float players, float total, int career) {
    game.state.gamesPlayed += players;
    game.state.grandTotal += total;
    game.counters(3).timesOffered += 2;
    game.counters(3).timesAccepted += 1;
    game.counters(career).timesOffered += 1;
}

TEST(CareerStatisticsFile, TwoGamesPlayedAtOnceBothCount) {
    const struct {
        const char* name;
        std::optional<std::string> atStart;
        // Games played, the grand total, career 3's offers and acceptances.
        const char *games, *total, *offered, *accepted;
    } cases[] = {
        {"a file at the start", " 10 \r\n 1000.25 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 5 \r\n 2 \r\n",
         " 13 ", " 1350.75 ", " 9 ", " 4 "},
        {"no file at the start", std::nullopt, " 3 ", " 350.5 ", " 4 ", " 2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GamesSharingFiles games;
        if (c.atStart) games.files.files["TR3.TXT"] = *c.atStart;
        loadCareerStatistics(games.first);
        loadCareerStatistics(games.second);
        addResults(games.first, 2, 300.5f, 7);
        addResults(games.second, 1, 50, 50);
        ASSERT_TRUE(saveCareerStatistics(games.second));
        ASSERT_TRUE(saveCareerStatistics(games.first));

        const std::string saved = games.files.files["TR3.TXT"];
        const std::vector<std::string> lines = crlfLines(saved);
        ASSERT_EQ(lines.size(), 102u);
        EXPECT_EQ(lines[0], c.games);
        EXPECT_EQ(lines[1], c.total);
        EXPECT_EQ(lines[6], c.offered);
        EXPECT_EQ(lines[7], c.accepted);
        EXPECT_EQ(lines[14], " 1 ");   // career 7, offered in the first game
        EXPECT_EQ(lines[100], " 1 ");  // career 50, offered in the second
        EXPECT_EQ(lines[101], " 0 ");

        // The first game now holds every game's totals, for the screens that
        // follow, and a second save adds nothing twice.
        TestGame reader;
        reader.files.files = games.files.files;
        loadCareerStatistics(reader.game);
        EXPECT_EQ(games.first.state.gamesPlayed, reader.game.state.gamesPlayed);
        EXPECT_EQ(games.first.state.grandTotal, reader.game.state.grandTotal);
        for (int career = 1; career <= 50; ++career) {
            EXPECT_EQ(games.first.counters(career).timesOffered,
                      reader.game.counters(career).timesOffered);
            EXPECT_EQ(games.first.counters(career).timesAccepted,
                      reader.game.counters(career).timesAccepted);
        }
        ASSERT_TRUE(saveCareerStatistics(games.first));
        EXPECT_EQ(games.files.files["TR3.TXT"], saved);
    }
}

// The bytes of the game's own 102 numbers, as the file lays them out.
std::string ownNumbers(Game& game) {
    RecordFileBytes bytes(102, 0);
    bytes.addNumber(game.state.gamesPlayed);
    bytes.addNumber(game.state.grandTotal);
    for (int c = 1; c <= 50; ++c) {
        bytes.addNumber(game.counters(c).timesOffered);
        bytes.addNumber(game.counters(c).timesAccepted);
    }
    return bytes.take();
}

TEST(CareerStatisticsFile, AFileNoOtherGameChangedIsWrittenWithTheGamesOwnNumbers) {
    std::string longFile;
    for (int i = 0; i < 150; ++i) longFile += " " + std::to_string(i * 7) + ".5 \r\n";
    const std::optional<std::string> starts[] = {
        std::nullopt,
        "",
        " 7 \r\n 700 \r\n 5 \r\n",
        // Numbers beyond a float, tiny, negative, and not in the game's own form.
        " 1E+60 \r\n 1E-30 \r\n 0 \r\n-0\r\n -2,5 \r\n 5.50 \r\nlots\r\n 0.1 \r\n 1E+30 \r\n",
        longFile,
    };
    for (const std::optional<std::string>& start : starts) {
        SCOPED_TRACE(start ? start->substr(0, 40) : "no file");
        TestGame t;
        if (start) t.files.files["TR3.TXT"] = *start;
        loadCareerStatistics(t.game);
        addResults(t.game, 2, 620.3f, 1);
        t.game.counters(2).timesOffered += 1;
        // Far from the 1E+30 a file may hold there: the difference added back
        // to the file's number would lose it.
        t.game.counters(4).timesOffered = 0.1f;
        const std::string own = ownNumbers(t.game);
        ASSERT_TRUE(saveCareerStatistics(t.game));
        EXPECT_EQ(t.files.files["TR3.TXT"], own);
        EXPECT_EQ(ownNumbers(t.game), own);  // the game's numbers are left as they were
    }
}

TEST(CareerStatisticsFile, AFileThatCouldNotBeReadAtTheStartOrAtTheSaveIsNotSavedOver) {
    const struct {
        bool failsAtStart, failsAtSave;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fails at the start " << c.failsAtStart
                                          << ", at the save " << c.failsAtSave);
        GamesSharingFiles games;
        Game& game = games.first;
        const std::string precious = " 41 \r\n 4100 \r\n";
        games.files.files["TR3.TXT"] = precious;
        games.files.failing = c.failsAtStart;
        loadCareerStatistics(game);
        games.files.failing = c.failsAtSave;
        addResults(game, 1, 10, 4);
        const std::string own = ownNumbers(game);
        EXPECT_FALSE(saveCareerStatistics(game));
        EXPECT_EQ(games.files.files["TR3.TXT"], precious);
        EXPECT_TRUE(games.files.writes.empty());
        EXPECT_EQ(ownNumbers(game), own);
        // One notice of the failed read (a file unreadable at the start is not
        // read again), then the refusal in its place.
        const std::string_view text = game.screen.transcript();
        const std::string_view readNotice = "Could not read TR3.TXT: Input/output error.";
        const std::size_t first = text.find(readNotice);
        EXPECT_NE(first, std::string_view::npos);
        EXPECT_EQ(text.find(readNotice, first + 1), std::string_view::npos);
        EXPECT_EQ(trimmedRow(game.screen, 23),
                  "Could not save TR3.TXT: it could not be read. The old file is kept.");
    }
}

// Careers taken up in this game: 2 with ranks paying 9..18, 3 with ranks
// paying 120..130; a war career and a career not taken up, both with ranks
// paying 129 and 9, that must not be shown.
void setSalaryCareers(Game& game) {
    useRecordsCatalogue(game);
    GameCatalogue::Editor editor = game.catalogue.edit();
    Career& low = editor.career(2);
    low.rankCount = 10;
    for (int k = 1; k <= 10; ++k)
        low.ranks[k] = {"Low" + std::to_string(8 + k), static_cast<float>(8 + k)};
    Career& high = editor.career(3);
    high.rankCount = 11;
    for (int k = 1; k <= 11; ++k)
        high.ranks[k] = {"Hi" + std::to_string(119 + k), static_cast<float>(119 + k)};
    for (std::size_t c : {4, 5}) {
        Career& other = editor.career(c);
        other.rankCount = 2;
        other.ranks[1] = {"Hidden", 9};
        other.ranks[2] = {"Hidden", 129};
    }
    editor.career(4).rarity = "W";
    for (int c : {2, 3, 4}) game.counters(c).offeredThisGame = 1;
}

TEST(SalaryExtremes, HighestFromRowThreeLowestFromRowTwentyEighteenEach) {
    TestGame t;
    setSalaryCareers(t.game);
    t.keyboard.keepSnapshots = true;
    t.keyboard.typeLines({"", ""});
    showSalaryExtremes(t.game);
    ASSERT_EQ(t.keyboard.snapshots().size(), 2u);
    const ScreenSnapshot& highest = t.keyboard.snapshots()[0];
    const ScreenSnapshot& lowest = t.keyboard.snapshots()[1];
    auto trimmed = [](std::string row) {
        while (!row.empty() && row.back() == ' ') row.pop_back();
        return row;
    };

    EXPECT_EQ(trimmed(highest.rows[0]),
              "The highest salaries on offer in careers pursued today were:");
    EXPECT_EQ(trimmed(highest.rows[1]), "");
    // 130 is never examined: the first level is 129.
    EXPECT_EQ(trimmed(highest.rows[2]), "Hi129" + std::string(21, ' ') +
                                            "\x9C"
                                            "129,000 pa");
    EXPECT_EQ(highest.colours[2].substr(0, 5), "44444");  // career 3's colour
    EXPECT_EQ(highest.colours[2].substr(26, 11), "77777777777");
    EXPECT_EQ(trimmed(highest.rows[11]).substr(0, 5), "Hi120");
    EXPECT_EQ(trimmed(highest.rows[12]).substr(0, 5), "Low18");
    EXPECT_EQ(trimmed(highest.rows[19]), "Low11" + std::string(21, ' ') +
                                             "\x9C"
                                             " 11,000 pa");
    EXPECT_EQ(trimmed(highest.rows[20]), "");  // the nineteenth match, Low10, is left out
    EXPECT_EQ(trimmed(highest.rows[23]), "Press RETURN");

    EXPECT_EQ(trimmed(lowest.rows[0]),
              "The lowest salaries on offer in careers pursued today were:");
    EXPECT_EQ(trimmed(lowest.rows[19]), "Low9" + std::string(22, ' ') +
                                            "\x9C"
                                            "  9,000 pa");
    EXPECT_EQ(lowest.colours[19].substr(0, 4), "3333");  // career 2's colour
    EXPECT_EQ(trimmed(lowest.rows[10]).substr(0, 5), "Low18");
    EXPECT_EQ(trimmed(lowest.rows[9]).substr(0, 5), "Hi120");
    EXPECT_EQ(trimmed(lowest.rows[2]).substr(0, 5), "Hi127");  // the eighteenth
    EXPECT_EQ(trimmed(lowest.rows[1]), "");                    // Hi128 is left out

    for (const ScreenSnapshot* screen : {&highest, &lowest}) {
        for (const std::string& row : screen->rows) {
            EXPECT_EQ(row.find("Hidden"), std::string::npos);
            EXPECT_EQ(row.find("Hi130"), std::string::npos);
        }
    }
}

// The screens list the ranks as a stable sort by salary would: the highest
// every whole level from 129 down, the lowest from 9 up, catalogue then rank
// order within a level, 18 at most. Catalogues drawn with many ties, ranks
// paying no whole level or one outside 0..129, rank counts beyond the table
// or not whole, war careers and careers not taken up.
TEST(SalaryExtremes, ListTheRanksAsAStableSortBySalary) {
    const std::vector<float> salaries{0,   5,   8,   9,  9,    10,     10,   11,  12,
                                      12,  13,  40,  40, 127,  128,    128,  129, 129,
                                      129, 130, 131, -1, 9.5f, 128.5f, -0.0f};
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        TestGame t;
        useRecordsCatalogue(t.game);
        std::mt19937 draw(seed);
        const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(draw() % n); };
        struct Listed {
            float salary;
            std::string title;
        };
        std::vector<Listed> listed;  // catalogue then rank order
        {
            GameCatalogue::Editor editor = t.game.catalogue.edit();
            for (int c = 1; c <= 50; ++c) {
                Career& career = editor.career(c);
                const float rankCounts[] = {1, 2, 3, 6, 16, 20, 2.5f};
                career.rankCount = rankCounts[pick(std::size(rankCounts))];
                for (int k = 1; k <= maxRanks; ++k) {
                    career.ranks[k] = {"R" + std::to_string(c) + "." + std::to_string(k),
                                       salaries[pick(salaries.size())]};
                }
                if (pick(8) == 0) career.rarity = "W";
                // The last seeds take up three careers alone: too few ranks to fill a screen.
                const bool taken = seed <= 3 ? pick(3) != 0 : c % 16 == 0;
                t.game.counters(c).offeredThisGame = taken ? 1 : 0;
                if (t.game.counters(c).offeredThisGame != 1 || career.rarity == "W") continue;
                for (int k = 1; k <= career.rankCount && k <= maxRanks; ++k) {
                    const float salary = career.ranks[k].salary;
                    if (salary >= 0 && salary < 130 && salary == std::floor(salary)) {
                        listed.push_back({salary, career.ranks[k].title});
                    }
                }
            }
        }
        std::vector<Listed> highest = listed;
        std::stable_sort(highest.begin(), highest.end(),
                         [](const Listed& a, const Listed& b) { return a.salary > b.salary; });
        std::vector<Listed> lowest;
        std::copy_if(listed.begin(), listed.end(), std::back_inserter(lowest),
                     [](const Listed& r) { return r.salary >= 9; });
        std::stable_sort(lowest.begin(), lowest.end(),
                         [](const Listed& a, const Listed& b) { return a.salary < b.salary; });

        t.keyboard.keepSnapshots = true;
        t.keyboard.typeLines({"", ""});
        showSalaryExtremes(t.game);
        ASSERT_EQ(t.keyboard.snapshots().size(), 2u);
        const auto title = [](const std::string& row) { return row.substr(0, row.find(' ')); };
        for (std::size_t n = 1; n <= 18; ++n) {
            const std::string high = n <= highest.size() ? highest[n - 1].title : "";
            const std::string low = n <= lowest.size() ? lowest[n - 1].title : "";
            const auto& screens = t.keyboard.snapshots();
            EXPECT_EQ(title(screens[0].rows[n + 1]), high) << "seed " << seed << ", " << n;
            EXPECT_EQ(title(screens[1].rows[20 - n]), low) << "seed " << seed << ", " << n;
        }
    }
}

TEST(SalaryExtremes, NoCareerTakenUpShowsOnlyTheHeadings) {
    TestGame t;
    setSalaryCareers(t.game);
    for (int c : {2, 3, 4}) t.game.counters(c).offeredThisGame = 0;
    t.keyboard.keepSnapshots = true;
    t.keyboard.typeLines({"", ""});
    showSalaryExtremes(t.game);
    for (const ScreenSnapshot& screen : t.keyboard.snapshots()) {
        for (int row = 1; row < 23; ++row) EXPECT_EQ(screen.rows[row], std::string(80, ' ')) << row;
    }
}

TEST(PopularCareers, PercentagesEligibilityAndTheAverage) {
    TestGame t;
    useRecordsCatalogue(t.game);
    auto counts = [&](int c, float offered, float accepted) {
        t.game.counters(c).timesOffered = offered;
        t.game.counters(c).timesAccepted = accepted;
    };
    counts(2, 3, 1);    // 33 %
    counts(3, 3, 2);    // 67 %
    counts(4, 2, 2);    // offered only twice
    counts(5, 10, 10);  // a war career
    {
        GameCatalogue::Editor editor = t.game.catalogue.edit();
        editor.career(5).rarity = "W";
    }
    counts(6, 5, 0);  // 0 % is never listed
    counts(7, 0, 4);
    counts(8, 3, 6);  // over 100 %, as only a damaged file holds, is never listed
    t.game.state.gamesPlayed = 3;
    t.game.state.grandTotal = 2500;
    t.keyboard.type("");
    showPopularCareers(t.game);
    const Screen& screen = t.game.screen;
    EXPECT_EQ(trimmedRow(screen, 1), "The most popular careers of all time are:");
    EXPECT_EQ(trimmedRow(screen, 3), " 1 . Career 3" + std::string(16, ' ') +
                                         "offered: 3   accepted: 2" + std::string(16, ' ') +
                                         " 67 %");
    // The whole line in career 3's colour.
    EXPECT_EQ(screen.rowColours(3).substr(0, 13), std::string(13, '4'));
    EXPECT_EQ(screen.rowColours(3).substr(29, 24), std::string(24, '4'));
    EXPECT_EQ(screen.rowColours(3).substr(69, 5), std::string(5, '4'));
    EXPECT_EQ(trimmedRow(screen, 4).substr(0, 13), " 2 . Career 2");
    EXPECT_EQ(trimmedRow(screen, 4).substr(69), " 33 %");
    EXPECT_EQ(trimmedRow(screen, 5), "");
    // The whole thousands of 2,500 over 3.
    EXPECT_EQ(trimmedRow(screen, 6), " 3 players have played averaging \x9C  833,000");
    EXPECT_EQ(screen.rowColours(6)[0], '7');
    EXPECT_EQ(trimmedRow(screen, 8), "Press RETURN");
}

TEST(PopularCareers, AtMostFifteenAndNoGamesYet) {
    TestGame t;
    useRecordsCatalogue(t.game);
    for (int c = 1; c <= 20; ++c) {
        t.game.counters(c).timesOffered = 4;
        t.game.counters(c).timesAccepted = c == 20 ? 4 : 2;  // 100 % first, then 50 %
    }
    t.keyboard.type("");
    showPopularCareers(t.game);
    const Screen& screen = t.game.screen;
    EXPECT_EQ(trimmedRow(screen, 3).substr(0, 14), " 1 . Career 20");
    EXPECT_EQ(trimmedRow(screen, 4).substr(0, 11), " 2 . Church");
    EXPECT_EQ(trimmedRow(screen, 17).substr(0, 15), " 15 . Career 14");
    EXPECT_EQ(trimmedRow(screen, 18), "");
    EXPECT_EQ(trimmedRow(screen, 19), " 0 players have played averaging \x9C 0");
}

TEST(PopularCareers, TheAverageIsTheFloorOfTheUnroundedQuotient) {
    TestGame t;
    useRecordsCatalogue(t.game);
    // 25,165,826 / 3 is 8,388,608.67, which a float would round up to 8,388,609.
    t.game.state.gamesPlayed = 3;
    t.game.state.grandTotal = 25165826;
    t.keyboard.type("");
    showPopularCareers(t.game);
    EXPECT_EQ(trimmedRow(t.game.screen, 4), " 3 players have played averaging \x9C%8,388,608,000");
}

TEST(AcceptancePercent, RoundsHalfUpFromTheShare) {
    TestGame t;
    const struct {
        float offered, accepted, percent;
    } cases[] = {{3, 2, 67},
                 {3, 1, 33},
                 {0, 5, 0},
                 {-4, 1, 0},
                 {8, 1, 13},
                 {200, 1, 1},
                 {201, 1, 0},
                 {1, 3, 300},
                 // 68.499996 % and 73.499996 %: just short of the half, worked in double
                 {131073, 89785, 68},
                 {131083, 96346, 73}};
    for (const auto& c : cases) {
        t.game.counters(1).timesOffered = c.offered;
        t.game.counters(1).timesAccepted = c.accepted;
        EXPECT_EQ(acceptancePercent(t.game, 1), c.percent) << c.offered << " " << c.accepted;
    }
}

}  // namespace
}  // namespace trudgemere::testing
