// The server's one set of record files: saves merged into the file as it is
// at the moment of saving, two games ending at once both recorded, a save
// that landed before a restart not made twice, and the lock between processes.
#include "shared_records.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/run_game.h"
#include "platform/record_folder.h"
#include "portable/record_lines.h"
#include "records/career_statistics.h"
#include "records/hall_of_fame.h"
#include "records/record_file_format.h"
#include "testing/headless.h"
#include "testing/test_platform.h"

namespace trudgemere::server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A hall of fame's bytes: the given entries first, then empty ones.
std::string table(const std::vector<std::pair<std::string, float>>& entries) {
    RecordFileBytes bytes(2 * hallOfFameSize, 0);
    for (int i = 0; i < hallOfFameSize; ++i) {
        const bool given = i < static_cast<int>(entries.size());
        bytes.addLabel(given ? entries[i].first : "");
        bytes.addNumber(given ? entries[i].second : 0);
    }
    return bytes.take();
}

std::string statistics(const std::vector<float>& numbers) {
    RecordFileBytes bytes(careerStatisticsLines, 0);
    for (std::size_t i = 0; i < careerStatisticsLines; ++i) {
        bytes.addNumber(i < numbers.size() ? numbers[i] : 0);
    }
    return bytes.take();
}

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MergedRecordFile, EachSaveKeepsWhatOthersSavedSinceItRead) {
    struct Case {
        const char* what;
        std::string name, onDisk, asRead, saving, expected;
    };
    const std::string empty = table({});
    const Case cases[] = {
        {"a file as the game read it takes the game's bytes as they are", "TR.TXT",
         table({{"Old (2020)", 5}}), table({{"Old (2020)", 5}}), "anything\r\n", "anything\r\n"},
        {"another game's entry stays and this game's goes in by score", "TR.TXT",
         table({{"Bob (2026)", 50}}), empty, table({{"Ann (2026)", 70}}),
         table({{"Ann (2026)", 70}, {"Bob (2026)", 50}})},
        {"a tie lands after the entry already there, as the game inserts", "TR2.TXT",
         table({{"Bob", 50}, {"Old", 10}}), table({{"Old", 10}}), table({{"Ann", 50}, {"Old", 10}}),
         table({{"Bob", 50}, {"Ann", 50}, {"Old", 10}})},
        {"an entry another game pushed out is not brought back", "TR.TXT",
         table({{"Bob", 90}, {"Cat", 80}}), table({{"Old", 1}}), table({{"Ann", 85}, {"Old", 1}}),
         table({{"Bob", 90}, {"Ann", 85}, {"Cat", 80}})},
        {"a score spelt otherwise in the file is still the entry read", "TR.TXT",
         table({{"Old", 7}, {"Bob", 5}}), "Old\r\n7.0\r\n", table({{"Old", 7}, {"Ann", 6}}),
         table({{"Old", 7}, {"Ann", 6}, {"Bob", 5}})},
        {"statistics add what the game added to the file as it is", "TR3.TXT",
         statistics({2, 300, 4, 1}), statistics({1, 100, 2, 0}), statistics({2, 150, 3, 1}),
         statistics({3, 350, 5, 2})},
        {"a file not of the records is the game's", "JOBLIST.TXT", "a\r\n", "b\r\n", "c\r\n",
         "c\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linesOf(mergedRecordFile(c.name, c.onDisk, c.asRead, c.saving)),
                  linesOf(c.expected))
            << c.what;
    }
}

