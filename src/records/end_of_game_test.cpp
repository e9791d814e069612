// The record files across whole games: made when missing, kept when a save
// fails, and the game always reaches its closing screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "game/run_game.h"
#include "platform/record_folder.h"
#include "records/career_statistics.h"
#include "records/final_results.h"
#include "records/hall_of_fame.h"
#include "records/record_file_format.h"
#include "records/records_test_support.h"
#include "testing/headless.h"

namespace trudgemere::testing {
namespace {

bool has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Every year each first person earns 10 (thousand): results above the zeros
// of an empty table, whatever the rest of the game does in a quiet game.
void payFirstPeople(Game& game) {
    // The hook holds a reference to the game, so the game must outlive it. Other phases return at
    // once, which leaves one payment a year: 31 years of 10 bring each player to 310.
    game.afterPhase = [&game](std::string_view phase) {
        if (phase != "announceYearEnd") return;
        for (int p = 1; p <= game.state.playerCount; ++p) {
            // Both figures are raised because they are used apart: showFinalResults adds the
            // fortune to grandTotal, while the earnings appear on the person's own line.
            game.person(p, 1).earnings += 10;
            game.player(p).fortune += 10;
        }
    };
}

TEST(EndOfGame, MissingRecordFilesAreMadeAndGrowGameByGame) {
    HeadlessGame first(quietGameScript(2));
    payFirstPeople(first.game);
    ASSERT_TRUE(first.run());
    // Comparing the whole list fixes the order of the saves as well as their number: each file is
    // written once.
    EXPECT_EQ(first.files.writes, (std::vector<std::string>{"TR.TXT", "TR2.TXT", "TR3.TXT"}));
    // Forty lines are twenty entries, each a label line followed by a score line. Unused entries
    // are written too, so the length does not depend on how many results there are.
    EXPECT_EQ(crlfLines(first.files.files["TR.TXT"]).size(), 40u);
    EXPECT_EQ(crlfLines(first.files.files["TR2.TXT"]).size(), 40u);
    const std::vector<std::string> statistics = crlfLines(first.files.files["TR3.TXT"]);
    // Two totals come first, then a pair of lines for each of 50 careers: 2 + 50 * 2 = 102.
    ASSERT_EQ(statistics.size(), 102u);
    EXPECT_EQ(statistics[0], " 2 ");
    // Two players with 310 each, written with a blank on either side of the number.
    EXPECT_EQ(statistics[1], " 620 ");
    EXPECT_TRUE(has(first.transcript(), "Press RETURN to finish"));
    EXPECT_FALSE(has(first.transcript(), "Could not"));

    HeadlessGame second(quietGameScript(2));
    payFirstPeople(second.game);
    // The files must be handed over before run(), so that the second game finds the first one's
    // results and adds to them: 2 players read and 2 new give the 4 below.
    second.files.files = first.files.files;
    ASSERT_TRUE(second.run());
    EXPECT_EQ(crlfLines(second.files.files["TR3.TXT"])[0], " 4 ");
    // Two games in the same year give the same labels; all four entries stay.
    const std::vector<std::string> players = crlfLines(second.files.files["TR.TXT"]);
    // Labels stand at even indexes and scores at odd ones, so entry k is at 2 * (k - 1). Index 8
    // is therefore the fifth entry, the first one still empty.
    EXPECT_EQ(players[0], "Player 1 (2026)");
    EXPECT_EQ(players[2], "Player 2 (2026)");
    EXPECT_EQ(players[4], "Player 1 (2026)");
    EXPECT_EQ(players[6], "Player 2 (2026)");
    EXPECT_EQ(players[8], "");
    // The leading blank shows that this entry was added by the second game, because labels read
    // from a file lose their leading spaces.
    EXPECT_EQ(crlfLines(second.files.files["TR2.TXT"])[4], " P1n1 ( Player 1 - 2026)");
}

TEST(EndOfGame, WithTheGamesOwnCatalogue) {
    TestGame t;
    loadCatalogue(t.game);
    t.game.state.playerCount = 1;
    t.game.player(1).name = "Bob";
    Person& ann = t.game.person(1, 1);
    ann.name = "Ann";
    ann.awards[1] = 1;  // the Church's Cross
    ann.awards[6] = 1;  // Parliament's PC
    // Career 6's award gives both the "Sir" and its own name in the brackets, where the awards
    // stand in catalogue order before the player's name and the year.
    EXPECT_EQ(personLabel(t.game, 1, 1), "Sir Ann ( Cross PC Bob - 2026)");
    // The answer to the closing "Press RETURN" has to be waiting before the screen is shown, since
    // showFinalResults ends by reading a line.
    t.keyboard.type("");
    showFinalResults(t.game);
    // Player 1's block starts at row 1 and person n stands n + 1 rows below it, which puts the
    // first person on row 3.
    EXPECT_EQ(trimmedRow(t.game.screen, 3), "Sir Ann  Cross,PC, \x9C        0");
    // One hexadecimal digit for each column: 9 for "Sir Ann" and its two blanks, 6 for "Cross,"
    // and 3 for "PC," make the 18 compared.
    EXPECT_EQ(t.game.screen.rowColours(3).substr(0, 18),
              "777777777"
              "AAAAAA"
              "222");

    // Acting (its top rank pays 130, never shown) and the wartime Army were
    // both taken up; only Acting's other ranks are listed.
    t.game.counters(14).offeredThisGame = 1;
    t.game.counters(15).offeredThisGame = 1;
    // Switched on after the final results have been shown, so that snapshots 0 and 1 are the two
    // salary screens, each ended by one of the empty lines.
    t.keyboard.keepSnapshots = true;
    t.keyboard.typeLines({"", ""});
    showSalaryExtremes(t.game);
    const ScreenSnapshot& highest = t.keyboard.snapshots()[0];
    const ScreenSnapshot& lowest = t.keyboard.snapshots()[1];
    // The salary starts after 26 columns whatever the length of the name: 9 + 17 here, 10 + 16 for
    // "Stage Hand" below. Its text takes 11 more, hence 37.
    EXPECT_EQ(highest.rows[2].substr(0, 37), "Film Star" + std::string(17, ' ') + "\x9C 85,000 pa");
    EXPECT_EQ(highest.colours[2][0], 'D');
    // The five ranks fill indexes 2 to 6 from the best paid down, and the next row must be blank.
    EXPECT_EQ(highest.rows[6].substr(0, 10), "Stage Hand");
    EXPECT_EQ(highest.rows[7], std::string(80, ' '));
    // The second list is set against its lower end: the lowest salary is at index 19 and the five
    // ranks reach up to 15, with a blank row above them.
    EXPECT_EQ(lowest.rows[19].substr(0, 37),
              "Stage Hand" + std::string(16, ' ') + "\x9C  9,000 pa");
    EXPECT_EQ(lowest.rows[15].substr(0, 9), "Film Star");
    EXPECT_EQ(lowest.rows[14], std::string(80, ' '));
}

// Bytes that look a little like a record file: many line ends, blanks, commas
// and the characters of numbers among arbitrary bytes.
std::string randomRecordBytes(std::mt19937& random) {
    static const std::string likely = "\r\n\n ,,0123456789+-.eEdD\x9C\x00\xFF";
    // Lengths run from 0 to 5999, so an empty file is among the possible cases.
    std::string bytes(random() % 6000, ' ');
    for (char& c : bytes) {
        c = random() % 3 == 0 ? static_cast<char>(random()) : likely[random() % likely.size()];
    }
    // About one file in eight gets a run of up to 2999 equal bytes at its end, which can make a
    // label or a number far longer than a real one.
    if (random() % 8 == 0) bytes += std::string(random() % 3000, static_cast<char>(random()));
    return bytes;
}

TEST(EndOfGame, RecordFilesOfAnyContentReadDrawAndSaveWithoutFault) {
    // The fixed seed gives the same files on every run. A failure in a given round can be
    // repeated, provided the earlier rounds still draw the same numbers before it.
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        TestGame t;
        useRecordsCatalogue(t.game);
        t.files.files["TR.TXT"] = randomRecordBytes(random);
        t.files.files["TR3.TXT"] = randomRecordBytes(random);
        t.keyboard.type("");
        loadHallOfFame(t.game, "TR.TXT");
        for (int i = 1; i <= 20; ++i) {
            const HallOfFameEntry& entry = t.game.state.hallOfFame.entries[i];
            ASSERT_LE(entry.label.size(), recordLineLength);
            // Scores have to be comparable to be ranked, and a NaN compares false with every
            // number. Digits and exponents in the random bytes could also spell a value too large
            // for a float.
            ASSERT_TRUE(std::isfinite(entry.score));
            ASSERT_TRUE(entry.label.empty() || entry.label[0] != ' ');  // leading spaces dropped
        }
        // Inserting into whatever was read tries the ranking on arbitrary scores. Whether "new"
        // finds a place depends on them, so nothing is expected of it.
        insertHallOfFame(t.game, "new", 100);
        clearScreen(t.game);
        showPlayerHallOfFame(t.game);
        showPeopleHallOfFame(t.game);
        // A label that ran over the edge of the screen or a line printed past the last row would
        // scroll the tables, so a count of zero shows that they fitted.
        EXPECT_EQ(t.game.screen.scrollCount(), 0u) << "round " << round;
        ASSERT_TRUE(saveHallOfFame(t.game, "TR.TXT"));
        // However many lines came in, the file goes out in its full form again: 40 lines here and
        // 102 for the statistics below.
        ASSERT_EQ(crlfLines(t.files.files["TR.TXT"]).size(), 40u);

        loadCareerStatistics(t.game);
        ASSERT_TRUE(std::isfinite(t.game.state.gamesPlayed));
        showPopularCareers(t.game);
        ASSERT_TRUE(saveCareerStatistics(t.game));
        ASSERT_EQ(crlfLines(t.files.files["TR3.TXT"]).size(), 102u);
    }
}

TEST(EndOfGame, SavesThatFailKeepTheOldFilesSaySoAndTheGameGoesOn) {
    HeadlessGame headless(quietGameScript(1));
    payFirstPeople(headless.game);
    // Each file is much shorter than a full one, so this also covers reading a file that ends
    // early.
    const std::map<std::string, std::string> old{
        {"TR.TXT", "old players\r\n 9 \r\n"},
        {"TR2.TXT", "old people\r\n 8 \r\n"},
        {"TR3.TXT", " 41 \r\n 4100 \r\n"},
    };
    headless.files.files = old;
    headless.files.failingWrites = {"TR.TXT", "TR2.TXT", "TR3.TXT"};
    ASSERT_TRUE(headless.run());
    EXPECT_EQ(headless.files.files, old);
    const std::string_view text = headless.transcript();
    for (const char* name : {"TR.TXT", "TR2.TXT", "TR3.TXT"}) {
        EXPECT_TRUE(has(text, std::string("Could not save ") + name +
                                  ": the disk is full. The old file is kept."))
            << name;
    }
    // The old entries were read and shown with this game's result among them.
    EXPECT_TRUE(has(text, " 1 . Player 1 (2026)"));
    // This game's 310 beats the old score of 9 and moves the old entry down to second place.
    EXPECT_TRUE(has(text, " 2 . old players"));
    EXPECT_TRUE(has(text, "Press RETURN to finish"));
    // The total in memory still counts this game's player, 41 + 1, although the file keeps its 41.
    EXPECT_EQ(headless.game.state.gamesPlayed, 42);
}

TEST(EndOfGame, OnTheRealDiskFoldersInTheWayAreLeftAloneAndTheRestIsSaved) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the six X characters in place, so it needs a writable string; the folder's
    // name is read from the same string afterwards.
    std::string pattern = (fs::temp_directory_path() / "records-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    // A folder bearing the record's name cannot be read as a file by any user, whereas permission
    // bits would not stop root.
    fs::create_directory(folder / "TR.TXT");
    fs::create_directory(folder / "TR3.TXT");
    // The unnamed stream closes at the end of the statement, so the entry is on the disk before
    // the game starts.
    std::ofstream(folder / "TR2.TXT", std::ios::binary) << "  Someone ( Bob - 1999)\r\n 5000 \r\n";

    TestMachine machine;
    RecordFolder records(folder.string());
    // The game uses these devices themselves, as the keyboard is filled only after it is built.
    // They are declared first so that they outlive it.
    Game game{Platform{machine.keyboard, machine.clock, machine.random, machine.calendar, records,
                       machine.printer}};
    payFirstPeople(game);
    machine.keyboard.typeLines(quietGameScript(1));
    runGame(game);  // returns only after the closing screen's prompt

    const std::string_view text = game.screen.transcript();
    EXPECT_TRUE(has(text, "Press RETURN to finish"));
    EXPECT_TRUE(has(text, "Could not read TR3.TXT: Is a directory. It will be left as it is."));
    EXPECT_TRUE(has(text, "Could not save TR.TXT: it could not be read. The old file is kept."));
    EXPECT_TRUE(has(text, "Could not save TR3.TXT: it could not be read. The old file is kept."));
    EXPECT_TRUE(fs::is_directory(folder / "TR.TXT"));
    EXPECT_TRUE(fs::is_directory(folder / "TR3.TXT"));

    std::ifstream in(folder / "TR2.TXT", std::ios::binary);
    const std::vector<std::string> people =
        crlfLines(std::string(std::istreambuf_iterator<char>(in), {}));
    // One entry was read, yet the saved file again has all twenty. The old 5000 stays ahead of the
    // new 310.
    ASSERT_EQ(people.size(), 40u);
    EXPECT_EQ(people[0], "Someone ( Bob - 1999)");  // read back without its leading spaces
    EXPECT_EQ(people[1], " 5000 ");
    EXPECT_EQ(people[2], " P1n1 ( Player 1 - 2026)");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names.size(), 3u);  // no temporary file left behind
    fs::remove_all(folder);
}

