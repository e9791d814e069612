#include "records/hall_of_fame.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "records/places.h"
#include "records/records_test_support.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// The table's entries as "label=score" texts, places 1..count.
std::vector<std::string> tableOf(Game& game, int count = hallOfFameSize) {
    std::vector<std::string> entries;
    for (int i = 1; i <= count; ++i) {
        const HallOfFameEntry& e = game.state.hallOfFame.entries[i];
        entries.push_back(e.label + "=" + formatNumber(e.score));
    }
    return entries;
}

void setTable(Game& game, const std::vector<std::pair<std::string, float>>& entries) {
    game.state.hallOfFame = HallOfFame{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        game.state.hallOfFame.entries[i + 1] = {entries[i].first, entries[i].second};
    }
}

// `text` padded with blanks so that what follows starts at `column`.
std::string padTo(std::string text, std::size_t column) {
    text.resize(column - 1, ' ');
    return text;
}

// A file of 20 entries "E1".."E20" scoring from `top` down by 1.
std::string descendingFile(float top) {
    std::string bytes;
    for (int i = 1; i <= 20; ++i) {
        bytes += "E" + std::to_string(i) + "\r\n" + formatNumber(top - static_cast<float>(i - 1)) +
                 "\r\n";
    }
    return bytes;
}

TEST(InsertHallOfFame, TheSwapWalk) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, float>> table;
        float score;
        std::vector<std::string> expected;  // the first places afterwards
    };
    const std::vector<std::pair<std::string, float>> tens(20, {"T", 10});
    const Case cases[] = {
        {"ties: the entry pushed down first ends after its equals",
         {{"top", 10}, {"A", 5}, {"B", 5}, {"low", 3}},
         7,
         {"top= 10 ", "new= 7 ", "B= 5 ", "A= 5 ", "low= 3 ", "= 0 "}},
        {"placed after all equal scores",
         {{"a", 9}, {"b", 8}, {"c", 8}, {"d", 5}},
         8,
         {"a= 9 ", "b= 8 ", "c= 8 ", "new= 8 ", "d= 5 ", "= 0 "}},
        {"a new best goes first", {{"a", 9}, {"b", 8}}, 12, {"new= 12 ", "a= 9 ", "b= 8 ", "= 0 "}},
        {"an edited table out of order: the carried entry passes those it does not beat",
         {{"a", 5}, {"b", 9}, {"c", 3}},
         7,
         {"new= 7 ", "b= 9 ", "a= 5 ", "c= 3 ", "= 0 "}},
        {"equal to entry 20 with nothing lower changes nothing", tens, 10,
         std::vector<std::string>(20, "T= 10 ")},
    };
    for (const Case& c : cases) {
        TestGame t;
        setTable(t.game, c.table);
        insertHallOfFame(t.game, "new", c.score);
        EXPECT_EQ(tableOf(t.game, static_cast<int>(c.expected.size())), c.expected) << c.what;
    }
}

TEST(InsertHallOfFame, AFullTableDropsItsLastEntryOrStaysWhole) {
    TestGame t;
    t.files.files["TR.TXT"] = descendingFile(20);  // 20 .. 1
    loadHallOfFame(t.game, "TR.TXT");
    const std::vector<std::string> before = tableOf(t.game);
    insertHallOfFame(t.game, "low", .5f);
    EXPECT_EQ(tableOf(t.game), before);
    insertHallOfFame(t.game, "mid", 10.5f);
    const std::vector<std::string> after = tableOf(t.game);
    EXPECT_EQ(after[9], "E10= 11 ");
    EXPECT_EQ(after[10], "mid= 10.5 ");
    EXPECT_EQ(after[11], "E11= 10 ");
    EXPECT_EQ(after[19], "E19= 2 ");  // E20 (score 1) fell out
}

TEST(HallOfFameLabels, PlayerAndPersonLabels) {
    TestGame t;
    useRecordsCatalogue(t.game);
    t.calendar.thisYear = 2031;
    Player& bob = t.game.state.players[2];
    bob.name = "Bob";
    Person& ann = bob.people[3];
    ann.name = "Ann";
    EXPECT_EQ(playerLabel(t.game, 2), "Bob (2031)");
    // No career: the label starts with the space after the empty title.
    EXPECT_EQ(personLabel(t.game, 2, 3), " Ann ( Bob - 2031)");
    ann.career = 1;
    ann.rank = 2;
    EXPECT_EQ(personLabel(t.game, 2, 3), "Rev. Ann ( Bob - 2031)");
    ann.awards[1] = 1;
    ann.awards[6] = 1;
    ann.awards[50] = 1;
    EXPECT_EQ(personLabel(t.game, 2, 3), "Sir Ann ( Cross PC A50 Bob - 2031)");
}

