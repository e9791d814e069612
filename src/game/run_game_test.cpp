/*
 * Plays games from scripted keyboard lines and checks the screens shown, the state left behind and
 * the files written. A script that runs dry is a tool here: run() then returns false, and the
 * tests of the opening screens cut their scripts short so that the game stops at the prompt they
 * want to look at. Tests of the yearly round and the ending need a full script from
 * quietGameScript, and so assert that run() returned true. One test wraps the scripted keyboard in
 * a terminal of its own to learn whose answer is awaited, and the last compares two games' states
 * as text.
 */
#include "game/run_game.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testing/headless.h"

namespace trudgemere::testing {
namespace {

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa". An empty part would match at each position and at the end.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(RunGame, TheIntroductionTextsColoursAndWrapping) {
    HeadlessGame headless;
    // Must be set before run(), because front() below needs the picture taken at the very first
    // prompt.
    headless.keyboard.keepSnapshots = true;
    headless.run();  // stops at the first prompt: the script is empty
    const ScreenSnapshot& screen = headless.keyboard.snapshots().front();
    EXPECT_EQ(screen.rows[8].substr(0, 7), "Summary");
    EXPECT_EQ(screen.colours[8][0], '7');
    // The first summary line is longer than 80 columns and wraps onto the next row.
    EXPECT_EQ(screen.rows[9],
              "Give your people a job, make the right career moves and try to make them end up ");
    // The text is 31 characters long; the three blanks after it show that nothing is left over on
    // the wrapped row.
    EXPECT_EQ(screen.rows[10].substr(0, 34), "with as much money as possible!   ");
    EXPECT_EQ(screen.colours[9][0], '6');
    EXPECT_EQ(screen.rows[11].substr(0, 20), "You must juggle spee");
    EXPECT_EQ(screen.rows[13].substr(0, 6), "Rules ");
    EXPECT_EQ(screen.colours[13][0], '7');
    EXPECT_EQ(screen.rows[14].substr(0, 20), "1) Each player has 5");
    EXPECT_EQ(screen.rows[19].substr(0, 20), "   bonus, and can th");
    // The row continues a rule and is indented by three blanks, so column 3 is its first visible
    // character.
    EXPECT_EQ(screen.colours[19][3], '6');
    EXPECT_EQ(screen.rows[21].substr(0, 24), "How many players (1-6): ");
    EXPECT_EQ(screen.colours[21][0], '7');
}

TEST(RunGame, ThePlayerCountIsAskedUntilAWholeNumberFromOneToSix) {
    // Six answers that must be refused (below and above the range, negative, not a number, empty,
    // a fraction), then one that is accepted: seven prompts in all. The script ends there, so the
    // game stops at the first name.
    HeadlessGame headless({"0", "7", "-1", "abc", "", "2.5", "6"});
    headless.keyboard.keepSnapshots = true;
    headless.run();
    EXPECT_EQ(headless.game.state.playerCount, 6);
    const std::string_view text = headless.transcript();
    EXPECT_EQ(count(text, "How many players (1-6):"), 7u);
    // Each refusal brings the prompt again on the next row, with nothing else.
    EXPECT_NE(text.find("How many players (1-6):0\nHow many players (1-6):7\n"
                        "How many players (1-6):-1\nHow many players (1-6):abc\n"
                        "How many players (1-6):\nHow many players (1-6):2.5\n"
                        "How many players (1-6):6\n"),
              std::string::npos);
}

TEST(RunGame, NamesAreCutAndEveryPersonStartsWithMarkThirty) {
    const std::string longPlayer = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
    const std::string longPerson = "abcdefghijklmnopqrst";       // 20 characters
    // The lines answer in order: the count, the player's name, then five people. They cover a cut
    // at 20 characters for a player and at 17 for a person, an empty name, a name used twice, and
    // leading blanks with a comma, which leaves just "Eve".
    HeadlessGame headless({"1", longPlayer, longPerson, "", "Bo", "Bo", "  Eve, the fifth"});
    headless.run();
    const Player& player = headless.game.state.players[1];
    EXPECT_EQ(player.name, longPlayer.substr(0, 20));
    EXPECT_EQ(player.people[1].name, longPerson.substr(0, 17));
    EXPECT_EQ(player.people[2].name, "");
    EXPECT_EQ(player.people[3].name, "Bo");
    EXPECT_EQ(player.people[4].name, "Bo");
    EXPECT_EQ(player.people[5].name, "Eve");
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(player.people[n].promotionMark, 30);
    // With one player in the game, the next slot must stay untouched. Players and people are
    // numbered from 1.
    EXPECT_EQ(headless.game.state.players[2].name, "");
}

TEST(RunGame, SetUpScreenColoursAndTheSecondBanner) {
    HeadlessGame headless({"1", "Ann", "p1", "p2"});
    headless.keyboard.keepSnapshots = true;
    headless.run();
    // The snapshot taken when the third person's name is asked.
    const ScreenSnapshot& screen = headless.keyboard.snapshots().back();
    EXPECT_EQ(screen.rows[0], std::string(80, '-'));
    EXPECT_EQ(screen.rows[7], std::string(80, ' '));  // the empty line before the player
    EXPECT_EQ(screen.rows[8].substr(0, 45), "Human Player's Name (That's you, that is):Ann");
    EXPECT_EQ(screen.colours[8][0], 'A');
    EXPECT_EQ(screen.rows[9].substr(0, 59),
              "A Person's Name (That's one of your peeps for this game):p1");
    EXPECT_EQ(screen.colours[9][0], 'C');
}

TEST(RunGame, EveryYearRunsItsPhasesInOrder) {
    HeadlessGame headless(quietGameScript(1));
    std::vector<std::string> phases;
    std::vector<float> years;
    // The hook runs after each phase, so the two lists grow together and entry i of one belongs to
    // entry i of the other.
    headless.game.afterPhase = [&](std::string_view phase) {
        phases.emplace_back(phase);
        years.push_back(headless.game.state.yearsLeft);
    };
    ASSERT_TRUE(headless.run());
    const std::vector<std::string> oneYear{"showYearStatus", "progressCareers", "accountsPass",
                                           "arrestPass",     "updateWar",       "announceYearEnd"};
    // An assertion that ends the test here, since with another length the pairing of index and
    // year below would mean nothing.
    ASSERT_EQ(phases.size(), 31 * oneYear.size());
    for (std::size_t i = 0; i < phases.size(); ++i) {
        EXPECT_EQ(phases[i], oneYear[i % oneYear.size()]);
        // The division is done in whole numbers before the cast: phases 0 to 5 give 30, and phase
        // 185, the last, gives 30 - 30 = 0. The year must therefore not change until its sixth
        // phase has been reported.
        EXPECT_EQ(years[i], 30 - static_cast<float>(i / oneYear.size()));
    }
    EXPECT_EQ(count(headless.transcript(), "Info -> That is the end of the year."), 31u);
}

TEST(RunGame, QuietGameReachesTheClosingScreen) {
    HeadlessGame headless(quietGameScript(2));
    ASSERT_TRUE(headless.run());
    EXPECT_NE(headless.transcript().find("Press RETURN to finish"), std::string::npos);
}

TEST(RunGame, AGameBrokenOffBeforeTheEndWritesNoFile) {
    std::vector<std::string> script = quietGameScript(1);
    // For one player seven lines go to the set-up, which leaves 13 for the yearly offers, so the
    // input ends long before the 31st year.
    script.resize(20);
    HeadlessGame headless(script);
    headless.files.files["TR3.TXT"] = "kept";
    EXPECT_FALSE(headless.run());
    // The list of writes is checked as well as the content, so that writing the same text back
    // would also fail.
    EXPECT_TRUE(headless.files.writes.empty());
    EXPECT_EQ(headless.files.files["TR3.TXT"], "kept");
}

// Every field of the state, as text.
std::string stateText(const GameState& state) {
    // EveryGameStartsFromAFreshState sees only what is written here, so a field added to the state
    // has to be added here too. The bars and line ends keep neighbouring texts apart, so that an
    // empty name still shows.
    std::ostringstream text;
    text << state.playerCount << ' ' << state.careerCount << ' ' << state.yearsLeft << ' '
         << state.warActive << ' ' << state.warStartYear << ' ' << state.version << ' '
         << state.gameTitle << '|' << state.attribution << '|' << state.gamesPlayed << ' '
         << state.grandTotal << '\n';
    // Takes in slot 0 of the players and of their people, which no name prompt fills.
    for (const Player& player : state.players) {
        text << player.name << '|' << player.fortune << '\n';
        for (const Person& person : player.people) {
            text << person.name << '|' << person.career << ' ' << person.rank << ' '
                 << person.earnings << ' ' << person.promotionMark;
            for (const float award : person.awards) text << ' ' << award;
            text << '\n';
        }
    }
    for (const CareerCounters& counters : state.counters) {
        text << counters.timesOffered << ' ' << counters.timesAccepted << ' '
             << counters.offeredThisGame << '\n';
    }
    for (const HallOfFameEntry& entry : state.hallOfFame.entries) {
        text << entry.label << '|' << entry.score << '\n';
    }
    for (const std::string& file : state.unreadableRecordFiles) text << file << '\n';
    // Runs to the length of analysisYears and uses the same index for analysisTotal, which must be
    // at least as long.
    for (std::size_t c = 0; c < state.analysisYears.size(); ++c) {
        text << state.analysisYears[c] << ' ' << state.analysisTotal[c] << '\n';
    }
    return text.str();
}

// A game starts from a fresh state, whatever the last game on the same Game
// left in it: the same state as a game on a new Game has when it first asks.
// A keyboard that notes, at the first key of every line, whose answer the
// game is waiting for.
struct WhoAnswers : Terminal {
    explicit WhoAnswers(ScriptedKeyboard& keys) : keys(keys) {}
    void paint(Screen& screen) override { keys.paint(screen); }
    Key readKey(Screen& screen) override {
        // Noted before the key is read, while the game is still waiting at the prompt. An empty
        // line adds an entry as well, because its Enter is a first key.
        if (lineStart) asked.push_back(game->answering);
        const Key key = keys.readKey(screen);
        lineStart = key.kind == Key::Kind::enter;
        return key;
    }
    ScriptedKeyboard& keys;
    // Set after construction, since the Game itself is built on this terminal; it must be set
    // before the first key is read.
    const Game* game = nullptr;
    bool lineStart = true;
    std::vector<int> asked;
};

TEST(RunGame, EachPromptNamesThePlayerWhoAnswersIt) {
    TestMachine machine;
    machine.keyboard.typeLines(quietGameScript(2));
    WhoAnswers who(machine.keyboard);
    Game game(
        {who, machine.clock, machine.random, machine.calendar, machine.files, machine.printer});
    // The terminal has to know the game before runGame, whose first prompt already reads
    // game->answering.
    who.game = &game;
    runGame(game);
    // The count is the first player's to give, then each player's six names.
    std::vector<int> setUp{1};
    for (int p = 1; p <= 2; ++p) setUp.insert(setUp.end(), 6, p);
    // Two players give 13 set-up lines and 31 * 2 = 62 offers, so more than 75 entries means that
    // at least one closing line was read. It also keeps the indexes below in range.
    ASSERT_GT(who.asked.size(), setUp.size() + 62);
    EXPECT_EQ(std::vector<int>(who.asked.begin(), who.asked.begin() + 13), setUp);
    // Every year's two offers, in the players' order.
    for (std::size_t offer = 0; offer < 62; ++offer)
        EXPECT_EQ(who.asked[13 + offer], static_cast<int>(offer % 2) + 1) << offer;
    // The closing screens' Press RETURN is anyone's.
    for (std::size_t line = 13 + 62; line < who.asked.size(); ++line)
        EXPECT_EQ(who.asked[line], 0) << line;
    EXPECT_EQ(game.answering, 0);
}

TEST(RunGame, EveryGameStartsFromAFreshState) {
    HeadlessGame used;
    GameState& left = used.game.state;
    left.playerCount = 4;
    left.careerCount = 12;
    left.yearsLeft = -1;
    left.warActive = 1;
    left.warStartYear = 3;
    left.version = 1;
    left.gameTitle = "Old";
    left.attribution = "old";
    left.gamesPlayed = 9;
    left.grandTotal = 99;
    // Slot 0 is dirtied too, as stateText prints it.
    for (int p = 0; p <= maxPlayers; ++p) {
        left.players[p].name = "Player";
        left.players[p].fortune = 5;
        for (Person& person : left.players[p].people) {
            person = {"Person", 7, 2, 5, 11, {}};
            person.awards.fill(1);
        }
    }
    for (CareerCounters& counters : left.counters) counters = {3, 2, 1};
    for (HallOfFameEntry& entry : left.hallOfFame.entries) entry = {"Someone", 8};
    left.unreadableRecordFiles.insert("TR3.TXT");
    left.analysisYears.fill(4);
    left.analysisTotal.fill(40);
    // Both games have an empty script and stop at the same prompt, so whatever the start-up sets
    // before it is equal in both, and a difference can only be something left from the dirtied
    // state.
    EXPECT_FALSE(used.run());  // stops at the player count

    HeadlessGame fresh;
    EXPECT_FALSE(fresh.run());
    EXPECT_EQ(stateText(used.game.state), stateText(fresh.game.state));
}

}  // namespace
}  // namespace trudgemere::testing
