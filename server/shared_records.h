// The server's halls of fame and career statistics: one set of record files
// in a folder of the data folder, read by every room's game at its start and
// saved into when it ends. A save is made under a lock (a mutex within the
// server, flock on the folder's .lock between processes) and merged into the
// file as it is on disk then, so that two games that end at once are both
// recorded: the statistics each add what their game added, the halls of fame
// each insert the entries their game inserted.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"
#include "model/platform.h"

namespace trudgemere::server {

class SharedRecords {
  public:
    // How long a save waits for another process's lock before it gives up
    // (and the game says it could not save).
    static constexpr double lockPatience = 10;

    explicit SharedRecords(std::string folder) : folder_(std::move(folder)) {}

    // Makes the folder (the server's user's alone). Done, or why not.
    Outcome prepare();
    const std::string& folder() const { return folder_; }

    // One room's save of one record file (RoomRecords makes them).
    struct Save {
        std::string name;
        std::string bytes;  // what the game would write
        std::size_t maxLines = 0;
        std::size_t maxLineLength = 0;
        std::optional<std::string> asRead;  // the game's last whole read; none: the file now
        // Whether the room's notes say this save landed already, the file
        // holding `onDisk` (its lines, each ended by LF).
        std::function<bool(const std::string& onDisk)> landed;
        // Notes the save in the room's folder, synced, before the file is
        // replaced; `written` is what the file will hold, as lines.
        std::function<void(const std::string& written)> note;
        // What came of it, and what the file holds after it, as lines.
        Outcome outcome;
        std::string written;

        enum class Stage { waiting, taken, noteDue, noted, done };
        Stage stage = Stage::waiting;
    };
    // Makes `save`, merged into the file as it is on disk under the lock.
    // Saves that come while another is being made wait, and are then made
    // together by one of their threads: each file's merged in the order the
    // saves came and replaced once, the rooms' notes written at once, so
    // that rooms ending together cost a few disk syncs, not a few each.
    Outcome save(Save& save);

  private:
    // Runs `work` with the folder locked; a failure when the lock cannot be had.
    Outcome locked(const std::function<Outcome()>& work);
    // Makes the saves of `batch`, this thread's `own` among them.
    void make(const std::vector<Save*>& batch, Save& own);

    std::string folder_;
    std::mutex mutex_;
    std::mutex queue_;  // waiting_, leading_ and the saves' stages
    std::condition_variable changed_;
    std::vector<Save*> waiting_;
    bool leading_ = false;
};

// The record files as one room's game sees them: the shared files, with each
// save merged into the file as it is on disk at that moment. Each save is
// noted in the room's folder first (saves.txt: the file, the checksum of the
// game's bytes and of the bytes written), so that a room carried on after a
// restart mid-save knows its save landed and makes it no second time.
class RoomRecords : public RecordFiles {
  public:
    RoomRecords(SharedRecords& shared, std::string roomFolder)
        : shared_(shared), roomFolder_(std::move(roomFolder)) {}

    // Reads the shared file. A read of whole record lines (the game's own
    // reads) is kept as what the game's next save of that file starts from.
    Result<std::optional<RecordText>> readLines(const std::string& name, std::size_t maxLines,
                                                std::size_t maxLineLength) override;
    // Merges `bytes` into the file as it is now (see mergedRecordFile) and
    // replaces it, crash-safe, under the lock.
    Outcome replace(const std::string& name, const std::string& bytes) override;

    // A read the game made before (replayed from its journal, not read
    // again): what its next save of that file starts from.
    void readBefore(const std::string& name, std::size_t maxLines, std::size_t maxLineLength,
                    const std::optional<RecordText>& lines);

  private:
    struct Read {
        std::size_t maxLines = 0;
        std::size_t maxLineLength = 0;
        std::string bytes;  // its lines, each ended by LF
    };

    SharedRecords& shared_;
    std::string roomFolder_;
    std::map<std::string, Read> read_;  // each file's last whole read
};

// The bytes to write to the record file `name` that holds `onDisk` now, for
// a game that read `asRead` from it and would write `saving`. When the file
// is as the game read it, `saving` itself. Otherwise, for the statistics
// (TR3.TXT) each number is the file's plus what the game added to it; for a
// hall of fame (TR.TXT, TR2.TXT) the entries the game inserted are inserted
// into the file's table in the game's order, by the game's rule. Any other
// file is `saving`. Lines end at LF (a CR before it is dropped).
std::string mergedRecordFile(std::string_view name, std::string_view onDisk,
                             std::string_view asRead, std::string_view saving);

}  // namespace trudgemere::server