// A data folder of the test's own, with two rooms' folders and the records.
class SharedRecordsTest : public ::testing::Test {
  protected:
    static fs::path topOfTest() {
        return fs::temp_directory_path() /
               ("shared-records-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void SetUp() override {
        fs::remove_all(top_);
        fs::create_directories(top_ / "rooms" / "a");
        fs::create_directories(top_ / "rooms" / "b");
        ASSERT_TRUE(shared_.prepare());
    }
    void TearDown() override { fs::remove_all(top_); }
    std::string room(const char* id) const { return (top_ / "rooms" / id).string(); }
    fs::path records() const { return top_ / "records"; }

    const fs::path top_ = topOfTest();
    SharedRecords shared_{(top_ / "records").string()};
};

// Record files that hold a game at its saves of the players' hall of fame and
// the statistics until the other game is there too: both have read the file
// before either saves into it.
class MeetingFiles : public RecordFiles {
  public:
    MeetingFiles(RecordFiles& inner, std::barrier<>& meet) : inner_(inner), meet_(meet) {}
    Result<std::optional<RecordText>> readLines(const std::string& name, std::size_t maxLines,
                                                std::size_t maxLineLength) override {
        return inner_.readLines(name, maxLines, maxLineLength);
    }
    Outcome replace(const std::string& name, const std::string& bytes) override {
        if (name == playersHallOfFameFile || name == careerStatisticsFile) meet_.arrive_and_wait();
        return inner_.replace(name, bytes);
    }

