#include "portable/journaled_platform.h"

#include <gtest/gtest.h>

#include "console/line_input.h"
#include "console/waits.h"
#include "testing/test_platform.h"

namespace trudgemere {
namespace {

using testing::TestMachine;

std::vector<JournalEntry> entriesOf(const testing::MemoryJournal& sink) {
    Result<JournalContents> read = readJournal(journalHeader("1") + sink.text);
    EXPECT_TRUE(read) << read.reason();
    return read ? read->entries : std::vector<JournalEntry>();
}

// What a few steps of a game take from outside, in the order they take it.
void someSteps(Game& game) {
    readLine(game, "Name", true);
    pauseSeconds(game, 3);
    (void)game.platform.calendar.year();
    (void)game.platform.files.readLines("TR.TXT", 20, 80);
    (void)game.platform.files.replace("TR.TXT", "Ann\r\n");
    (void)game.platform.printer.print("listing");
    readLine(game, "Again", true);
}

TEST(JournaledPlatform, AReplayTakesBackWhatTheGameTookAndTouchesNothing) {
    TestMachine machine;
    machine.keyboard.type("Ann");
    machine.keyboard.press({Key::Kind::backspace, 0});
    machine.keyboard.type("x");
    machine.files.files["TR.TXT"] = "Old\r\n";
    testing::MemoryJournal sink;
    JournaledPlatform recording(machine.platform(), machine.random, &sink, {});
    Game first(recording.platform());
    someSteps(first);

    // Replayed on a machine that has nothing: no keys, no files, no time.
    TestMachine empty;
    JournaledPlatform replay(empty.platform(), empty.random, nullptr, entriesOf(sink));
    Game second(replay.platform());
    someSteps(second);
    EXPECT_FALSE(replay.replaying());
    EXPECT_EQ(second.screen.transcript(), first.screen.transcript());
    EXPECT_EQ(empty.keyboard.paints(), 0);
    EXPECT_EQ(empty.clock.totalSlept, 0);
    EXPECT_TRUE(empty.files.writes.empty());
    EXPECT_TRUE(empty.printer.printed.empty());
    EXPECT_EQ(machine.files.files["TR.TXT"], "Ann\r\n");
}

// A game stopped inside a save: the save is made again only when it had not
// reached the disk.
TEST(JournaledPlatform, AnInterruptedSaveIsMadeOnceWhateverItReached) {
    for (const bool reachedDisk : {false, true}) {
        testing::MemoryJournal sink;
        sink.text = journalLine(JournalEntry::savingOf("TR.TXT", "New\r\n"));
        TestMachine live;
        live.files.files["TR.TXT"] = reachedDisk ? "New\r\n" : "Old\r\n";
        JournaledPlatform resumed(live.platform(), live.random, &sink, entriesOf(sink));
        EXPECT_TRUE(resumed.platform().files.replace("TR.TXT", "New\r\n"));
        EXPECT_EQ(live.files.writes.size(), reachedDisk ? 0u : 1u) << reachedDisk;
        EXPECT_EQ(live.files.files["TR.TXT"], "New\r\n");
        EXPECT_NE(sink.text.find("saved =TR.TXT ok"), std::string::npos);
    }
}

// A game stopped inside a wait sleeps the rest of it after the replay and
// wakes on time, whatever the live clock reads.
TEST(JournaledPlatform, AnInterruptedWaitSleepsWhatWasLeftOfIt) {
    testing::MemoryJournal sink;
    sink.text = journalLine(JournalEntry::timeOf(JournalEntry::Kind::clock, 50000));
    TestMachine live;
    live.clock.now = 1000;  // the next morning, earlier in the day
    JournaledPlatform resumed(live.platform(), live.random, &sink, entriesOf(sink));
    Game game(resumed.platform());
    pauseSeconds(game, 3);
    EXPECT_EQ(live.clock.totalSlept, 3);
    EXPECT_EQ(game.screen.transcript().find("Timing Error"), std::string::npos);
    EXPECT_NE(sink.text.find("wake 50003 #"), std::string::npos);
}

TEST(JournaledPlatform, AJournalThatIsNotThisGamesIsRefused) {
    TestMachine live;
    JournaledPlatform replay(live.platform(), live.random, nullptr,
                             {JournalEntry::keyOf({Key::Kind::enter, 0})});
    Game game(replay.platform());
    EXPECT_THROW(pauseSeconds(game, 3), JournalMismatch);

    JournaledPlatform headless(std::nullopt, live.random, nullptr,
                               {JournalEntry::typingOf("Ann", std::nullopt)});
    Game named(headless.platform());
    EXPECT_THROW(readLine(named, "Name", true), JournalEnded);
    EXPECT_EQ(named.screen.transcript(), "Name? Ann");
}

}  // namespace
}  // namespace trudgemere