TEST(RecordHallsOfFame, ThisGamesResultsInPlayerThenPersonOrderAndBothFilesSaved) {
    TestGame t;
    useRecordsCatalogue(t.game);
    t.keyboard.type("");
    t.game.state.playerCount = 2;
    for (int p = 1; p <= 2; ++p) {
        t.game.player(p).name = "Pl" + std::to_string(p);
        t.game.player(p).fortune = 500;
        for (int n = 1; n <= 5; ++n) {
            t.game.person(p, n).name = "p" + std::to_string(p) + std::to_string(n);
            t.game.person(p, n).earnings = 100;
        }
    }
    t.game.person(2, 4).earnings = 101;
    t.files.files["TR.TXT"] = "Old\r\n 500 \r\n";
    recordHallsOfFame(t.game);

    EXPECT_EQ(t.files.writes, (std::vector<std::string>{"TR.TXT", "TR2.TXT"}));
    const std::vector<std::string> players = crlfLines(t.files.files["TR.TXT"]);
    ASSERT_EQ(players.size(), 40u);
    EXPECT_EQ(std::vector<std::string>(players.begin(), players.begin() + 7),
              (std::vector<std::string>{"Old", " 500 ", "Pl1 (2026)", " 500 ", "Pl2 (2026)",
                                        " 500 ", ""}));
    EXPECT_EQ(players[7], " 0 ");

    // TR2.TXT did not exist: it is made, the people offered player by player,
    // person by person, so equal results keep that order.
    const std::vector<std::string> people = crlfLines(t.files.files["TR2.TXT"]);
    ASSERT_EQ(people.size(), 40u);
    // p24 scores most; pushing the others down carries p11, the first of the
    // equal group, to the end of that group.
    const char* order[] = {"p24", "p12", "p13", "p14", "p15", "p21", "p22", "p23", "p11", "p25"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(people[2 * i], std::string(" ") + order[i] + " ( Pl" + order[i][1] + " - 2026)");
    }
    EXPECT_EQ(people[1], " 101 ");
    // The people's table stays in memory for its screen.
    EXPECT_EQ(t.game.state.hallOfFame.entries[1].label, " p24 ( Pl2 - 2026)");

    // The players' table was shown and answered in between.
    const std::string_view text = t.game.screen.transcript();
    EXPECT_NE(text.find(" 3 . Pl2 (2026)"), std::string::npos);
    EXPECT_NE(text.find("Press RETURN"), std::string::npos);
}

TEST(HallOfFameFile, ATableWrittenAndReadBackIsTheSameSaveTheLeadingSpaces) {
    TestGame t;
    const std::string longLabel =
        "Archbishop Somebody ( Cross PC A7 A9 A12 A40 Bartholomew - 2026)";
    setTable(t.game,
             {{"  two spaces", 1234567}, {longLabel, 12.5f}, {"a, \"quoted\" one", -3}, {"", 0}});
    ASSERT_TRUE(saveHallOfFame(t.game, "TR2.TXT"));
    const std::vector<std::string> lines = crlfLines(t.files.files["TR2.TXT"]);
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0], "  two spaces");  // written as it is held
    EXPECT_EQ(lines[1], " 1234567 ");
    EXPECT_EQ(lines[2], longLabel);  // the file keeps a long label whole

    TestGame other;
    other.files.files = t.files.files;
    loadHallOfFame(other.game, "TR2.TXT");
    EXPECT_EQ(tableOf(other.game, 4),
              (std::vector<std::string>{"two spaces= 1234567 ", longLabel + "= 12.5 ",
                                        "a, \"quoted\" one=-3 ", "= 0 "}));
}

TEST(HallOfFameScreens, PlayersTableWithMoneyFromColumn46) {
    TestGame t;
    const std::string longLabel(60, 'L');
    setTable(t.game, {{"Bob (2026)", 5000}, {longLabel, 1}});
    clearScreen(t.game);
    showPlayerHallOfFame(t.game);
    EXPECT_EQ(trimmedRow(t.game.screen, 1), padTo(" 1 . Bob (2026)", 46) +
                                                "  totalled  \x9C"
                                                "5,000,000");
    EXPECT_EQ(t.game.screen.rowColours(1).substr(0, 6), "EEEEE7");
    // A label reaching column 46 is overwritten there by the money text.
    EXPECT_EQ(trimmedRow(t.game.screen, 2),
              " 2 . " + std::string(40, 'L') + "  totalled  \x9C    1,000");
    EXPECT_EQ(trimmedRow(t.game.screen, 20), padTo(" 20 . ", 46) + "  totalled  \x9C        0");
    EXPECT_EQ(t.game.screen.cursorRow(), 21);
    // The places' texts are made for places 1..20 only.
    EXPECT_THROW(placeText(0), std::out_of_range);
    EXPECT_THROW(placeText(21), std::out_of_range);
}

