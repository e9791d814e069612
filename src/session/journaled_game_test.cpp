// A game killed at any moment and carried on from its journal is the game it
// would have been. A seeded three-player game (offers in peace and in war, the
// whole end sequence) is played once uninterrupted; then, in child processes,
// the same game is killed with SIGKILL at a spread of its keys, in the middle
// of its waits and inside its saves, each against a real folder on disk. Each
// is carried on from its journal with the rest of the keys, and must show
// every screen, leave every record file and end as the uninterrupted game did.
#include "session/journaled_game.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "game/run_game.h"
#include "platform/journal_file.h"
#include "platform/record_folder.h"
#include "testing/random_keyboard.h"
#include "testing/test_platform.h"

namespace trudgemere {
namespace {

namespace fs = std::filesystem;
using testing::FixedCalendar;
using testing::MemoryPrinter;
using testing::ScreenSnapshot;
using testing::ScriptedKeyboard;
using testing::VirtualClock;

const std::vector<std::string> recordNames = {"TR.TXT", "TR2.TXT", "TR3.TXT"};

// The keys a journal holds, in order, one Key each.
std::vector<Key> keysOf(const std::vector<JournalEntry>& entries) {
    std::vector<Key> keys;
    for (const JournalEntry& entry : entries) {
        if (entry.kind == JournalEntry::Kind::key) keys.push_back(entry.key);
        if (entry.kind != JournalEntry::Kind::typing) continue;
        for (const char c : entry.text) {
            keys.push_back({Key::Kind::character, static_cast<unsigned char>(c)});
        }
        if (entry.endedBy) keys.push_back({*entry.endedBy, 0});
    }
    return keys;
}

// Where a child kills itself: before its n-th key is read, inside its n-th
// sleep, or right before or after its n-th save reaches the disk.
struct KillPoint {
    enum class At { key, sleep, beforeSave, afterSave } at;
    int n;
};

std::string nameOf(const KillPoint& point) {
    static const char* names[] = {"key", "sleep", "before save", "after save"};
    return std::string(names[static_cast<int>(point.at)]) + " " + std::to_string(point.n);
}

// The machine a game of the sweep plays on: the keys given, a virtual clock,
// the record files in `folder`; each part can kill the process at its point.
struct SweepMachine {
    SweepMachine(const std::vector<Key>& keys, const std::string& folder,
                 std::optional<KillPoint> kill)
        : files(folder), kill_(kill), terminal(*this), clock(*this), folderFiles(*this) {
        for (const Key& key : keys) keyboard.press(key);
    }

    void killAt(KillPoint::At at, int& count) {
        ++count;
        if (kill_ && kill_->at == at && kill_->n == count) ::raise(SIGKILL);
    }

    struct Keys : Terminal {
        explicit Keys(SweepMachine& m) : machine(m) {}
        void paint(Screen& screen) override { machine.keyboard.paint(screen); }
        Key readKey(Screen& screen) override {
            machine.killAt(KillPoint::At::key, machine.keysRead);
            if (machine.game) machine.warAtKey.push_back(machine.game->state.warActive != 0);
            machine.screensAtKeys.push_back(testing::snapshotOf(screen));
            return machine.keyboard.readKey(screen);
        }
        SweepMachine& machine;
    };
    struct Sleeps : Clock {
        explicit Sleeps(SweepMachine& m) : machine(m) {}
        double secondsSinceMidnight() override {
            return machine.virtualClock.secondsSinceMidnight();
        }
        double sleepUntil(double end) override {
            // Half of the sleep first, so that the kill lands inside it.
            const double now = machine.virtualClock.secondsSinceMidnight();
            if (end > now) machine.virtualClock.sleepUntil(now + (end - now) / 2);
            machine.killAt(KillPoint::At::sleep, machine.sleeps);
            return machine.virtualClock.sleepUntil(end);
        }
        SweepMachine& machine;
    };
    struct Files : RecordFiles {
        explicit Files(SweepMachine& m) : machine(m) {}
        Result<std::optional<RecordText>> readLines(const std::string& name, std::size_t lines,
                                                    std::size_t length) override {
            return machine.files.readLines(name, lines, length);
        }
        Outcome replace(const std::string& name, const std::string& bytes) override {
            machine.killAt(KillPoint::At::beforeSave, machine.savesBegun);
            Outcome saved = machine.files.replace(name, bytes);
            machine.killAt(KillPoint::At::afterSave, machine.savesMade);
            return saved;
        }
        SweepMachine& machine;
    };

    Platform platform() { return {terminal, clock, unusedRandom, calendar, folderFiles, printer}; }

