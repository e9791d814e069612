#include "records/career_statistics.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/line_input.h"
#include "console/waits.h"
#include "records/places.h"
#include "records/record_file_format.h"
#include "records/record_files.h"

namespace trudgemere {

namespace {

// The file always holds 50 career pairs, whatever the catalogue's size.
constexpr int fileCareers = 50;
constexpr std::size_t statisticsLines = careerStatisticsLines;
static_assert(statisticsLines == 2 + 2 * fileCareers);
constexpr int salaryRows = 18;
constexpr int popularLines = 15;
constexpr int salaryLevels = 130;  // the salary screens look at levels 0..129

// The file's numbers in its order: games played, the grand total, then each
// career's times offered and times accepted.
using StatisticsNumbers = std::array<float, statisticsLines>;

// The numbers as this game read them at its start. What the game has added
// to each since is its value now less this.
struct StatisticsAtStart {
    StatisticsNumbers numbers{};
};

// The game's own value of the file's number `i`.
float& statistic(Game& game, std::size_t i) {
    if (i == 0) return game.state.gamesPlayed;
    if (i == 1) return game.state.grandTotal;
    CareerCounters& counters = game.counters(static_cast<float>(i / 2));
    return i % 2 == 0 ? counters.timesOffered : counters.timesAccepted;
}

bool readableInThisRun(const Game& game) {
    return game.state.unreadableRecordFiles.count(careerStatisticsFile) == 0;
}

bool isWarCareer(const Career& career) {
    return career.rarity == "W";
}

// The rank of the career, at screen row `row`: the title in the
// career's colour, then "£", the salary and " pa" in colour 7 from column 27.
void printSalaryRow(Game& game, int row, const Career& career, const Rank& rank, int level) {
    moveCursor(game, static_cast<float>(row), 1);
    setColour(game, career.colour);
    printText(game, rank.title);
    endLine(game);
    moveCursor(game, static_cast<float>(row), 27);
    setColour(game, 7);
    MoneyText salary;
    printTogether(game, {"\x9C",  // the pound sign in code page 437
                         formatMoney(MoneyField::narrow, level, salary), " pa"});
    endLine(game);
}

// The ranks of the careers taken up in this game (war careers left out) by
// their salary, for each whole salary level 0..129: career and rank, in
// catalogue then rank order. A list for each level, linked through the ranks:
// the first rank of level L is ranks[first[L]], the next one ranks[its next],
// and -1 ends a list. Lists, made in one pass, and not a sort: some 240
// ranks a game are listed, and sorting them by salary for the two screens
// (std::stable_sort, or std::sort with catalogue order as the tie-break) cost
// some 620,000 more instructions in the 20 benchmark games (2.2 %).
// career_statistics_test.cpp holds both screens to a stable sort.
struct RankAt {
    const Career* career;
    const Rank* rank;
    int next;
};
// Room for every rank of every career.
constexpr std::size_t mostRanks = static_cast<std::size_t>(careerSlots) * maxRanks;
struct SalaryLevels {
    std::array<RankAt, mostRanks> ranks;
    std::array<int, salaryLevels> first;
};

// Calls `visit(level, career, rank)` for every listed rank, from the last in
// catalogue then rank order back to the first.
template <typename Visit>
void forEachListedRankBackwards(Game& game, Visit visit) {
    for (int c = careersInPlay(game); c >= 1; --c) {
        const Career& career = game.catalogue.career(c);
        if (game.counters(c).offeredThisGame != 1 || isWarCareer(career)) continue;
        const int ranks =
            career.rankCount < maxRanks ? static_cast<int>(career.rankCount) : maxRanks;
        for (int k = ranks; k >= 1; --k) {
            const float salary = career.ranks[k].salary;
            if (salary >= 0 && salary < salaryLevels && salary == std::floor(salary)) {
                visit(static_cast<int>(salary), career, career.ranks[k]);
            }
        }
    }
}

void sortBySalary(Game& game, SalaryLevels& levels) {
    // The catalogue walked once, backwards, each rank put at the front of its
    // level's list: every list comes out in catalogue then rank order.
    levels.first.fill(-1);
    int count = 0;
    forEachListedRankBackwards(game, [&](int level, const Career& career, const Rank& rank) {
        levels.ranks[static_cast<std::size_t>(count)] = {
            &career, &rank, levels.first[static_cast<std::size_t>(level)]};
        levels.first[static_cast<std::size_t>(level)] = count++;
    });
}

// Every rank paying exactly `level`, in catalogue then rank order, while
// fewer than 18 rows are listed. `rowOf` gives the screen row of the n-th
// listed rank.
template <typename RowOf>
void listSalaryLevel(Game& game, const SalaryLevels& levels, float level, int& listed,
                     RowOf rowOf) {
    const int at = static_cast<int>(level);
    for (int i = levels.first[static_cast<std::size_t>(at)]; i >= 0;
         i = levels.ranks[static_cast<std::size_t>(i)].next) {
        if (listed >= salaryRows) return;
        ++listed;
        const RankAt& rank = levels.ranks[static_cast<std::size_t>(i)];
        printSalaryRow(game, rowOf(listed), *rank.career, *rank.rank, at);
    }
}

void startStatisticsScreen(Game& game, const char* heading) {
    clearScreen(game);
    setColour(game, 7);
    printText(game, heading);
    endLine(game);
    endLine(game);
}

// Row 23, a line end, then the prompt on row 24.
void endSalaryScreen(Game& game) {
    moveCursor(game, 23, 1);
    endLine(game);
    inputText(game, "Press RETURN", false);
}

}  // namespace

float addedToFile(float inFile, float atStart, float now) {
    if (inFile == atStart) return now;
    const double sum = static_cast<double>(inFile) + (static_cast<double>(now) - atStart);
    return static_cast<float>(
        std::clamp(sum, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

void loadCareerStatistics(Game& game) {
    const RecordText lines = loadRecordLines(game, careerStatisticsFile, statisticsLines);
    StatisticsNumbers& atStart = game.kept.get<StatisticsAtStart>().numbers;
    for (std::size_t i = 0; i < statisticsLines; ++i) {
        atStart[i] = statistic(game, i) = readNumber(lines.line(i));
    }
}

bool saveCareerStatistics(Game& game) {
    StatisticsNumbers& atStart = game.kept.get<StatisticsAtStart>().numbers;
    StatisticsNumbers numbers;
    for (std::size_t i = 0; i < statisticsLines; ++i) numbers[i] = statistic(game, i);
    // The file is read again as it is now, so that what another game saved
    // meanwhile is kept; a missing file reads as zeros, as at the start. A file
    // that could not be read, at the start or now, is not saved over: the
    // save below refuses it and says so.
    if (readableInThisRun(game)) {
        const RecordText lines = loadRecordLines(game, careerStatisticsFile, statisticsLines);
        if (readableInThisRun(game)) {  // loadRecordLines marks a file it could not read
            for (std::size_t i = 0; i < statisticsLines; ++i) {
                numbers[i] = addedToFile(readNumber(lines.line(i)), atStart[i], numbers[i]);
            }
        }
    }
    RecordFileBytes bytes(statisticsLines, 0);
    for (const float number : numbers) bytes.addNumber(number);
    if (!saveRecordFile(game, careerStatisticsFile, bytes.take())) return false;
    // The screens after the save show the totals of every game, and a second
    // save adds nothing twice.
    for (std::size_t i = 0; i < statisticsLines; ++i) statistic(game, i) = numbers[i];
    atStart = numbers;
    return true;
}

void showSalaryExtremes(Game& game) {
    SalaryLevels levels;
    sortBySalary(game, levels);
    startStatisticsScreen(game, "The highest salaries on offer in careers pursued today were:");
    int listed = 0;
    // Levels 129 down to 0: the level is lowered before it is examined.
    for (float level = 130; level > 0 && listed < salaryRows;) {
        level -= 1;
        listSalaryLevel(game, levels, level, listed, [](int n) { return n + 2; });
    }
    endSalaryScreen(game);

    startStatisticsScreen(game, "The lowest salaries on offer in careers pursued today were:");
    listed = 0;
    // Levels 9 up to 129, the lowest on row 20 and the list growing upwards.
    for (float level = 8; listed < salaryRows && level < 129;) {
        level += 1;
        listSalaryLevel(game, levels, level, listed, [](int n) { return 21 - n; });
    }
    endSalaryScreen(game);
}

float acceptancePercent(Game& game, float career) {
    const CareerCounters& counters = game.counters(career);
    if (!(counters.timesOffered > 0)) return 0;
    // Worked in double and stored only as the whole percentage: 89785 of
    // 131073 is 68.499996 %, which gives 68 and not 69.
    const double share = 0.5 + 100.0 * counters.timesAccepted / counters.timesOffered;
    return static_cast<float>(std::floor(share));
}

void showPopularCareers(Game& game) {
    startStatisticsScreen(game, "The most popular careers of all time are:");
    // The careers that may be listed, by share (a whole percentage) from
    // 100 % down to 1 %, and in catalogue order within a share.
    struct Popular {
        int career;
        float share;
    };
    std::vector<Popular> popular;
    popular.reserve(careerSlots);
    for (int c = 1; c <= careersInPlay(game); ++c) {
        const float share = acceptancePercent(game, c);
        const bool listed =
            !isWarCareer(game.catalogue.career(c)) && game.counters(c).timesOffered > 2;
        if (listed && share >= 1 && share <= 100) popular.push_back({c, share});
    }
    std::stable_sort(popular.begin(), popular.end(),
                     [](const Popular& a, const Popular& b) { return a.share > b.share; });
    const int count = static_cast<int>(popular.size());
    for (int position = 1; position <= std::min(count, popularLines); ++position) {
        const auto [c, share] = popular[static_cast<std::size_t>(position - 1)];
        const Career& career = game.catalogue.career(c);
        setColour(game, career.colour);
        const float row = static_cast<float>(position + 2);
        moveCursor(game, row, 1);
        printTogether(game, {placeText(position), career.name});
        endLine(game);
        moveCursor(game, row, 30);
        printText(game, "offered:");
        printNumber(game, game.counters(c).timesOffered);
        printText(game, "  accepted:");
        printNumber(game, game.counters(c).timesAccepted);
        endLine(game);
        moveCursor(game, row, 70);
        printNumber(game, share);
        printText(game, "%");
        endLine(game);
    }
    setColour(game, 7);
    endLine(game);
    printNumber(game, game.state.gamesPlayed);
    printText(game, "players have played averaging \x9C");  // the pound sign in code page 437
    if (game.state.gamesPlayed > 0) {
        // 1000 x INT(grandTotal / gamesPlayed): the floor of the unrounded quotient.
        const double average = static_cast<double>(game.state.grandTotal) / game.state.gamesPlayed;
        printMoney(game, MoneyField::wide, std::floor(average));
    } else {
        printNumber(game, 0);
    }
    endLine(game);
    waitForReturn(game);
}

}  // namespace trudgemere