TEST(HallOfFameScreens, PeoplesTableCutsLabelsTo55) {
    TestGame t;
    std::string label;
    for (int i = 0; i < 7; ++i) label += "0123456789";
    setTable(t.game, {{label, 250}, {"Deacon Ann ( Bob - 2026)", 2.5f}});
    showPeopleHallOfFame(t.game);
    EXPECT_EQ(trimmedRow(t.game.screen, 1), " 1 . " + label.substr(0, 54) + "had  \x9C  250,000");
    EXPECT_EQ(trimmedRow(t.game.screen, 2),
              " 2 . Deacon Ann ( Bob - 2026)" + std::string(30, ' ') + "had  \x9C    2,500");
    EXPECT_EQ(trimmedRow(t.game.screen, 10).substr(0, 6), " 10 . ");
    EXPECT_EQ(t.game.screen.rowColours(2).substr(0, 7), "EEEEE77");
    // The file keeps the whole label: only the screen cuts it.
    EXPECT_EQ(t.game.state.hallOfFame.entries[1].label, label);
}

// `length` bytes of varied text (digits, commas, quotes, the pound sign), so a
// cut or a shift anywhere in it shows.
std::string longLabel(std::size_t length) {
    const std::string pattern = "Sir Ann ( VC, \"PC\" \x9C Bob - 2026) 0123456789;";
    std::string label;
    while (label.size() < length) label += pattern;
    label.resize(length);
    return label;
}

TEST(HallOfFameFile, LongLabelsAreReadWholeAndWrittenBackUnchanged) {
    TestGame t;
    std::string bytes;
    for (int i = 1; i <= 20; ++i) {
        const std::string label = i == 1   ? longLabel(300)
                                  : i == 2 ? longLabel(40000)
                                           : "E" + std::to_string(i);
        bytes += label + "\r\n" + formatNumber(static_cast<float>(100 - i)) + "\r\n";
    }
    t.files.files["TR.TXT"] = bytes;
    loadHallOfFame(t.game, "TR.TXT");
    // Compared without printing: a failure would show tens of kilobytes.
    const std::string& medium = t.game.state.hallOfFame.entries[1].label;
    const std::string& large = t.game.state.hallOfFame.entries[2].label;
    EXPECT_EQ(medium.size(), 300u);
    EXPECT_TRUE(medium == longLabel(300));
    EXPECT_EQ(large.size(), 40000u);
    EXPECT_TRUE(large == longLabel(40000));
    EXPECT_EQ(t.game.state.hallOfFame.entries[2].score, 98);
    ASSERT_TRUE(saveHallOfFame(t.game, "TR.TXT"));
    EXPECT_TRUE(t.files.files["TR.TXT"] == bytes);

    // The players' table shows the long labels without being scrolled away.
    t.keyboard.type("");
    clearScreen(t.game);
    showPlayerHallOfFame(t.game);
    EXPECT_EQ(t.game.screen.scrollCount(), 0u);
    EXPECT_EQ(trimmedRow(t.game.screen, 20).substr(0, 9), " 20 . E20");
}

TEST(HallOfFameFile, ALabelBeyondSixtyFourKibibytesIsCutThere) {
    TestGame t;
    t.files.files["TR2.TXT"] = longLabel(70000) + "\r\n 5 \r\n";
    loadHallOfFame(t.game, "TR2.TXT");
    const std::string& label = t.game.state.hallOfFame.entries[1].label;
    EXPECT_EQ(label.size(), 64u * 1024);
    EXPECT_TRUE(label == longLabel(64 * 1024));
    EXPECT_EQ(t.game.state.hallOfFame.entries[1].score, 5);  // the next line is still the score
}

