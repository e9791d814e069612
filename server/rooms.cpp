/*
 * Keeps the table of open rooms and ties it to the folders under data_/rooms. holdFolder() comes
 * first, since its lock keeps a second server off the same journals, then resumeAll() and, if
 * wanted, expireEvery(). A room enters rooms_ through resumeAll() or make() and leaves it through
 * expire(), stopAll() or a later make() once it has ended. mutex_ guards rooms_, making_ and
 * owners_; slow work such as writing folders, removing them and joining game threads is done with
 * it let go.
 */
#include "rooms.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tokens.h"

namespace trudgemere::server {

namespace fs = std::filesystem;

// records_ is built from data_, not from the parameter, which has been moved from by then; this
// relies on data_ being declared before records_.
Rooms::Rooms(std::string data, int maxRooms, std::function<void(const std::string&)> log,
             std::function<std::unique_ptr<Clock>()> makeClock, std::optional<std::uint32_t> seed,
             WallClock now)
    : data_(std::move(data)),
      maxRooms_(maxRooms),
      log_(std::move(log)),
      makeClock_(std::move(makeClock)),
      seed_(seed),
      records_(data_ + "/records"),
      now_(std::move(now)) {}

std::string Rooms::folderOf(const std::string& id) const {
    return data_ + "/rooms/" + id;
}

// The rooms share one records_ by pointer, so a game must not run on past this object; the
// destructor's stopAll() sees to that.
RoomSetting Rooms::settingFor(const std::string& id) {
    return {folderOf(id), log_, makeClock_, seed_, &records_, now_};
}

// Called with mutex_ held. An ended room may stay in rooms_ while pages show it, but takes up no
// place.
int Rooms::openRooms() const {
    int open = 0;
    for (const auto& [id, room] : rooms_) open += room->ended() ? 0 : 1;
    return open;
}

bool Rooms::holdFolder(std::string& why) {
    std::error_code error;
    const fs::path folder = fs::path(data_) / "rooms";
    fs::create_directories(folder, error);
    if (error) {
        why = folder.string() + " cannot be made: " + error.message();
        return false;
    }
    const std::string lock = (folder / ".lock").string();
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = lock + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    auto held = std::make_unique<FileDescriptor>(fd);
    // LOCK_NB makes a second server fail at once instead of waiting. The lock lasts as long as the
    // descriptor stays open, hence its move into hold_.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        why = "another server keeps its rooms in " + folder.string();
        return false;
    }
    hold_ = std::move(held);
    if (const Outcome made = records_.prepare(); !made) {
        why = made.reason();
        return false;
    }
    return true;
}

void Rooms::resumeAll() {
    std::error_code error;
    const fs::path folder = fs::path(data_) / "rooms";
    std::vector<std::shared_ptr<Room>> found;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string id = entry.path().filename().string();
        // Passes over .lock, stray files and links, so nothing but a real folder with a room's
        // name is loaded or removed.
        if (!isRoomId(id) || !entry.is_directory(error) || entry.is_symlink(error)) continue;
        // A room whose game ended, or that was never made whole, has no
        // room.txt: nothing of it is wanted.
        if (!fs::exists(fs::symlink_status(entry.path() / "room.txt", error)) && !error) {
            removeRoomFolder(folderOf(id));
            log_("room " + id + " removed (its game is over)");
            continue;
        }
        std::optional<RoomKeys> keys = loadRoomKeys(folderOf(id), id);
        // A room whose keys cannot be read is not opened, but its folder stays, and so its name
        // stays taken.
        if (!keys) continue;
        found.push_back(std::make_shared<Room>(std::move(*keys), settingFor(id)));
    }
    // The folders have been read by now, so the lock covers just the table and the starts. No
    // owner is noted: a resumed room counts towards maxRooms_ but towards no address's limit.
    const std::lock_guard lock(mutex_);
    for (const auto& room : found) {
        rooms_[room->keys().id] = room;
        room->start();
    }
}

int Rooms::openRoomsOf(const std::string& owner) const {
    int open = 0;
    for (const auto& [id, room] : rooms_) {
        const auto made = owners_.find(id);
        open += made != owners_.end() && made->second == owner && !room->ended() ? 1 : 0;
    }
    // Rooms still being written count too, so that requests at the same time cannot pass the limit
    // together: with a limit of 2, one open and one in making_ refuse a third.
    for (const auto& [id, maker] : making_) open += maker == owner ? 1 : 0;
    return open;
}

bool Rooms::taken(const std::string& id) const {
    const std::lock_guard lock(mutex_);
    return takenLocked(id);
}

// A folder on disk is enough to hold a name. A link counts even when it points nowhere, and so
// does a path whose state cannot be read, as its type is then not not_found.
bool Rooms::takenLocked(const std::string& id) const {
    std::error_code error;
    return rooms_.contains(id) || making_.contains(id) ||
           fs::symlink_status(folderOf(id), error).type() != fs::file_type::not_found;
}