// Two games on one folder of the real disk, the second played from start to
// end while the first is in its sixteenth year: the statistics saved last hold
// both games, and the first game's closing screens count every player.
TEST(EndOfGame, OnTheRealDiskAGameEndingDuringAnotherIsCountedInTheStatistics) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "records-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    std::ofstream(folder / "TR3.TXT", std::ios::binary) << " 10 \r\n 5000 \r\n";

    TestMachine firstMachine, secondMachine;
    RecordFolder firstRecords(folder.string()), secondRecords(folder.string());
    Game first{Platform{firstMachine.keyboard, firstMachine.clock, firstMachine.random,
                        firstMachine.calendar, firstRecords, firstMachine.printer}};
    Game second{Platform{secondMachine.keyboard, secondMachine.clock, secondMachine.random,
                         secondMachine.calendar, secondRecords, secondMachine.printer}};
    payFirstPeople(first);
    payFirstPeople(second);
    // The paying hook is copied before it is replaced, because the new hook calls it first and
    // then starts the other game.
    const auto payFirst = first.afterPhase;
    first.afterPhase = [&](std::string_view phase) {
        payFirst(phase);
        if (phase == "announceYearEnd" && first.state.yearsLeft == 15) runGame(second);
    };
    firstMachine.keyboard.typeLines(quietGameScript(1));
    // Both scripts must be queued before the first game runs, since the second is played from
    // inside its hook.
    secondMachine.keyboard.typeLines(quietGameScript(2));
    runGame(first);

    std::ifstream in(folder / "TR3.TXT", std::ios::binary);
    const std::vector<std::string> lines =
        crlfLines(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(lines.size(), 102u);
    // The file said 10 when the first game began. The second game added 2 and the first adds 1 to
    // that, not to the 10 it started from.
    EXPECT_EQ(lines[0], " 13 ");
    EXPECT_EQ(lines[1], " 5930 ");  // 5,000 and three results of 310
    float offers = 0;
    // Starting at index 2 skips the two totals, and steps of two pick the first line of each
    // career's pair, the number of offers.
    for (std::size_t i = 2; i < lines.size(); i += 2) offers += readNumber(lines[i]);
    EXPECT_EQ(offers, 3 * 31);  // one offer a player a year
    // The average is cut to whole thousands: 5930 / 13 is a little over 456.
    EXPECT_TRUE(has(first.screen.transcript(), " 13 players have played averaging \x9C  456,000"));
    EXPECT_FALSE(has(first.screen.transcript(), "Could not"));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace trudgemere::testing