TEST(HallOfFameFile, MissingShortAndGarbageFilesReadWithoutFault) {
    TestGame t;
    loadHallOfFame(t.game, "TR.TXT");  // missing
    EXPECT_EQ(tableOf(t.game), std::vector<std::string>(20, "= 0 "));

    t.files.files["TR.TXT"] = "First\r\n 9 \r\nSecond\r\n";  // ends inside entry 2
    loadHallOfFame(t.game, "TR.TXT");
    EXPECT_EQ(tableOf(t.game, 3), (std::vector<std::string>{"First= 9 ", "Second= 0 ", "= 0 "}));

    std::string garbage = std::string(100000, 'x') + "\n" + "not a number\n" +
                          std::string("\0\x01\xFF\x9C\r", 5) + "\n" + "\x1A 77,5\n";
    for (int i = 0; i < 500; ++i) garbage += std::string(300, static_cast<char>(i)) + "\n";
    t.files.files["TR.TXT"] = garbage;
    loadHallOfFame(t.game, "TR.TXT");
    const HallOfFame& table = t.game.state.hallOfFame;
    EXPECT_TRUE(table.entries[1].label == std::string(64 * 1024, 'x'));  // cut to 64 KiB
    EXPECT_EQ(table.entries[1].score, 0);                                // a line without a number
    EXPECT_EQ(table.entries[2].label, std::string("\0\x01\xFF\x9C", 4));
    EXPECT_EQ(table.entries[2].score, 0);
    for (int i = 1; i <= 20; ++i) EXPECT_LE(table.entries[i].label.size(), 64u * 1024);
    // Such a table still draws and saves.
    showPeopleHallOfFame(t.game);
    clearScreen(t.game);
    showPlayerHallOfFame(t.game);
    EXPECT_TRUE(saveHallOfFame(t.game, "TR.TXT"));
    EXPECT_EQ(crlfLines(t.files.files["TR.TXT"]).size(), 40u);
}

TEST(HallOfFameFile, AFailedSaveKeepsTheOldFileAndSaysSo) {
    TestGame t;
    t.files.files["TR.TXT"] = descendingFile(50);
    t.files.failingWrites = {"TR.TXT"};
    setTable(t.game, {{"new", 99}});
    t.game.screen.setColour(7);
    EXPECT_FALSE(saveHallOfFame(t.game, "TR.TXT"));
    EXPECT_EQ(t.files.files["TR.TXT"], descendingFile(50));
    EXPECT_EQ(trimmedRow(t.game.screen, 23),
              "Could not save TR.TXT: the disk is full. The old file is kept.");
    EXPECT_EQ(t.game.screen.rowColours(23)[0], 'C');
    EXPECT_EQ(t.game.screen.colour(), 7);  // given back for the next screen
    EXPECT_EQ(t.clock.totalSlept, 3);      // long enough to be read
}

// Record files that refuse every save with a long reason.
class RefusingFiles : public MemoryRecordFiles {
  public:
    Outcome replace(const std::string&, const std::string&) override {
        return Failure{std::string(120, 'r')};
    }
};

TEST(HallOfFameFile, ALongNoticeStaysOnRows23And24WithoutScrolling) {
    TestMachine machine;
    RefusingFiles files;
    Game game{Platform{machine.keyboard, machine.clock, machine.random, machine.calendar, files,
                       machine.printer}};
    game.screen.writeText("the table");
    game.screen.moveCursor(24, 1);
    game.screen.writeText("an old answer");
    EXPECT_FALSE(saveHallOfFame(game, "TR2.TXT"));
    EXPECT_EQ(game.screen.scrollCount(), 0u);
    EXPECT_EQ(trimmedRow(game.screen, 1), "the table");
    // There was no TR2.TXT before either: nothing is kept, and nothing saved.
    const std::string notice =
        "Could not save TR2.TXT: " + std::string(120, 'r') + ". Nothing is saved.";
    EXPECT_EQ(game.screen.rowText(23) + game.screen.rowText(24).substr(0, 79),
              notice.substr(0, 159));
}

// Record files whose reading fails although they exist.
class UnreadableFiles : public MemoryRecordFiles {
  public:
    Result<std::optional<RecordText>> readLines(const std::string&, std::size_t,
                                                std::size_t) override {
        return Failure{"Input/output error"};
    }
};

TEST(HallOfFameFile, AFileThatCannotBeReadIsNeverSavedOver) {
    TestMachine machine;
    UnreadableFiles files;
    files.files["TR.TXT"] = "precious\r\n 1000 \r\n";
    Game game{Platform{machine.keyboard, machine.clock, machine.random, machine.calendar, files,
                       machine.printer}};
    loadHallOfFame(game, "TR.TXT");
    EXPECT_EQ(tableOf(game, 1), std::vector<std::string>{"= 0 "});
    EXPECT_EQ(trimmedRow(game.screen, 23),
              "Could not read TR.TXT: Input/output error. It will be left as it is.");
    insertHallOfFame(game, "new", 5);
    EXPECT_FALSE(saveHallOfFame(game, "TR.TXT"));
    EXPECT_EQ(files.files["TR.TXT"], "precious\r\n 1000 \r\n");
    EXPECT_TRUE(files.writes.empty());
    // The second notice takes the place of the first.
    EXPECT_EQ(trimmedRow(game.screen, 23),
              "Could not save TR.TXT: it could not be read. The old file is kept.");
    EXPECT_TRUE(saveHallOfFame(game, "TR2.TXT"));  // other files are saved as usual
}

}  // namespace
}  // namespace trudgemere::testing