std::shared_ptr<Room> Rooms::make(int players, std::string& why, const std::string& owner,
                                  const std::string& id, int mostOfOwner) {
    RoomKeys keys;
    {
        const std::lock_guard lock(mutex_);
        if (openRooms() + static_cast<int>(making_.size()) >= maxRooms_) {
            why = "as many rooms as allowed are open";
            return nullptr;
        }
        if (!owner.empty() && openRoomsOf(owner) >= mostOfOwner) {
            why = "as many rooms as one address may make are open";
            return nullptr;
        }
        keys.id = id.empty() ? newRoomId() : id;
        // isRoomId() comes first, as a name chosen by the page becomes part of a path.
        if (!isRoomId(keys.id) || takenLocked(keys.id)) {
            why = "the room's name is taken";
            return nullptr;
        }
        making_[keys.id] = owner;
    }
    // The room's folder is written and synced with the lock let go, so that
    // pages joining other rooms meanwhile do not wait for the disk; the name
    // is held in making_ until the room is in rooms_.
    keys.players = players;
    for (int s = 0; s < players; ++s) keys.seats.push_back(newToken());
    keys.watcher = newToken();
    std::error_code error;
    fs::create_directories(fs::path(data_) / "rooms", error);
    (void)records_.prepare();
    const std::string failed = saveRoomKeys(folderOf(keys.id), keys);
    const std::lock_guard lock(mutex_);
    // Erased on failure as well, or the name and its place under the limits would stay used up.
    making_.erase(keys.id);
    if (!failed.empty()) {
        why = "the room's folder cannot be made: " + failed;
        return nullptr;
    }
    // Ended rooms make way for new ones.
    std::erase_if(rooms_, [&](const auto& kept) {
        if (!kept.second->ended()) return false;
        owners_.erase(kept.first);
        return true;
    });
    auto room = std::make_shared<Room>(keys, settingFor(keys.id));
    // The new room has no page yet, so its day must begin now for expire() to leave it alone.
    room->markSeen();
    rooms_[keys.id] = room;
    if (!owner.empty()) owners_[keys.id] = owner;
    log_("room " + keys.id + " made, " + std::to_string(players) + " seats");
    room->start();
    return room;
}

std::optional<std::pair<std::shared_ptr<Room>, int>> Rooms::find(std::string_view token) const {
    const std::lock_guard lock(mutex_);
    std::optional<std::pair<std::shared_ptr<Room>, int>> found;
    for (const auto& [id, room] : rooms_) {
        // The loop goes on after a match, so each search asks every room.
        if (const auto seat = room->seatOf(token)) found.emplace(room, *seat);
    }
    // Seen now, under the same lock as expire(), so that a room a page is
    // coming into is not removed before the page is in.
    if (found) found->first->markSeen();
    return found;
}

void Rooms::expire() {
    std::vector<std::pair<std::shared_ptr<Room>, bool>> gone;  // and whether it had ended
    {
        const std::lock_guard lock(mutex_);
        const std::int64_t now = now_();
        for (auto kept = rooms_.begin(); kept != rooms_.end();) {
            const std::shared_ptr<Room>& room = kept->second;
            const bool ended = room->ended();
            // Read before pages(): if the last page leaves in between, the time is still at most
            // about an hour old, far from a day. A room without pages last seen at 1000 is kept at
            // 87399 and let go at 87400.
            const std::int64_t seen = room->lastSeen(seenRefresh);
            if (room->pages() == 0 && (ended || now - seen >= keptWithoutPages)) {
                // Copied before the erase, which destroys the pointer that `room` refers to.
                gone.emplace_back(room, ended);
                kept = rooms_.erase(kept);
            } else {
                ++kept;
            }
        }
    }
    for (const auto& [room, ended] : gone) {
        // The game must stop before its folder goes, as it journals there. Until the removal, the
        // folder keeps the name from being used again.
        room->stop();
        const std::string& id = room->keys().id;
        if (ended) {
            log_("room " + id + " closed");
        } else {
            removeRoomFolder(folderOf(id));
            log_("room " + id + " removed after a day without players");
        }
    }
}

void Rooms::expireEvery(std::chrono::milliseconds interval) {
    expiry_ = std::thread([this, interval] {
        std::unique_lock lock(expiryMutex_);
        // The first expire() comes one interval after the start. The flag is tested before each
        // wait, so a stop asked for while expire() runs is not missed.
        while (!expiryWake_.wait_for(lock, interval, [this] { return expiryStopping_; })) {
            lock.unlock();
            expire();
            lock.lock();
        }
    });
}

void Rooms::stopAll() {
    {
        const std::lock_guard lock(expiryMutex_);
        expiryStopping_ = true;
    }
    expiryWake_.notify_all();
    // Joined with expiryMutex_ let go, since the thread takes it again after expire().
    if (expiry_.joinable()) expiry_.join();
    std::map<std::string, std::shared_ptr<Room>> rooms;
    {
        const std::lock_guard lock(mutex_);
        // Emptying the table first lets the games be stopped without mutex_, and leaves a second
        // call, such as the destructor's, nothing to stop.
        rooms.swap(rooms_);
        owners_.clear();
    }
    for (const auto& [id, room] : rooms) room->stop();
}

}  // namespace trudgemere::server
