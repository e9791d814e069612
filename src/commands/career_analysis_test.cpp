/*
 * Runs the analysis and path screens on a fake keyboard and screen and compares what was shown
 * with expected text. The fixture queues the answers to the page waits before a screen function is
 * called, and the keyboard keeps a snapshot of the screen at each wait. Figures for all fifty
 * careers are checked through the transcript, while rows, colours and cursor positions are checked
 * through the snapshots. Snapshot indexes follow the order of the screens, three waits to each.
 * The path value function is also called directly on small hand-made ladders.
 */
#include "commands/career_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/number_format.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// A game with the catalogue loaded whose keyboard answers every page wait.
struct AnalysisGame : TestGame {
    // The catalogue must be loaded before a screen is shown, since the career lines are built from
    // it. Snapshots have to be switched on before the first wait, or the page numbers used by the
    // tests would not match the waits.
    AnalysisGame() {
        loadCatalogue(game);
        keyboard.keepSnapshots = true;
        // The analysis waits nine times and the path screen three, so twenty empty lines are
        // enough for either, with some left over.
        for (int i = 0; i < 20; ++i) keyboard.type("");
    }
    // Counts waits from 0: in an analysis 0 to 2 belong to the first screen, 3 to 5 to the second
    // and 6 to 8 to the third. A wait that did not happen makes at() throw, which fails the test
    // instead of reading past the end.
    const ScreenSnapshot& page(std::size_t wait) const { return keyboard.snapshots().at(wait); }
};