    ScriptedKeyboard keyboard;
    VirtualClock virtualClock;
    testing::SeededRandom unusedRandom;
    FixedCalendar calendar;
    RecordFolder files;
    MemoryPrinter printer;
    std::optional<KillPoint> kill_;
    Keys terminal;
    Sleeps clock;
    Files folderFiles;
    const Game* game = nullptr;
    int keysRead = 0, sleeps = 0, savesBegun = 0, savesMade = 0;
    std::vector<bool> warAtKey;                 // the war's state as each key was read
    std::vector<ScreenSnapshot> screensAtKeys;  // the screen as each key was read
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Played {
    std::string transcript;
    std::vector<ScreenSnapshot> screens;  // the screen as each key was asked for
    ScreenSnapshot last;
    std::map<std::string, std::string> files;
};

Played playedIn(SweepMachine& machine, const Game& game, const fs::path& folder) {
    Played played{std::string(game.screen.transcript()),
                  machine.screensAtKeys,
                  testing::snapshotOf(game.screen),
                  {}};
    for (const std::string& name : recordNames) played.files[name] = readFile(folder / name);
    return played;
}

void expectSameScreens(const ScreenSnapshot& a, const ScreenSnapshot& b, const std::string& where) {
    EXPECT_EQ(a.rows, b.rows) << where;
    EXPECT_EQ(a.colours, b.colours) << where;
    EXPECT_EQ(a.cursorRow, b.cursorRow) << where;
    EXPECT_EQ(a.cursorColumn, b.cursorColumn) << where;
}

class KillSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        char folderTemplate[] = "/tmp/trudgemere-sweep-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        root_ = folderTemplate;
    }
    void TearDown() override {
        if (!root_.empty()) fs::remove_all(root_);
    }
    fs::path folder(const std::string& name) {
        fs::create_directories(root_ / name);
        return root_ / name;
    }
    fs::path root_;
};

// A seeded three-player game whose answers come from the random keyboard,
// with a war in it; its keys, seed and journal.
struct Script {
    std::uint32_t seed = 0;
    std::vector<Key> keys;
};

Script findScript() {
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        testing::RandomKeyboard answers(seed, 3000);
        answers.typeFirst({"3", "Ann", "Bob", "Cy"});
        testing::TestMachine machine;
        testing::MemoryJournal sink;
        const Platform live{answers,          machine.clock, machine.random,
                            machine.calendar, machine.files, machine.printer};
        JournaledGame game(live, sink, seed);
        bool war = false;
        game.game().afterPhase = [&](std::string_view) {
            war = war || game.game().state.warActive != 0;
        };
        try {
            game.run();
        } catch (const InputClosed&) {
            continue;
        }
        if (!war || game.game().state.playerCount != 3) continue;
        Result<JournalContents> journal = readJournal(sink.text);
        return {seed, keysOf(journal->entries)};
    }
    return {};
}

