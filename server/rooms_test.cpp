// How long rooms are kept: a day once no page shows them, for ever while one
// does, an ended room only while its pages are there; and the same across a
// restart, from what the folder keeps. On a virtual time of day: no waiting.
#include "rooms.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "testing/headless.h"
#include "testing/test_platform.h"

namespace trudgemere::server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int64_t day = Rooms::keptWithoutPages;

struct QuietPage : Viewer {
    void show(std::string, bool) override {}
    void tell(std::string) override {}
};

class RoomExpiry : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(top_);
        fs::create_directories(top_);
    }
    void TearDown() override {
        rooms_.reset();
        fs::remove_all(top_);
    }

    // A server's rooms on the test's data folder and time.
    void startServer() {
        rooms_.reset();
        rooms_ = std::make_unique<Rooms>((top_ / "data").string(), 8,
                                         [this](const std::string& line) {
                                             const std::lock_guard lock(logMutex_);
                                             log_ += line + "\n";
                                         },
                                         [] { return std::make_unique<testing::SkippingClock>(); },
                                         std::nullopt, [this] { return now_.load(); });
        std::string why;
        ASSERT_TRUE(rooms_->holdFolder(why)) << why;
        rooms_->resumeAll();
    }
    std::shared_ptr<Room> make(int players) {
        std::string why;
        auto room = rooms_->make(players, why);
        EXPECT_TRUE(room) << why;
        return room;
    }
    fs::path folderOf(const std::shared_ptr<Room>& room) const {
        return top_ / "data" / "rooms" / room->keys().id;
    }
    // Whether a token opens the room (which counts as a page coming in).
    bool open(const RoomKeys& keys) const { return rooms_->find(keys.seats[0]).has_value(); }
    // Whether the room is still kept, without a look that counts as a page's.
    bool kept(const RoomKeys& keys) const {
        return fs::exists(top_ / "data" / "rooms" / keys.id / "room.txt");
    }
    std::string log() {
        const std::lock_guard lock(logMutex_);
        return log_;
    }

    const fs::path top_ = fs::temp_directory_path() /
                          ("room-expiry-" + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::atomic<std::int64_t> now_ = 1'800'000'000;
    std::unique_ptr<Rooms> rooms_;
    std::mutex logMutex_;
    std::string log_;
};

TEST_F(RoomExpiry, ARoomWithoutPagesIsKeptADayAndARoomWithAPageForEver) {
    startServer();
    const auto idle = make(2);
    const auto shown = make(1);
    const RoomKeys idleKeys = idle->keys();
    const RoomKeys shownKeys = shown->keys();
    const fs::path idleFolder = folderOf(idle);
    const auto page = std::make_shared<QuietPage>();
    shown->attach(page, 1);

    now_ += day - 1;
    rooms_->expire();
    EXPECT_TRUE(kept(idleKeys));

    now_ += 1;
    rooms_->expire();
    EXPECT_FALSE(open(idleKeys));
    EXPECT_FALSE(fs::exists(idleFolder)) << "its journal and folder go with it";
    EXPECT_NE(log().find("room " + idleKeys.id + " removed"), std::string::npos) << log();

    now_ += 30 * day;
    rooms_->expire();
    EXPECT_TRUE(kept(shownKeys)) << "a room that a page shows never expires";

    // Its day begins when the last page leaves.
    shown->detach(page.get());
    now_ += day - 1;
    rooms_->expire();
    EXPECT_TRUE(kept(shownKeys));
    now_ += 1;
    rooms_->expire();
    EXPECT_FALSE(open(shownKeys));

    for (const RoomKeys* keys : {&idleKeys, &shownKeys}) {
        for (const std::string& token : keys->seats)
            EXPECT_EQ(log().find(token), std::string::npos);
        EXPECT_EQ(log().find(keys->watcher), std::string::npos);
    }
}

TEST_F(RoomExpiry, APageThatFindsItsRoomStartsItsDayAgain) {
    startServer();
    const RoomKeys keys = make(1)->keys();
    now_ += day - 1;
    ASSERT_TRUE(open(keys));  // a page has found its room and is about to come in
    now_ += 1;
    rooms_->expire();
    EXPECT_TRUE(kept(keys));
}

