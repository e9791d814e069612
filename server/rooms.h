// The server's rooms: made by a host, found by a seat's or watcher's token,
// carried on from the data folder when the server starts again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"
#include "room.h"

namespace trudgemere::server {

class Rooms {
  public:
    Rooms(std::string data, int maxRooms, std::function<void(const std::string&)> log,
          std::function<std::unique_ptr<Clock>()> makeClock = {});
    ~Rooms() { stopAll(); }

    // Makes data/rooms/ and holds it, so that no other server plays its
    // rooms at the same time; false (and why) when it cannot, or another
    // server holds it.
    bool holdFolder(std::string& why);
    // Opens every unfinished room kept in data/rooms/ and carries its game on.
    void resumeAll();
    // A new room for `players` (1..6) with its game begun, made by `owner`
    // (the remote address of its host); nullptr when as many rooms as allowed
    // are open, or its folder cannot be made (`why`).
    std::shared_ptr<Room> make(int players, std::string& why, const std::string& owner = "");
    // The rooms made by `owner` whose games go on.
    int openRoomsOf(const std::string& owner) const;
    // The room a token opens and its seat (0: watching).
    std::optional<std::pair<std::shared_ptr<Room>, int>> find(std::string_view token) const;
    // Stops every room's game; their journals keep them.
    void stopAll();

  private:
    std::string folderOf(const std::string& id) const;
    RoomSetting settingFor(const std::string& id) const;
    int openRooms() const;

    std::string data_;
    int maxRooms_;
    std::function<void(const std::string&)> log_;
    std::function<std::unique_ptr<Clock>()> makeClock_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Room>> rooms_;
    std::map<std::string, std::string> owners_;  // room id -> the address that made it
    std::unique_ptr<FileDescriptor> hold_;       // data/rooms/.lock, locked
};

}  // namespace trudgemere::server