TEST_F(KillSweep, AGameKilledAnywhereAndCarriedOnIsTheGameItWouldHaveBeen) {
    const Script script = findScript();
    ASSERT_FALSE(script.keys.empty()) << "no seed gives a whole three-player game with a war";

    // The uninterrupted game, journaled on disk as the program does.
    const fs::path whole = folder("whole");
    SweepMachine reference(script.keys, whole.string(), std::nullopt);
    std::string why;
    std::unique_ptr<JournalFile> journal = JournalFile::take(whole.string(), why);
    ASSERT_TRUE(journal) << why;
    JournaledGame uninterrupted(reference.platform(), *journal, script.seed);
    reference.game = &uninterrupted.game();
    uninterrupted.run();
    const Played expected = playedIn(reference, uninterrupted.game(), whole);
    ASSERT_EQ(reference.keysRead, static_cast<int>(script.keys.size()));
    ASSERT_EQ(reference.savesMade, 3);

    // The kill points: 64 keys spread over the game, the first keys, the
    // middle of the first name, a key in peace and one in war, the last
    // twelve (every "Press RETURN" of the end sequence), a spread of sleeps,
    // and both sides of every save.
    std::set<int> keys = {1, 2, 3, 4};
    const int keyCount = reference.keysRead;
    for (int k = 0; k < 64; ++k) keys.insert(1 + k * (keyCount - 1) / 63);
    for (int k = keyCount - 11; k <= keyCount; ++k) keys.insert(k);
    bool peace = false, war = false;
    for (int k = 100; k < keyCount; ++k) {
        const bool atWar = reference.warAtKey[static_cast<std::size_t>(k - 1)];
        if (atWar ? war : peace) continue;
        keys.insert(k);
        (atWar ? war : peace) = true;
    }
    ASSERT_TRUE(war && peace);
    std::vector<KillPoint> points;
    for (const int k : keys) points.push_back({KillPoint::At::key, k});
    for (int s = 1; s <= reference.sleeps; s += std::max(1, reference.sleeps / 12)) {
        points.push_back({KillPoint::At::sleep, s});
    }
    for (int s = 1; s <= 3; ++s) {
        points.push_back({KillPoint::At::beforeSave, s});
        points.push_back({KillPoint::At::afterSave, s});
    }

    // Killed, a batch of children at a time, each in a folder of its own.
    constexpr std::size_t batch = 12;
    for (std::size_t first = 0; first < points.size(); first += batch) {
        std::vector<std::pair<pid_t, std::size_t>> children;
        for (std::size_t i = first; i < points.size() && i < first + batch; ++i) {
            const fs::path place = folder("kill" + std::to_string(i));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SweepMachine machine(script.keys, place.string(), points[i]);
                std::string whyNot;
                std::unique_ptr<JournalFile> file = JournalFile::take(place.string(), whyNot);
                if (!file) ::_exit(2);
                JournaledGame game(machine.platform(), *file, script.seed);
                try {
                    game.run();
                } catch (...) {
                }
                ::_exit(3);  // the kill point was never reached
            }
            children.push_back({child, i});
        }
        for (const auto& [child, i] : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << nameOf(points[i]) << ": status " << status;
        }
    }

    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string where = nameOf(points[i]);
        SCOPED_TRACE(where);
        const fs::path place = root_ / ("kill" + std::to_string(i));
        std::string whyNot;
        std::unique_ptr<JournalFile> file = JournalFile::take(place.string(), whyNot);
        ASSERT_TRUE(file) << whyNot;
        ASSERT_EQ(file->name(), "TRJOURNAL.TXT");
        const Result<std::string> text = file->read();
        ASSERT_TRUE(text) << text.reason();
        Result<std::optional<UnfinishedGame>> examined = examineJournal(*text);
        ASSERT_TRUE(examined) << examined.reason();
        if (!*examined) {
            // Killed before the first answer: nothing to carry on.
            ASSERT_EQ(points[i].at, KillPoint::At::key);
            ASSERT_EQ(points[i].n, 1);
            continue;
        }
        const UnfinishedGame& unfinished = **examined;
        EXPECT_EQ(unfinished.seed, script.seed);
        ASSERT_TRUE(file->keepFirst(unfinished.wholeBytes));
        const std::vector<Key> taken = keysOf(unfinished.entries);
        ASSERT_LE(taken.size(), script.keys.size());
        SweepMachine machine(
            std::vector<Key>(script.keys.begin() + static_cast<std::ptrdiff_t>(taken.size()),
                             script.keys.end()),
            place.string(), std::nullopt);
        machine.virtualClock.now = 70000;  // carried on later in the day
        JournaledGame resumed(machine.platform(), *file, unfinished);
        resumed.run();
        ASSERT_TRUE(file->remove());

        const Played played = playedIn(machine, resumed.game(), place);
        EXPECT_EQ(played.transcript, expected.transcript);
        EXPECT_EQ(played.files, expected.files);
        expectSameScreens(played.last, expected.last, "the closing screen");
        // The screen at every key asked for after the resume (the first of
        // them the screen at the interrupted prompt, half a line typed and
        // all), against the uninterrupted game's at the same key.
        ASSERT_EQ(taken.size() + played.screens.size(), expected.screens.size());
        for (std::size_t p = 0; p < played.screens.size(); ++p) {
            expectSameScreens(played.screens[p], expected.screens[taken.size() + p],
                              "key " + std::to_string(taken.size() + p + 1));
            if (HasFailure()) break;
        }
        EXPECT_EQ(machine.savesMade,
                  3 -
                      std::min(3, static_cast<int>(std::count_if(
                                      unfinished.entries.begin(), unfinished.entries.end(),
                                      [](const JournalEntry& e) {
                                          return e.kind == JournalEntry::Kind::saved;
                                      }))) -
                      (points[i].at == KillPoint::At::afterSave ? 1 : 0))
            << "a save made twice, or one left out";
        if (HasFailure()) return;
    }
}

TEST(ExamineJournal, TellsWhoPlaysAndWhichYear) {
    testing::RandomKeyboard answers(7, 3000);
    answers.typeFirst(
        {"2", "Ann", "A1", "A2", "A3", "A4", "A5", "Bob", "B1", "B2", "B3", "B4", "B5"});
    testing::TestMachine machine;
    testing::MemoryJournal sink;
    const Platform live{answers,          machine.clock, machine.random,
                        machine.calendar, machine.files, machine.printer};
    JournaledGame game(live, sink, 7);
    int years = 0;
    game.game().afterPhase = [&](std::string_view phase) {
        if (phase == "announceYearEnd" && ++years == 13) throw InputClosed();
    };
    EXPECT_THROW(game.run(), InputClosed);
    Result<std::optional<UnfinishedGame>> examined = examineJournal(sink.text);
    ASSERT_TRUE(examined && *examined) << examined.reason();
    const GameSummary& summary = (*examined)->summary;
    EXPECT_EQ(describeGame(summary), "2 players (Ann, Bob), year 14 of 31");
    EXPECT_EQ(describeGameBriefly(summary), "year 14 of 31: Ann, Bob");

    const struct {
        const char* name;
        std::string text;
        std::string reason;
    } bad[] = {
        {"another version",
         journalHeader("3.99") + sink.text.substr(journalHeader(programVersion()).size()),
         "it was written by version 3.99 of the game"},
        {"not this game's", sink.text + journalLine(JournalEntry::yearOf(2026)),
         "it does not fit the game: the game asked for a key where the journal holds the year"},
    };
    for (const auto& c : bad) {
        const Result<std::optional<UnfinishedGame>> refused = examineJournal(c.text);
        EXPECT_FALSE(refused) << c.name;
        EXPECT_EQ(refused.reason().substr(0, c.reason.size()), c.reason) << c.name;
    }
}

}  // namespace
}  // namespace trudgemere
