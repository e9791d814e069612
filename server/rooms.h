// The server's rooms: made by a host, found by a seat's or watcher's token,
// carried on from the data folder when the server starts again.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/file_descriptor.h"
#include "room.h"
#include "shared_records.h"

namespace trudgemere::server {

class Rooms {
  public:
    // How long a room that no page shows is kept, in seconds.
    static constexpr std::int64_t keptWithoutPages = 24 * 60 * 60;
    // How often a room that pages show notes so in its folder, in seconds.
    static constexpr std::int64_t seenRefresh = 60 * 60;

    Rooms(std::string data, int maxRooms, std::function<void(const std::string&)> log,
          std::function<std::unique_ptr<Clock>()> makeClock = {},
          std::optional<std::uint32_t> seed = {}, WallClock now = systemTime);
    ~Rooms() { stopAll(); }

    // Makes data/rooms/ and holds it, so that no other server plays its
    // rooms at the same time, and makes data/records/, the halls of fame and
    // career statistics of every room; false (and why) when it cannot, or
    // another server holds the rooms.
    bool holdFolder(std::string& why);
    // Opens every unfinished room kept in data/rooms/ and carries its game on.
    void resumeAll();
    // A new room for `players` (1..6) with its game begun, made by `owner`
    // (the remote address of its host); nullptr when as many rooms as allowed
    // are open, or its folder cannot be made (`why`).
    // `id` names the room where the page chose it ("" for a name drawn here);
    // a name already taken (taken()) is refused, as is a room more than
    // `mostOfOwner` open ones of the same owner.
    std::shared_ptr<Room> make(int players, std::string& why, const std::string& owner = "",
                               const std::string& id = "",
                               int mostOfOwner = std::numeric_limits<int>::max());
    // Whether a room of that name is open or kept in data/rooms/.
    bool taken(const std::string& id) const;
    // The room a token opens and its seat (0: watching); the room counts as
    // seen now.
    std::optional<std::pair<std::shared_ptr<Room>, int>> find(std::string_view token) const;
    // Lets go the rooms that are over: an ended room once no page shows it,
    // and a room that no page has shown for keptWithoutPages, whose game is
    // stopped and whose folder is removed with its journal. A room that a
    // page shows is kept, however long.
    void expire();
    // Calls expire() every `interval` on a thread of its own, until stopAll.
    void expireEvery(std::chrono::milliseconds interval);
    // Stops every room's game; their journals keep them.
    void stopAll();

  private:
    std::string folderOf(const std::string& id) const;
    RoomSetting settingFor(const std::string& id);
    int openRooms() const;
    bool takenLocked(const std::string& id) const;  // under mutex_
    // The rooms made by `owner` whose games go on, or are being made.
    int openRoomsOf(const std::string& owner) const;  // under mutex_

    std::string data_;
    int maxRooms_;
    std::function<void(const std::string&)> log_;
    std::function<std::unique_ptr<Clock>()> makeClock_;
    std::optional<std::uint32_t> seed_;
    SharedRecords records_;  // data/records/, which outlives every room
    WallClock now_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Room>> rooms_;
    // Rooms whose folders are being written: id -> the address making it.
    std::map<std::string, std::string> making_;
    std::mutex expiryMutex_;
    std::condition_variable expiryWake_;
    bool expiryStopping_ = false;
    std::thread expiry_;
    std::map<std::string, std::string> owners_;  // room id -> the address that made it
    std::unique_ptr<FileDescriptor> hold_;       // data/rooms/.lock, locked
};

}  // namespace trudgemere::server
