// A room: one game played on the server by the pages of its seats. The game
// runs on a thread of its own, on the same core as the native game, with a
// terminal whose paint sends the painter's bytes to every page of the room
// and whose keys come from the room's seats: player k answers their own
// prompts, a prompt for anyone takes any seat's key, and a watcher's keys or
// those of a seat whose turn it is not are let go. The game is journaled in
// the room's folder, so a server started again carries it on.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/platform.h"
#include "model/screen.h"
#include "portable/key_decoder.h"
#include "portable/screen_painter.h"

namespace trudgemere::server {

// A page that shows the room: the painter's bytes are handed to it in order,
// from the room's game thread or the server's, under the room's lock. `whole`
// says they paint the whole screen on any terminal; the others change the
// screen before them into the next one.
class Viewer {
  public:
    virtual ~Viewer() = default;
    virtual void show(std::string bytes, bool whole) = 0;
};

// What a room is made of, as kept in its folder's room.txt.
struct RoomKeys {
    std::string id;
    int players = 1;
    std::vector<std::string> seats;  // the seats' tokens, seat 1 (the host) first
    std::string watcher;
};

// Where a room's folder and the server's log lines go, and the clock its
// game runs on (the system's; the tests' skips its waits).
struct RoomSetting {
    std::string folder;
    std::function<void(const std::string&)> log;
    std::function<std::unique_ptr<Clock>()> makeClock;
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

    // The page of a seat (0: a watcher) is shown the whole screen at once,
    // then every paint.
    void attach(const std::shared_ptr<Viewer>& viewer, int seat);
    void detach(const Viewer* viewer);
    // The page is shown the whole screen again, in order with the paints: a
    // page that let paints go comes back to the room's screen.
    void repaint(const Viewer* viewer);
    // A key from a seat (0: the watcher), taken when it is that seat's turn.
    void press(int seat, Key key);

  private:
    class RoomTerminal;
    void run();
    void paint(Screen& screen);
    void showWhole(Viewer& viewer);  // under mutex_
    Key nextKey(Screen& screen);

    RoomKeys keys_;
    RoomSetting setting_;
    mutable std::mutex mutex_;
    std::condition_variable keyCame_;
    std::deque<std::pair<int, Key>> pending_;
    bool stopping_ = false;
    bool ended_ = false;
    const int* answering_ = nullptr;  // the game's, while it runs
    ScreenPainter painter_{ColourMode::trueColour, TerminalCapabilities::all()};
    std::optional<Screen> shown_;  // the screen as last painted
    std::vector<std::weak_ptr<Viewer>> viewers_;
    std::thread thread_;
};

// Writes room.txt into the room's folder (made, private to the server's
// user); reads it back. Why not, on failure.
std::string saveRoomKeys(const std::string& folder, const RoomKeys& keys);
std::optional<RoomKeys> loadRoomKeys(const std::string& folder, const std::string& id);

}  // namespace trudgemere::server
