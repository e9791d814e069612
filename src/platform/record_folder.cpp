/*
 * Reads record files as capped lines and saves them whole, noting each name saved so that the
 * closing notice can list them. Reading feeds chunks to RecordLines until its line cap, the byte
 * cap or the end of the file; saving goes through replaceFile. System errors come back as failures
 * worded by strerror.
 */
#include "platform/record_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"
#include "portable/record_lines.h"

namespace trudgemere {

namespace {

Failure failureOf(int error) {
    return {std::strerror(error)};
}

}  // namespace

std::string RecordFolder::pathOf(const std::string& name) const {
    // Joining an empty folder with a slash would turn "TR.TXT" into "/TR.TXT", at the root.
    if (folder_.empty()) return name;
    return folder_.back() == '/' ? folder_ + name : folder_ + "/" + name;
}

Result<std::optional<RecordText>> RecordFolder::readLines(const std::string& name,
                                                          std::size_t maxLines,
                                                          std::size_t maxLineLength) {
    // O_NONBLOCK so that a pipe in the file's place cannot hold the game up at
    // open; anything but a regular file is then refused.
    FileDescriptor file(::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        // A missing folder gives ENOENT too, so it also reads as a missing file.
        if (errno == ENOENT) return std::nullopt;
        return failureOf(errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return failureOf(errno);
    // Opening a folder read-only succeeds, so it has to be turned down here.
    if (S_ISDIR(status.st_mode)) return failureOf(EISDIR);
    if (!S_ISREG(status.st_mode)) return Failure{"not a regular file"};
    RecordLines lines(maxLines, maxLineLength);
    std::array<char, 64 * 1024> chunk;
    std::size_t total = 0;
    while (!lines.full() && total < maxBytesRead) {
        // The last read is shortened so that the total never passes maxBytesRead, even after short
        // reads.
        const std::size_t wanted = std::min(chunk.size(), maxBytesRead - total);
        const ssize_t got = ::read(file.get(), chunk.data(), wanted);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failureOf(errno);
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
        lines.add(chunk.data(), static_cast<std::size_t>(got));
    }
    return lines.finish();
}

Outcome RecordFolder::replace(const std::string& name, const std::string& bytes) {
    Outcome saved = replaceFile(pathOf(name), bytes);
    // Only a save that succeeded counts, and a repeated one keeps its first place.
    if (saved && std::find(saved_.begin(), saved_.end(), name) == saved_.end()) {
        saved_.push_back(name);
    }
    return saved;
}

std::string inputEndedNotice(const std::vector<std::string>& saved) {
    std::string notice = "the input ended before the game did; ";
    if (saved.empty()) return notice + "nothing was saved.";
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // Three names come out as "A, B and C", two as "A and B".
        if (i > 0) notice += i + 1 == saved.size() ? " and " : ", ";
        notice += saved[i];
    }
    return notice + (saved.size() == 1 ? " was saved." : " were saved.");
}

}  // namespace trudgemere
