#include "room.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "model/cp437.h"
#include "model/game.h"
#include "platform/journal_file.h"
#include "platform/print_file.h"
#include "platform/record_folder.h"
#include "platform/system_clock.h"
#include "portable/clock_random.h"
#include "portable/json_string.h"
#include "session/journaled_game.h"
#include "shared_records.h"
#include "tokens.h"

namespace trudgemere::server {

namespace fs = std::filesystem;

class Room::RoomTerminal : public Terminal {
  public:
    explicit RoomTerminal(Room& room) : room_(room) {}
    void paint(Screen& screen) override { room_.paint(screen); }
    Key readKey(Screen& screen) override { return room_.nextKey(screen); }

  private:
    Room& room_;
};

std::int64_t systemTime() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void removeRoomFolder(const std::string& folder) {
    std::error_code error;
    // The folder itself, never what a link in its place points to; a link
    // inside it goes as a link.
    if (!fs::is_directory(fs::symlink_status(folder, error))) return;
    fs::remove_all(folder, error);
}

Room::Room(RoomKeys keys, RoomSetting setting)
    : keys_(std::move(keys)), setting_(std::move(setting)) {
    // A room carried on after a restart was last seen when its room.txt was.
    struct stat status {};
    lastSeen_ = ::lstat((setting_.folder + "/room.txt").c_str(), &status) == 0
                    ? static_cast<std::int64_t>(status.st_mtime)
                    : setting_.now();
}

Room::~Room() {
    stop();
}

std::optional<int> Room::seatOf(std::string_view token) const {
    std::optional<int> seat;
    // Every token is compared, whichever matches.
    for (std::size_t s = 0; s < keys_.seats.size(); ++s) {
        if (sameToken(token, keys_.seats[s])) seat = static_cast<int>(s + 1);
    }
    if (sameToken(token, keys_.watcher)) seat = 0;
    return seat;
}

void Room::start() {
    thread_ = std::thread([this] { run(); });
}

void Room::stop() {
    {
        const std::lock_guard lock(mutex_);
        // A room that pages show as the server stops counts its day from
        // here when the server starts again.
        const bool shown = std::any_of(viewers_.begin(), viewers_.end(),
                                       [](const auto& kept) { return !kept.viewer.expired(); });
        if (shown && !stopping_) seenNow();
        stopping_ = true;
    }
    keyCame_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool Room::ended() const {
    const std::lock_guard lock(mutex_);
    return ended_;
}

void Room::seenNow() {
    lastSeen_ = setting_.now();
    if (ended_) return;
    const timespec times[2] = {{static_cast<time_t>(lastSeen_), 0},
                               {static_cast<time_t>(lastSeen_), 0}};
    (void)::utimensat(AT_FDCWD, (setting_.folder + "/room.txt").c_str(), times,
                      AT_SYMLINK_NOFOLLOW);
}

int Room::pages() const {
    const std::lock_guard lock(mutex_);
    int live = 0;
    for (const auto& kept : viewers_) live += kept.viewer.expired() ? 0 : 1;
    return live;
}

std::int64_t Room::lastSeen(std::int64_t refresh) {
    const std::lock_guard lock(mutex_);
    const bool shown = std::any_of(viewers_.begin(), viewers_.end(),
                                   [](const auto& kept) { return !kept.viewer.expired(); });
    if (shown && setting_.now() - lastSeen_ >= refresh) seenNow();
    return lastSeen_;
}

void Room::markSeen() {
    const std::lock_guard lock(mutex_);
    seenNow();
}

void Room::attach(const std::shared_ptr<Viewer>& viewer, int seat) {
    setting_.log(
        "room " + keys_.id + " " +
        (seat == 0 ? std::string("watcher joined") : "seat " + std::to_string(seat) + " joined"));
    const std::lock_guard lock(mutex_);
    // The page comes in on a screen it has never seen: all of it, at once.
    showWhole(*viewer);
    viewers_.push_back({viewer, seat});
    seenNow();
    tellAll();
}

void Room::repaint(const Viewer* viewer) {
    const std::lock_guard lock(mutex_);
    for (const auto& kept : viewers_) {
        if (const auto held = kept.viewer.lock(); held && held.get() == viewer) showWhole(*held);
    }
}

void Room::showWhole(Viewer& viewer) {
    if (!shown_) return;
    ScreenPainter whole(ColourMode::trueColour, TerminalCapabilities::all());
    viewer.show(whole.paint(*shown_), true);
}

void Room::detach(const Viewer* viewer) {
    const std::lock_guard lock(mutex_);
    std::erase_if(viewers_, [&](const Shown& kept) {
        const auto held = kept.viewer.lock();
        return !held || held.get() == viewer;
    });
    seenNow();
    tellAll();
}

void Room::press(int seat, Key key) {
    // A watcher's keys would never be taken.
    if (seat < 1 || seat > keys_.players || seat >= static_cast<int>(waitingOf_.size())) return;
    {
        const std::lock_guard lock(mutex_);
        // A room's game takes its keys a few at a time; a flood is let go.
        // Each seat has a bound of its own, so that one page's flood never
        // crowds out the keys of the seat whose turn it is.
        int& waiting = waitingOf_[static_cast<std::size_t>(seat)];
        if (waiting >= mostWaitingPerSeat) return;
        ++waiting;
        pending_.emplace_back(seat, key);
    }
    keyCame_.notify_all();
}

std::size_t Room::keysWaiting() const {
    const std::lock_guard lock(mutex_);
    return pending_.size();
}

void Room::paint(Screen& screen) {
    const std::lock_guard lock(mutex_);
    const std::string bytes = painter_.paint(screen);
    screen.dropTranscript();  // the pages show cells; the plain transcript is let go
    shown_ = screen;
    if (bytes.empty()) return;
    // A page that has gone is let go here; its last reference may be the
    // one taken here, so nothing it does as it goes may need this lock.
    std::erase_if(viewers_, [](const Shown& kept) { return kept.viewer.expired(); });
    for (const auto& kept : viewers_) {
        if (const auto viewer = kept.viewer.lock()) viewer->show(bytes, false);
    }
}

void Room::followTurn() {
    const int turn = answering_ ? *answering_ : 0;
    std::vector<std::string> names(static_cast<std::size_t>(keys_.players));
    if (game_) {
        const GameSummary summary = summaryOf(game_->state);
        for (std::size_t p = 0; p < names.size() && p < summary.names.size(); ++p)
            names[p] = toUtf8(summary.names[p]);
    }
    const std::lock_guard lock(mutex_);
    if (turn == turn_ && names == names_) return;
    turn_ = turn;
    names_ = std::move(names);
    tellAll();
}

void Room::tellAll() {
    std::vector<int> seats;
    int watchers = 0;
    for (const auto& kept : viewers_) {
        if (kept.viewer.expired()) continue;
        if (kept.seat == 0)
            ++watchers;
        else if (std::find(seats.begin(), seats.end(), kept.seat) == seats.end())
            seats.push_back(kept.seat);
    }
    std::sort(seats.begin(), seats.end());
    const std::string status = statusOf(keys_.players, turn_, names_, seats, watchers, ended_);
    for (const auto& kept : viewers_) {
        if (const auto viewer = kept.viewer.lock()) viewer->tell(status);
    }
}

Key Room::nextKey(Screen& screen) {
    paint(screen);
    followTurn();
    std::unique_lock lock(mutex_);
    for (;;) {
        keyCame_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (stopping_) throw InputClosed();
        const auto [seat, key] = pending_.front();
        pending_.pop_front();
        --waitingOf_[static_cast<std::size_t>(seat)];
        const int answering = answering_ ? *answering_ : 0;
        if (answering == 0 || answering == seat) return key;
    }
}

void Room::run() {
    const std::string& folder = setting_.folder;
    const auto say = [&](const std::string& what) {
        setting_.log("room " + keys_.id + " " + what);
    };
    // A room whose game is over, or cannot go on, no longer counts as open.
    const auto endRoom = [&] {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    };
    const auto endRoomAndTell = [&] {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        tellAll();
    };
    std::unique_ptr<Clock> clock =
        setting_.makeClock ? setting_.makeClock() : std::make_unique<SystemClock>();
    SystemCalendar calendar;
    RoomRecords files(*setting_.records, folder);
    PrintFile printer(folder + "/JOBLIST.TXT");
    ClockRandom random(clockSeed(*clock));
    RoomTerminal terminal(*this);
    const Platform live{terminal, *clock, random, calendar, files, printer};

    std::string why;
    std::unique_ptr<JournalFile> journal = JournalFile::take(folder, why);
    if (!journal) {
        say("cannot keep its journal: " + why);
        return endRoom();
    }
    std::optional<UnfinishedGame> unfinished;
    if (const Result<std::string> text = journal->read(); text && !text->empty()) {
        Result<std::optional<UnfinishedGame>> examined = examineJournal(*text);
        if (examined && *examined) {
            unfinished = std::move(**examined);
            (void)journal->keepFirst(unfinished->wholeBytes);
            // What the game read before it stopped is what its saves start from.
            for (const JournalEntry& entry : unfinished->entries) {
                if (entry.kind != JournalEntry::Kind::read ||
                    entry.status == JournalEntry::Status::failed) {
                    continue;
                }
                files.readBefore(entry.name, entry.number, entry.size, entry.lines);
            }
        } else if (!examined) {
            const Result<std::string> aside = journal->setAside();
            say("journal cannot be carried on (" + examined.reason() + ")" +
                (aside ? ", kept as " + *aside : ""));
            if (!aside) return endRoom();
        }
    }
    if (!unfinished) (void)journal->restart();

    std::optional<JournaledGame> game;
    if (unfinished) {
        game.emplace(live, *journal, *unfinished);
        say("resumed: " + describeGameBriefly(unfinished->summary));
    } else {
        game.emplace(live, *journal, setting_.seed ? *setting_.seed : clockSeed(*clock));
        // The room's number of players answers the game's first question.
        for (const char digit : std::to_string(keys_.players)) {
            press(1, Key{Key::Kind::character, static_cast<unsigned char>(digit)});
        }
        press(1, Key{Key::Kind::enter, 0});
    }
    {
        const std::lock_guard lock(mutex_);
        answering_ = &game->game().answering;
        game_ = &game->game();
    }
    try {
        game->run();
        // The room is over: a server started again does not open it, and
        // nothing of it is kept (its pages still show the last screen).
        (void)std::remove((folder + "/room.txt").c_str());
        (void)journal->remove();
        endRoomAndTell();
        say("game ended");
        removeRoomFolder(folder);
    } catch (const InputClosed&) {
        // The server is stopping: the journal keeps the game.
    } catch (const JournalMismatch& mismatch) {
        (void)journal->setAside();
        say(std::string("journal does not fit the game: ") + mismatch.what());
        endRoom();
    } catch (const std::exception& error) {
        say(std::string("game stopped: ") + error.what());
        endRoom();
    }
    const std::lock_guard lock(mutex_);
    answering_ = nullptr;
    game_ = nullptr;
}

std::string statusOf(int players, int turn, const std::vector<std::string>& names,
                     const std::vector<int>& seats, int watchers, bool over) {
    std::string text = "status {\"players\":" + std::to_string(players) +
                       ",\"turn\":" + std::to_string(turn) + ",\"names\":[";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? "," : "") + jsonString(names[i]);
    text += "],\"seats\":[";
    for (std::size_t i = 0; i < seats.size(); ++i)
        text += (i ? "," : "") + std::to_string(seats[i]);
    return text + "],\"watchers\":" + std::to_string(watchers) +
           ",\"over\":" + (over ? "true" : "false") + "}";
}

std::string saveRoomKeys(const std::string& folder, const RoomKeys& keys) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    std::ostringstream text;
    text << "players " << keys.players << "\n";
    for (const std::string& seat : keys.seats) text << "seat " << seat << "\n";
    text << "watcher " << keys.watcher << "\n";
    // The folder is the server's user's alone, so the tokens in it are too.
    RecordFolder files(folder);
    const Outcome saved = files.replace("room.txt", text.str());
    return saved ? "" : saved.reason();
}

std::optional<RoomKeys> loadRoomKeys(const std::string& folder, const std::string& id) {
    std::ifstream in(folder + "/room.txt");
    if (!in) return std::nullopt;
    RoomKeys keys;
    keys.id = id;
    std::string word;
    std::string value;
    while (in >> word >> value) {
        if (word == "players") {
            keys.players =
                value.size() == 1 && value[0] >= '1' && value[0] <= '6' ? value[0] - '0' : 0;
        } else if (word == "seat") {
            keys.seats.push_back(value);
        } else if (word == "watcher") {
            keys.watcher = value;
        }
    }
    if (keys.players == 0 || static_cast<int>(keys.seats.size()) != keys.players ||
        keys.watcher.empty()) {
        return std::nullopt;
    }
    return keys;
}

}  // namespace trudgemere::server