  private:
    RecordFiles& inner_;
    std::barrier<>& meet_;
};

// A one-player game of `player` on `files` from `seed`, every offer taken
// by the first person, so that the player earns a place in the hall of fame.
void playGame(const std::string& player, std::uint32_t seed, RecordFiles& files) {
    testing::ScriptedKeyboard keyboard;
    std::vector<std::string> script = testing::quietGameScript(1);
    script[1] = player;
    for (std::string& line : script) {
        if (line == "0") line = "1";
    }
    keyboard.typeLines(script);
    testing::SeededMachine machine(seed);
    Game game(machine.platform(keyboard, files));
    ASSERT_NO_THROW(runGame(game));
}

TEST_F(SharedRecordsTest, TwoRoomsThatEndAtOnceAreBothRecorded) {
    // What each game alone saves into empty records.
    testing::MemoryRecordFiles aloneAnn;
    testing::MemoryRecordFiles aloneBob;
    playGame("Ann", 11, aloneAnn);
    playGame("Bob", 22, aloneBob);

    std::barrier<> meet(2);
    RoomRecords annRoom(shared_, room("a"));
    RoomRecords bobRoom(shared_, room("b"));
    MeetingFiles annFiles(annRoom, meet);
    MeetingFiles bobFiles(bobRoom, meet);
    std::thread ann([&] { playGame("Ann", 11, annFiles); });
    std::thread bob([&] { playGame("Bob", 22, bobFiles); });
    ann.join();
    bob.join();

    const std::string players = fileText(records() / playersHallOfFameFile);
    EXPECT_NE(players.find("Ann (2026)"), std::string::npos) << players;
    EXPECT_NE(players.find("Bob (2026)"), std::string::npos) << players;
    const std::vector<std::string> both = linesOf(fileText(records() / careerStatisticsFile));
    const std::vector<std::string> annLines = linesOf(aloneAnn.files[careerStatisticsFile]);
    const std::vector<std::string> bobLines = linesOf(aloneBob.files[careerStatisticsFile]);
    ASSERT_EQ(both.size(), careerStatisticsLines);
    EXPECT_EQ(readNumber(both[0]), 2) << "games played";
    for (std::size_t i = 0; i < careerStatisticsLines; ++i) {
        EXPECT_EQ(readNumber(both[i]), readNumber(annLines[i]) + readNumber(bobLines[i]))
            << "line " << i + 1;
    }
}

TEST_F(SharedRecordsTest, ASaveThatLandedBeforeARestartIsNotMadeAgain) {
    const std::string start = statistics({1, 100});
    ASSERT_TRUE(RecordFolder(records().string()).replace(careerStatisticsFile, start));
    RoomRecords annRoom(shared_, room("a"));
    ASSERT_TRUE(annRoom.readLines(careerStatisticsFile, careerStatisticsLines, recordLineLength));
    // Another room saves in the meantime, so Ann's save is merged.
    RoomRecords bobRoom(shared_, room("b"));
    ASSERT_TRUE(bobRoom.readLines(careerStatisticsFile, careerStatisticsLines, recordLineLength));
    ASSERT_TRUE(bobRoom.replace(careerStatisticsFile, statistics({2, 130})));
    const std::string annSaves = statistics({2, 110});
    ASSERT_TRUE(annRoom.replace(careerStatisticsFile, annSaves));
    const std::string after = fileText(records() / careerStatisticsFile);
    EXPECT_EQ(linesOf(after), linesOf(statistics({3, 140})));

    // The server stopped before the journal said the save was done: the room
    // carried on knows what it read, and makes the same save again.
    RoomRecords resumed(shared_, room("a"));
    RecordLines lines(careerStatisticsLines, recordLineLength);
    lines.add(start.data(), start.size());
    resumed.readBefore(careerStatisticsFile, careerStatisticsLines, recordLineLength,
                       lines.finish());
    ASSERT_TRUE(resumed.replace(careerStatisticsFile, annSaves));
    EXPECT_EQ(fileText(records() / careerStatisticsFile), after);

    // A save that had not landed is made then.
    RoomRecords other(shared_, room("b"));
    other.readBefore(careerStatisticsFile, careerStatisticsLines, recordLineLength, std::nullopt);
    ASSERT_TRUE(other.replace(careerStatisticsFile, statistics({1, 5})));
    EXPECT_EQ(linesOf(fileText(records() / careerStatisticsFile)), linesOf(statistics({4, 145})));
}

TEST_F(SharedRecordsTest, SavesThatComeTogetherAreMadeTogetherAndNoneIsMadeTwiceOnARestart) {
    // While another program holds the lock, the first room's save waits for
    // it and the other rooms' saves wait behind that one; they are then made
    // together, and each room's note must let it know, carried on, that its
    // save landed.
    constexpr int rooms = 12;
    const std::string start = statistics({1, 100});
    ASSERT_TRUE(RecordFolder(records().string()).replace(careerStatisticsFile, start));
    std::vector<std::unique_ptr<RoomRecords>> files;
    for (int r = 0; r < rooms; ++r) {
        const std::string folder = room("a") + std::to_string(r);
        fs::create_directories(folder);
        files.push_back(std::make_unique<RoomRecords>(shared_, folder));
        ASSERT_TRUE(
            files.back()->readLines(careerStatisticsFile, careerStatisticsLines, recordLineLength));
    }
    // Each game adds one game played and r + 1 to the second line.
    const auto saving = [&](int r) { return statistics({2, 100.0f + static_cast<float>(r + 1)}); };
    const int held = ::open((records() / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::vector<std::thread> threads;
    for (int r = 0; r < rooms; ++r) {
        threads.emplace_back([&, r] {
            EXPECT_TRUE(
                files[static_cast<std::size_t>(r)]->replace(careerStatisticsFile, saving(r)));
        });
        if (r == 0) std::this_thread::sleep_for(100ms);
    }
    std::this_thread::sleep_for(200ms);
    ::close(held);
    for (std::thread& thread : threads) thread.join();
    const std::string after = fileText(records() / careerStatisticsFile);
    EXPECT_EQ(linesOf(after), linesOf(statistics({1 + rooms, 100 + rooms * (rooms + 1) / 2})));

    // The server stopped before any journal said its save was done.
    for (int r = 1; r < rooms; ++r) {
        RoomRecords resumed(shared_, room("a") + std::to_string(r));
        RecordLines lines(careerStatisticsLines, recordLineLength);
        lines.add(start.data(), start.size());
        resumed.readBefore(careerStatisticsFile, careerStatisticsLines, recordLineLength,
                           lines.finish());
        ASSERT_TRUE(resumed.replace(careerStatisticsFile, saving(r)));
        EXPECT_EQ(fileText(records() / careerStatisticsFile), after) << "room " << r;
    }
}

TEST_F(SharedRecordsTest, ASaveWaitsForAnotherProgramsLock) {
    const int held = ::open((records() / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::atomic<bool> saved = false;
    RoomRecords files(shared_, room("a"));
    std::thread saving([&] {
        EXPECT_TRUE(files.replace(careerStatisticsFile, statistics({1})));
        saved = true;
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(saved) << "saved while another program held the lock";
    EXPECT_FALSE(fs::exists(records() / careerStatisticsFile));
    ::close(held);
    saving.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(linesOf(fileText(records() / careerStatisticsFile)), linesOf(statistics({1})));
}

}  // namespace
}  // namespace trudgemere::server