TEST_F(RoomExpiry, ARestartCountsTheDayFromWhatTheFolderKeeps) {
    startServer();
    const RoomKeys left = make(1)->keys();  // its day runs on while the server is down
    now_ += day / 2;
    const auto shown = make(1);
    const RoomKeys stopped = shown->keys();
    const auto page = std::make_shared<QuietPage>();
    shown->attach(page, 1);
    now_ += 3 * day;  // a page shows it till the server stops: its day starts there
    rooms_->stopAll();

    // Beside the rooms: what expiry must never touch.
    const fs::path data = top_ / "data";
    fs::create_directories(top_ / "outside");
    std::ofstream(top_ / "outside" / "keep.txt") << "mine";
    fs::create_directory_symlink(top_ / "outside", data / "rooms" / "abcdefabcdefabcd");
    std::ofstream(data / "rooms" / "notes.txt") << "mine";

    now_ += day - 10;
    startServer();
    rooms_->expire();
    EXPECT_FALSE(open(left)) << log();
    EXPECT_FALSE(fs::exists(data / "rooms" / left.id));
    EXPECT_TRUE(kept(stopped));
    now_ += 10;
    rooms_->expire();
    EXPECT_FALSE(open(stopped));

    EXPECT_TRUE(fs::exists(top_ / "outside" / "keep.txt"));
    EXPECT_TRUE(fs::exists(data / "rooms" / "notes.txt"));
    EXPECT_TRUE(fs::exists(data / "rooms" / ".lock"));
    EXPECT_TRUE(fs::is_directory(data / "records"));
}

// A one-player game's answers after the number of players, which the room
// answers itself: every offer taken, so that the player enters the halls of fame.
std::vector<std::string> answers() {
    std::vector<std::string> script = testing::quietGameScript(1);
    script.erase(script.begin());
    for (std::string& line : script) {
        if (line == "0") line = "1";
    }
    return script;
}

// Types the lines into the room's first seat and waits for the game to take them.
void type(Room& room, const std::vector<std::string>& lines) {
    // A new room's game answers its first question itself as it starts.
    std::this_thread::sleep_for(100ms);
    for (const std::string& line : lines) {
        for (const char c : line)
            room.press(1, Key{Key::Kind::character, static_cast<unsigned char>(c)});
        room.press(1, Key{Key::Kind::enter, 0});
        for (int i = 0; i < 500 && room.keysWaiting() > 0; ++i) std::this_thread::sleep_for(1ms);
    }
    // The last key taken is in the journal a moment later.
    std::this_thread::sleep_for(50ms);
}

bool ends(Room& room) {
    for (int i = 0; i < 1000 && !room.ended(); ++i) std::this_thread::sleep_for(10ms);
    return room.ended();
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(RoomExpiry, AnEndedRoomIsGoneOnceItsPagesLeave) {
    startServer();
    const auto room = make(1);
    const RoomKeys keys = room->keys();
    const auto page = std::make_shared<QuietPage>();
    room->attach(page, 1);
    type(*room, answers());
    ASSERT_TRUE(ends(*room)) << log();
    EXPECT_FALSE(fs::exists(folderOf(room))) << "nothing of an ended room is kept";
    EXPECT_TRUE(fs::exists(top_ / "data" / "records" / "TR3.TXT"));

    rooms_->expire();
    EXPECT_TRUE(open(keys)) << "its page still shows the last screen";
    room->detach(page.get());
    rooms_->expire();
    EXPECT_FALSE(open(keys));
}

TEST_F(RoomExpiry, ARoomCarriedOnAfterARestartRecordsAsTheUninterruptedGame) {
    const std::vector<std::string> script = answers();
    const std::size_t half = 6 + 15;  // the names and 15 years
    const char* const files[] = {"TR.TXT", "TR2.TXT", "TR3.TXT"};

    startServer();
    const auto whole = make(1);
    type(*whole, script);
    ASSERT_TRUE(ends(*whole)) << log();
    std::map<std::string, std::string> uninterrupted;
    for (const char* name : files) {
        uninterrupted[name] = fileText(top_ / "data" / "records" / name);
        fs::remove(top_ / "data" / "records" / name);
    }
    ASSERT_NE(uninterrupted["TR.TXT"].find("Player 1"), std::string::npos)
        << uninterrupted["TR.TXT"] << log();

    const auto room = make(1);
    const RoomKeys keys = room->keys();
    type(*room, {script.begin(), script.begin() + half});
    rooms_->stopAll();
    startServer();
    const auto found = rooms_->find(keys.seats[0]);
    ASSERT_TRUE(found) << log();
    type(*found->first, {script.begin() + half, script.end()});
    ASSERT_TRUE(ends(*found->first)) << log();
    for (const char* name : files) {
        EXPECT_EQ(fileText(top_ / "data" / "records" / name), uninterrupted[name]) << name;
    }
}

}  // namespace
}  // namespace trudgemere::server
