// The record files in a folder of the real disk (the current folder by default).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/platform.h"

namespace trudgemere {

class RecordFolder : public RecordFiles {
  public:
    // A regular file is read up to this many bytes; a larger one reads as if it
    // ended there. A record file of the game is a few kilobytes.
    static constexpr std::size_t maxBytesRead = 64u << 20;

    explicit RecordFolder(std::string folder = ".") : folder_(std::move(folder)) {}

    // Streams the file in fixed-size chunks, keeping at most `maxLines` lines of
    // at most `maxLineLength` bytes, so any size or content reads in bounded
    // memory. A symbolic link is followed. nullopt when the file does not
    // exist; a failure, with the reason, when it is not a regular file (a
    // folder, a device, a pipe) or cannot be opened or read.
    Result<std::optional<RecordText>> readLines(const std::string& name, std::size_t maxLines,
                                                std::size_t maxLineLength) override;

    // Writes a new temporary file beside the old one (created exclusively),
    // syncs it, gives it the old file's permissions, renames it over the old
    // name and syncs the folder. A symbolic link in the file's place is itself
    // replaced; its target is never written. On failure the temporary file is
    // removed, the old file is untouched, and the reason is given.
    Outcome replace(const std::string& name, const std::string& bytes) override;

    // The names this folder has saved so far, in the order of their first save.
    const std::vector<std::string>& saved() const { return saved_; }

  private:
    std::string pathOf(const std::string& name) const;

    std::string folder_;
    std::vector<std::string> saved_;
};

// What the program says when its input ends before the game does: which record
// files this game saved ("TR.TXT and TR2.TXT were saved"), or that it saved nothing.
std::string inputEndedNotice(const std::vector<std::string>& saved);

}  // namespace trudgemere
