// The journal of the game in progress as a file in the game's folder, beside
// the record files: TRJOURNAL.TXT, or TRJOURNAL2.TXT to TRJOURNAL9.TXT while
// other games in the same folder hold the names before it. A game holds its
// journal's file open and locked while it plays, so no other game in the
// folder takes it over. Every entry is written before the game acts on it,
// and synced to the disk right after, on a thread of its own (DiskSync), so
// that the game never waits on the disk.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/outcome.h"
#include "platform/disk_sync.h"
#include "platform/file_descriptor.h"
#include "portable/journaled_platform.h"

namespace trudgemere {

class JournalFile : public JournalSink {
  public:
    // The first journal of `folder` that no running game holds, opened and
    // locked (made, empty, when there is none yet); nullptr when every one
    // is held, or it cannot be opened (then `why` says why).
    static std::unique_ptr<JournalFile> take(const std::string& folder, std::string& why);

    // The file's name as the player sees it ("TRJOURNAL.TXT").
    const std::string& name() const { return name_; }
    // Everything in the file, read whole; a failure when it cannot be read or
    // is larger than any journal.
    Result<std::string> read();
    // When it was last written, to the second.
    std::time_t lastWritten() const;
    // Empties the file for a new game.
    Outcome restart();
    // Keeps the first `bytes` bytes only: a journal carried on is appended
    // after its last whole entry, not after a torn one.
    Outcome keepFirst(std::size_t bytes);
    Outcome append(std::string_view line) override;
    // Gives the file a dated name of its own ("TRJOURNAL-2026-12-25-1702.TXT",
    // from when it was last written), never over another file, and then
    // makes the journal's own name again, empty, for a new game. The dated
    // name, or why it could not be set aside (then the file is as it was).
    Result<std::string> setAside();
    // Removes the file: the game it kept is over.
    Outcome remove();

  private:
    JournalFile(std::string folder, std::string name, int fd);
    std::string pathOf(const std::string& name) const;

    std::string folder_;
    std::string name_;
    std::unique_ptr<FileDescriptor> fd_;
    std::unique_ptr<DiskSync> sync_;  // of fd_; gone before fd_ closes
};

}  // namespace trudgemere
