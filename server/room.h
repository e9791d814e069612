// A room: one game played on the server by the pages of its seats. The game
// runs on a thread of its own, on the same core as the native game, with a
// terminal whose paint sends the painter's bytes to every page of the room
// and whose keys come from the room's seats: player k answers their own
// prompts, a prompt for anyone takes any seat's key, and a watcher's keys or
// those of a seat whose turn it is not are let go. The game is journaled in
// the room's folder, so a server started again carries it on.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/game.h"
#include "model/platform.h"
#include "model/screen.h"
#include "portable/key_decoder.h"
#include "portable/screen_painter.h"

namespace trudgemere::server {

// A page that shows the room: the painter's bytes, and the room's status as
// text, are handed to it in order, from the room's game thread or the server's,
// under the room's lock. `whole` says the bytes paint the whole screen on any
// terminal; the others change the screen before them into the next one.
class Viewer {
  public:
    virtual ~Viewer() = default;
    virtual void show(std::string bytes, bool whole) = 0;
    virtual void tell(std::string text) = 0;
};

// What a room is made of, as kept in its folder's room.txt.
struct RoomKeys {
    std::string id;
    int players = 1;
    std::vector<std::string> seats;  // the seats' tokens, seat 1 (the host) first
    std::string watcher;
};

class SharedRecords;

// Seconds since 1970: when a room was last seen by a page.
using WallClock = std::function<std::int64_t()>;

// The system's time, in whole seconds since 1970.
std::int64_t systemTime();

// Where a room's folder and the server's log lines go, the server's record
// files its game reads and saves into, the clock its game runs on (the
// system's; the tests' skips its waits), and the time of day its pages come
// and go by (the system's; the tests' is virtual).
struct RoomSetting {
    std::string folder;
    std::function<void(const std::string&)> log;
    std::function<std::unique_ptr<Clock>()> makeClock;
    std::optional<std::uint32_t> seed;  // a new game's, for tests; else from the clock
    SharedRecords* records = nullptr;
    WallClock now = systemTime;
};

class Room {
  public:
    Room(RoomKeys keys, RoomSetting setting);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    const RoomKeys& keys() const { return keys_; }
    // The seat a token opens (1..players), 0 for the watcher's token,
    // nullopt for any other; every token is compared in full.
    std::optional<int> seatOf(std::string_view token) const;

    // Begins the game, or carries on the one its journal holds.
    void start();
    // Ends the game's thread; an unfinished game stays in its journal.
    void stop();
    bool ended() const;

    // How many pages show the room now.
    int pages() const;
    // When a page last showed the room, came or went: the time of room.txt
    // in its folder, so that it is known again after a restart. A room that
    // pages show is seen again whenever this is asked and it is older than
    // `refresh` seconds.
    std::int64_t lastSeen(std::int64_t refresh);
    // Notes that the room is seen now: a new room.
    void markSeen();

    // The page of a seat (0: a watcher) is shown the whole screen at once,
    // then every paint; every page is told the room's status (statusOf) as
    // it comes and whenever the turn, the names or who is here change.
    void attach(const std::shared_ptr<Viewer>& viewer, int seat);
    void detach(const Viewer* viewer);
    // The page is shown the whole screen again, in order with the paints: a
    // page that let paints go comes back to the room's screen.
    void repaint(const Viewer* viewer);
    // A key from a seat (0: the watcher), taken when it is that seat's turn.
    void press(int seat, Key key);
    // How many keys wait for the game to take them.
    std::size_t keysWaiting() const;

  private:
    class RoomTerminal;
    void run();
    // Notes that the room is seen now (mutex_ held).
    void seenNow();
    void paint(Screen& screen);
    void showWhole(Viewer& viewer);  // under mutex_
    Key nextKey(Screen& screen);
    // The game's turn and names as they are now, from the game's thread;
    // every page is told when they changed.
    void followTurn();
    // Tells every page the status; the lock is held.
    void tellAll();

    RoomKeys keys_;
    RoomSetting setting_;
    mutable std::mutex mutex_;
    std::condition_variable keyCame_;
    std::deque<std::pair<int, Key>> pending_;
    static constexpr int mostWaitingPerSeat = 256;
    std::array<int, 7> waitingOf_{};  // keys in pending_ by seat (1 to 6)
    bool stopping_ = false;
    bool ended_ = false;
    const int* answering_ = nullptr;  // the game's, while it runs
    const Game* game_ = nullptr;      // the game, for its thread alone
    int turn_ = -1;                   // the seat answered (0: any), -1 before the first prompt
    std::vector<std::string> names_;  // the players' names so far, UTF-8
    ScreenPainter painter_{ColourMode::trueColour, TerminalCapabilities::all()};
    std::optional<Screen> shown_;  // the screen as last painted
    struct Shown {
        std::weak_ptr<Viewer> viewer;
        int seat;
    };
    std::vector<Shown> viewers_;
    std::int64_t lastSeen_ = 0;
    std::thread thread_;
};

// Removes a room's folder and everything in it; a link in the folder's place
// is left, and so is what any link inside it points to.
void removeRoomFolder(const std::string& folder);

// "status {...}": the message that tells a page where the room stands, as
// JSON: {"players":N,"turn":K,"names":[...],"seats":[...],"watchers":W,
// "over":false}. `turn` is the seat whose answer the game waits for, 0 when
// any seat's key is taken, -1 before the game asks anything; `names` the
// players' names so far ("" for one not yet named); `seats` the seats with
// a page in the room; `watchers` how many watchers' pages are in it.
std::string statusOf(int players, int turn, const std::vector<std::string>& names,
                     const std::vector<int>& seats, int watchers, bool over);

// Writes room.txt into the room's folder (made, private to the server's
// user); reads it back. Why not, on failure.
std::string saveRoomKeys(const std::string& folder, const RoomKeys& keys);
std::optional<RoomKeys> loadRoomKeys(const std::string& folder, const std::string& id);

}  // namespace trudgemere::server