// The row of a snapshot without its trailing blanks.
std::string trimmed(const std::string& row) {
    // On a row of blanks find_last_not_of returns npos, and adding 1 wraps it to 0, so the result
    // is an empty string. Otherwise the 1 turns the position of the last character into a length.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// Lines 1 and 2 of the analysis and the path value of every career, worked out
// with exact rationals under the arithmetic rule (a float rounded to nearest
// where a value is stored, each expression exact until then) by
// tools/analysis_table.py, which prints this table.
struct CareerLines {
    // These texts have no trailing blanks because shownLines trims the lines that are compared
    // with them. The byte 0x9C is the pound sign in code page 437.
    const char* analysis;
    const char* thirtyYears;
    const char* path;
};
// Entry c - 1 belongs to career c, so the order must stay that of the catalogue. The name cannot
// serve as a key: Army, Navy, Air Force and Secret Service each appear twice. The two Navy entries
// share 58.11111 a year and a path of 2991 but differ in years and total, the two figures that
// depend on the promotion chance. School shows the effect of float rounding: 919.9999 stands
// beside 46 a year for 20 years, where exact figures would give 920.
const CareerLines everyCareer[] = {
    {"Church AvTot \x9C"
     " 1064  ie \x9C"
     " 44.33333 per year for  24 years",
     "Church: 30 year total \x9C"
     " 1330",
     "Church: \x9C"
     " 2136"},
    {"Army AvTot \x9C"
     " 2113.333  ie \x9C"
     " 57.63637 per year for  36.66666 years",
     "Army: 30 year total \x9C"
     " 1729.091",
     "Army: \x9C"
     " 2944"},
    {"Police AvTot \x9C"
     " 1468  ie \x9C"
     " 52.42857 per year for  28 years",
     "Police: 30 year total \x9C"
     " 1572.857",
     "Police: \x9C"
     " 2597"},
    {"Medical Profession AvTot \x9C"
     " 1089.474  ie \x9C"
     " 51.75 per year for  21.05263 years",
     "Medical Profession: 30 year total \x9C"
     " 1552.5",
     "Medical Profession: \x9C"
     " 2572"},
    {"School AvTot \x9C"
     " 919.9999  ie \x9C"
     " 46 per year for  20 years",
     "School: 30 year total \x9C"
     " 1380",
     "School: \x9C"
     " 2346"},
    {"Parliament AvTot \x9C"
     " 1700  ie \x9C"
     " 61.2 per year for  27.77778 years",
     "Parliament: 30 year total \x9C"
     " 1836",
     "Parliament: \x9C"
     " 2976"},
    {"Criminal Underworld AvTot \x9C"
     " 703.4483  ie \x9C"
     " 40.8 per year for  17.24138 years",
     "Criminal Underworld: 30 year total \x9C"
     " 1224",
     "Criminal Underworld: \x9C"
     " 1964"},
    {"Factory AvTot \x9C"
     " 1481.481  ie \x9C"
     " 57.14285 per year for  25.92592 years",
     "Factory: 30 year total \x9C"
     " 1714.286",
     "Factory: \x9C"
     " 3110"},
    {"University AvTot \x9C"
     " 1656.25  ie \x9C"
     " 53 per year for  31.25 years",
     "University: 30 year total \x9C"
     " 1590",
     "University: \x9C"
     " 2490"},
    {"Computer Scientists AvTot \x9C"
     " 335.7143  ie \x9C"
     " 31.33333 per year for  10.71429 years",
     "Computer Scientists: 30 year total \x9C"
     " 940",
     "Computer Scientists: \x9C"
     " 1368"},
    {"Legal Profession AvTot \x9C"
     " 2440  ie \x9C"
     " 61 per year for  40 years",
     "Legal Profession: 30 year total \x9C"
     " 1830",
     "Legal Profession: \x9C"
     " 3433"},
    {"Secret Service AvTot \x9C"
     " 1100  ie \x9C"
     " 55 per year for  20 years",
     "Secret Service: 30 year total \x9C"
     " 1650",
     "Secret Service: \x9C"
     " 2666"},
    {"Mafia AvTot \x9C"
     " 465.2174  ie \x9C"
     " 35.66667 per year for  13.04348 years",
     "Mafia: 30 year total \x9C"
     " 1070",
     "Mafia: \x9C"
     " 1577"},
    {"Acting Profession AvTot \x9C"
     " 1330.435  ie \x9C"
     " 51 per year for  26.08696 years",
     "Acting Profession: 30 year total \x9C"
     " 1530",
     "Acting Profession: \x9C"
     " 3626"},
    {"Army AvTot \x9C"
     " 1800  ie \x9C"
     " 57.27273 per year for  31.42857 years",
     "Army: 30 year total \x9C"
     " 1718.182",
     "Army: \x9C"
     " 2860"},
    {"Red Cross AvTot \x9C"
     " 1035  ie \x9C"
     " 51.75 per year for  20 years",
     "Red Cross: 30 year total \x9C"
     " 1552.5",
     "Red Cross: \x9C"
     " 2572"},
    {"Air Force AvTot \x9C"
     " 1526.667  ie \x9C"
     " 57.25 per year for  26.66667 years",
     "Air Force: 30 year total \x9C"
     " 1717.5",
     "Air Force: \x9C"
     " 3058"},
    {"War Office AvTot \x9C"
     " 1233.333  ie \x9C"
     " 55.5 per year for  22.22222 years",
     "War Office: 30 year total \x9C"
     " 1665",
     "War Office: \x9C"
     " 2668"},
    {"Secret Service AvTot \x9C"
     " 1035  ie \x9C"
     " 51.75 per year for  20 years",
     "Secret Service: 30 year total \x9C"
     " 1552.5",
     "Secret Service: \x9C"
     " 2302"},
    {"Navy AvTot \x9C"
     " 1803.448  ie \x9C"
     " 58.11111 per year for  31.03448 years",
     "Navy: 30 year total \x9C"
     " 1743.333",
     "Navy: \x9C"
     " 2991"},
    {"Munitions Research Centre AvTot \x9C"
     " 956  ie \x9C"
     " 47.8 per year for  20 years",
     "Munitions Research Centre: 30 year total \x9C"
     " 1434",
     "Munitions Research Centre: \x9C"
     " 2441"},
    {"Air Raid Wardens AvTot \x9C"
     " 280  ie \x9C"
     " 35 per year for  8 years",
     "Air Raid Wardens: 30 year total \x9C"
     " 1050",
     "Air Raid Wardens: \x9C"
     " 1445"},
    {"Airline Industry AvTot \x9C"
     " 1268  ie \x9C"
     " 52.83333 per year for  24 years",
     "Airline Industry: 30 year total \x9C"
     " 1585",
     "Airline Industry: \x9C"
     " 2887"},
    {"Space Mission AvTot \x9C"
     " 360  ie \x9C"
     " 42 per year for  8.571428 years",
     "Space Mission: 30 year total \x9C"
     " 1260",
     "Space Mission: \x9C"
     " 2100"},
    {"Orchestra AvTot \x9C"
     " 322.5  ie \x9C"
     " 43 per year for  7.5 years",
     "Orchestra: 30 year total \x9C"
     " 1290",
     "Orchestra: \x9C"
     " 1879"},
    {"Navy AvTot \x9C"
     " 1867.857  ie \x9C"
     " 58.11111 per year for  32.14286 years",
     "Navy: 30 year total \x9C"
     " 1743.333",
     "Navy: \x9C"
     " 2991"},
    {"Hard Rock Cafe AvTot \x9C"
     " 725.8065  ie \x9C"
     " 45 per year for  16.12903 years",
     "Hard Rock Cafe: 30 year total \x9C"
     " 1350",
     "Hard Rock Cafe: \x9C"
     " 2375"},
    {"Research Facility AvTot \x9C"
     " 1344  ie \x9C"
     " 56 per year for  24 years",
     "Research Facility: 30 year total \x9C"
     " 1680",
     "Research Facility: \x9C"
     " 2806"},
    {"City Stockbrokers AvTot \x9C"
     " 385.7143  ie \x9C"
     " 45 per year for  8.571428 years",
     "City Stockbrokers: 30 year total \x9C"
     " 1350",
     "City Stockbrokers: \x9C"
     " 1885"},
    {"Roman Catholic Church AvTot \x9C"
     " 1744  ie \x9C"
     " 54.5 per year for  32 years",
     "Roman Catholic Church: 30 year total \x9C"
     " 1635",
     "Roman Catholic Church: \x9C"
     " 2576"},
    {"Hotel AvTot \x9C"
     " 736.6666  ie \x9C"
     " 44.2 per year for  16.66667 years",
     "Hotel: 30 year total \x9C"
     " 1326",
     "Hotel: \x9C"
     " 2501"},
    {"Bank AvTot \x9C"
     " 1170.37  ie \x9C"
     " 52.66667 per year for  22.22222 years",
     "Bank: 30 year total \x9C"
     " 1580",
     "Bank: \x9C"
     " 2761"},
    {"Newspaper AvTot \x9C"
     " 1312  ie \x9C"
     " 54.66667 per year for  24 years",
     "Newspaper: 30 year total \x9C"
     " 1640",
     "Newspaper: \x9C"
     " 2773"},
    {"Shop AvTot \x9C"
     " 214.8148  ie \x9C"
     " 29 per year for  7.407407 years",
     "Shop: 30 year total \x9C"
     " 870",
     "Shop: \x9C"
     " 1288"},
    {"Monastary AvTot \x9C"
     " 808.3333  ie \x9C"
     " 48.5 per year for  16.66667 years",
     "Monastary: 30 year total \x9C"
     " 1455",
     "Monastary: \x9C"
     " 2181"},
    {"Circus AvTot \x9C"
     " 1207.407  ie \x9C"
     " 54.33333 per year for  22.22222 years",
     "Circus: 30 year total \x9C"
     " 1630",
     "Circus: \x9C"
     " 2771"},
    {"Magic Circle AvTot \x9C"
     " 692.3077  ie \x9C"
     " 45 per year for  15.38462 years",
     "Magic Circle: 30 year total \x9C"
     " 1350",
     "Magic Circle: \x9C"
     " 2275"},
    {"Roman Senate AvTot \x9C"
     " 1343.478  ie \x9C"
     " 61.8 per year for  21.73913 years",
     "Roman Senate: 30 year total \x9C"
     " 1854",
     "Roman Senate: \x9C"
     " 3109"},
    {"Roman Army AvTot \x9C"
     " 1524.138  ie \x9C"
     " 55.25 per year for  27.58621 years",
     "Roman Army: 30 year total \x9C"
     " 1657.5",
     "Roman Army: \x9C"
     " 2812"},
    {"Stunt Team AvTot \x9C"
     " 160  ie \x9C"
     " 40 per year for  4 years",
     "Stunt Team: 30 year total \x9C"
     " 1200",
     "Stunt Team: \x9C"
     " 1600"},
    {"Jungle Expedition AvTot \x9C"
     " 803.4483  ie \x9C"
     " 46.6 per year for  17.24138 years",
     "Jungle Expedition: 30 year total \x9C"
     " 1398",
     "Jungle Expedition: \x9C"
     " 2383"},
    {"Royal Family AvTot \x9C"
     " 1774.074  ie \x9C"
     " 59.875 per year for  29.62963 years",
     "Royal Family: 30 year total \x9C"
     " 1796.25",
     "Royal Family: \x9C"
     " 2964"},
    {"BBC AvTot \x9C"
     " 1053.846  ie \x9C"
     " 54.8 per year for  19.23077 years",
     "BBC: 30 year total \x9C"
     " 1644",
     "BBC: \x9C"
     " 2944"},
    {"Actuarial Profession AvTot \x9C"
     " 1437.5  ie \x9C"
     " 57.5 per year for  25 years",
     "Actuarial Profession: 30 year total \x9C"
     " 1725",
     "Actuarial Profession: \x9C"
     " 3040"},
    {"American Government AvTot \x9C"
     " 1505  ie \x9C"
     " 60.2 per year for  25 years",
     "American Government: 30 year total \x9C"
     " 1806",
     "American Government: \x9C"
     " 3361"},
    {"Royal Mail AvTot \x9C"
     " 844.4444  ie \x9C"
     " 45.6 per year for  18.51852 years",
     "Royal Mail: 30 year total \x9C"
     " 1368",
     "Royal Mail: \x9C"
     " 2378"},
    {"Recruitment Agency AvTot \x9C"
     " 353.8462  ie \x9C"
     " 30.66667 per year for  11.53846 years",
     "Recruitment Agency: 30 year total \x9C"
     " 920",
     "Recruitment Agency: \x9C"
     " 1338"},
    {"Air Force AvTot \x9C"
     " 1635.714  ie \x9C"
     " 57.25 per year for  28.57143 years",
     "Air Force: 30 year total \x9C"
     " 1717.5",
     "Air Force: \x9C"
     " 3058"},
    {"Accountancy Profession AvTot \x9C"
     " 1316  ie \x9C"
     " 54.83333 per year for  24 years",
     "Accountancy Profession: 30 year total \x9C"
     " 1645",
     "Accountancy Profession: \x9C"
     " 2899"},
    {"Football Team AvTot \x9C"
     " 1245.833  ie \x9C"
     " 49.83333 per year for  25 years",
     "Football Team: 30 year total \x9C"
     " 1495",
     "Football Team: \x9C"
     " 3494"},
};

// The transcript's lines, trailing blanks removed, without the empty rows and
// the "? " of the page waits.
std::vector<std::string> shownLines(std::string_view transcript) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The search moves on from just past the newline it found. Text after the last newline is not
    // returned, so an unfinished line shows up in the callers as a wrong count.
    for (std::size_t end; (end = transcript.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = trimmed(std::string(transcript.substr(start, end - start)));
        // With empty answers a page wait leaves a line holding just the prompt, which trimming
        // reduces to a question mark. Dropping it keeps the career lines at fixed indexes: career
        // 21 is at index 20 even though a wait comes before it.
        if (!line.empty() && line != "?") lines.push_back(line);
    }
    return lines;
}

// Compares the text of the first two screens for all fifty careers. The third screen adds its
// lines to the count, but its text is left to the tests that look at snapshots.
TEST(CareerAnalysis, EveryCareersFiguresFollowTheArithmeticRule) {
    AnalysisGame t;
    showCareerAnalysis(t.game);
    const std::vector<std::string> lines = shownLines(t.game.screen.transcript());
    // Fifty careers on three screens. A wrong count has to stop the test here, because the indexes
    // below could otherwise run past the end.
    ASSERT_EQ(lines.size(), 150u);
    for (int c = 1; c <= 50; ++c) {
        EXPECT_EQ(lines[c - 1], everyCareer[c - 1].analysis) << "career " << c;
        // The second screen starts at index 50, so career 1 is at 50 and career 50 at 99. Indexes
        // 100 to 149 belong to the third screen.
        EXPECT_EQ(lines[50 + c - 1], everyCareer[c - 1].thirtyYears) << "career " << c;
    }
}

// There is one screen here, so its fifty lines map straight onto the table entries.
TEST(CareerPathValues, EveryCareersValueFollowsTheArithmeticRule) {
    AnalysisGame t;
    showCareerPathValues(t.game);
    const std::vector<std::string> lines = shownLines(t.game.screen.transcript());
    ASSERT_EQ(lines.size(), 50u);
    for (int c = 1; c <= 50; ++c)
        EXPECT_EQ(lines[c - 1], everyCareer[c - 1].path) << "career " << c;
}

// Church works out exactly in binary, which is why its stored values can be compared for equality:
// 6 / .25 is 24, and the shares 80, 112, 152, 192, 240 and 288 add up to 1064.
TEST(CareerAnalysis, ChurchFiguresOnTheThreeScreens) {
    AnalysisGame t;
    // If the total were carried on instead of reset, the result would be 999 + 1064 = 2063.
    t.game.state.analysisTotal[1] = 999;  // left from an earlier showing: computed afresh
    showCareerAnalysis(t.game);
    // Pages 3 and 6 are the first of their screens only when each screen waits three times, so a
    // different count ends the test here.
    ASSERT_EQ(t.keyboard.snapshots().size(), 9u);
    EXPECT_EQ(t.game.state.analysisYears[1], 24);
    EXPECT_EQ(t.game.state.analysisTotal[1], 1064);
    // Each screen starts on a cleared screen with career 1 on the first row.
    EXPECT_EQ(trimmed(t.page(0).rows[0]),
              "Church AvTot \x9C 1064  ie \x9C 44.33333 per year for  24 years");
    EXPECT_EQ(trimmed(t.page(3).rows[0]), "Church: 30 year total \x9C 1330");
    EXPECT_EQ(trimmed(t.page(6).rows[0]), "Church: C with  6  ranks.");
    for (std::size_t screen : {0, 3, 6}) {
        // A snapshot's colours hold one hexadecimal digit per cell, and A is colour 10.
        // Twenty-five cells are the full length of Church's line on the third screen, the shortest
        // of the three, so the blanks after the text are not looked at.
        EXPECT_EQ(t.page(screen).colours[0].substr(0, 25), std::string(25, 'A'));
    }
}

TEST(CareerAnalysis, EachScreenWaitsAfterCareersTwentyFortyAndFifty) {
    AnalysisGame t;
    showCareerAnalysis(t.game);
    ASSERT_EQ(t.keyboard.snapshots().size(), 9u);
    // The remainder of wait by 3 picks the career from this list and the quotient tells the
    // screen. Wait 4 is thus the second wait of the second screen, after career 40.
    const int lastCareers[] = {20, 40, 50};
    for (std::size_t wait = 0; wait < 9; ++wait) {
        const ScreenSnapshot& shot = t.page(wait);
        const std::string& career = t.game.catalogue.career(lastCareers[wait % 3]).name;
        // The wait is a bare "? " on the row under the career it follows.
        EXPECT_EQ(trimmed(shot.rows[shot.cursorRow - 1]), "?") << wait;
        // Columns count from 1, so after the two characters of the prompt the cursor is in column
        // 3.
        EXPECT_EQ(shot.cursorColumn, 3) << wait;
        // The cursor row counts from 1 and rows from 0, so minus 1 is the prompt's row and minus 2
        // the career line above it. Taking one character beyond the name tells the first screen,
        // with a blank before AvTot, from the other two, with a colon. It also rules out a longer
        // name with the same beginning.
        EXPECT_EQ(shot.rows[shot.cursorRow - 2].substr(0, career.size() + 1),
                  career + (wait / 3 == 0 ? " " : ":"))
            << wait;
    }
    // The colour is left at the last career's.
    EXPECT_EQ(t.game.screen.colour(), t.game.catalogue.career(50).colour);
}

TEST(CareerAnalysis, LinesAreInTheCareersColours) {
    AnalysisGame t;
    showCareerAnalysis(t.game);
    // Screen 3's first page: careers 1..20 on rows 1..20.
    const ScreenSnapshot& page = t.page(6);
    // Row and career number agree on this page because twenty one-row lines follow a cleared
    // screen. The later pages carry on below them without another clear.
    for (int c = 1; c <= 20; ++c) {
        const int colour = static_cast<int>(t.game.catalogue.career(c).colour);
        // The string turns a colour number into the digit used by the snapshot, so 10 becomes A.
        // The first cell is enough, since the colour is set before the name is printed and is not
        // changed within the line.
        EXPECT_EQ(page.colours[c - 1][0], "0123456789ABCDEF"[colour]) << c;
    }
}

TEST(CareerPathValues, ChurchValueAndWaitsAfterTwentyFortyAndTheEnd) {
    AnalysisGame t;
    showCareerPathValues(t.game);
    // One screen gives three waits: after careers 20 and 40 inside the loop, and after career 50
    // when the loop has ended.
    ASSERT_EQ(t.keyboard.snapshots().size(), 3u);
    EXPECT_EQ(trimmed(t.page(0).rows[0]), "Church: \x9C 2136");
    EXPECT_EQ(t.page(0).colours[0][0], 'A');
    const int lastCareers[] = {20, 40, 50};
    for (std::size_t wait = 0; wait < 3; ++wait) {
        const ScreenSnapshot& shot = t.page(wait);
        const Career& career = t.game.catalogue.career(lastCareers[wait]);
        EXPECT_EQ(trimmed(shot.rows[shot.cursorRow - 1]), "?");
        // A formatted number has a blank on either side: the leading one follows the pound sign
        // and the trailing one is trimmed from both texts. The expected figure comes from
        // careerPathValue itself, so this checks the layout and which career is shown, while the
        // amounts are pinned by the table.
        EXPECT_EQ(trimmed(shot.rows[shot.cursorRow - 2]),
                  career.name + ": \x9C" + trimmed(formatNumber(careerPathValue(career))));
    }
}

// Two ranks leave 31 - 2 = 29 years at the top salary, so the first ladder comes to 25 + 45 + 1305
// + 70 = 1445. Whole numbers of this size are exact in a float, which allows plain equality.
TEST(CareerPathValues, PathValueOfLadders) {
    Career career;
    career.rankCount = 2;
    // Ranks are numbered from 1, as in careerPathValue, which does not read ranks[0].
    career.ranks[1].salary = 25;
    career.ranks[2].salary = 45;
    // One year at each rank, 29 at the top, then the prize.
    EXPECT_EQ(careerPathValue(career), 25 + 45 + 29 * 45 + 70);
    // A career without ranks has no top salary to repeat, so the years add 0 and just the prize is
    // returned.
    EXPECT_EQ(careerPathValue(Career{}), 70);
}

}  // namespace
}  // namespace trudgemere::testing
