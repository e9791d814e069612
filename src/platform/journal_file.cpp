/*
 * Keeps a game's journal in a locked, append-only file. Taking a journal tries the slot names in
 * order and keeps the first whose lock is free; reads, truncations and appends then go through
 * that descriptor. An append writes to the file itself but leaves the disk sync to a DiskSync on
 * the same descriptor, so a sync error surfaces in a later append. Setting aside replaces both
 * descriptor and sync, while removal drops them and ends appending.
 */
#include "platform/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "portable/journal_format.h"

namespace trudgemere {

namespace {

constexpr int journalSlots = 9;

std::string slotName(int slot) {
    return slot == 1 ? "TRJOURNAL.TXT" : "TRJOURNAL" + std::to_string(slot) + ".TXT";
}

Failure failure(int error) {
    return Failure{std::strerror(error)};
}

// Opens and locks `path`, made when absent; -1 with errno when it cannot be
// opened, and EWOULDBLOCK when another game holds it.
int openLocked(const std::string& path) {
    // With O_APPEND each write lands at the file's current end, so after keepFirst cuts to 120
    // bytes the next append starts at byte 120 without a seek.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, which take needs to tell a held lock from a real error.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

JournalFile::JournalFile(std::string folder, std::string name, int fd)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      fd_(std::make_unique<FileDescriptor>(fd)),
      sync_(std::make_unique<DiskSync>(fd)) {}

std::string JournalFile::pathOf(const std::string& name) const {
    return folder_ + "/" + name;
}

std::unique_ptr<JournalFile> JournalFile::take(const std::string& folder, std::string& why) {
    for (int slot = 1; slot <= journalSlots; ++slot) {
        const std::string name = slotName(slot);
        const int fd = openLocked(folder + "/" + name);
        if (fd >= 0) return std::unique_ptr<JournalFile>(new JournalFile(folder, name, fd));
        // Only a held lock leads on to the next slot; an error such as a missing folder ends the
        // search at once.
        if (errno != EWOULDBLOCK) {
            why = name + ": " + std::strerror(errno);
            return nullptr;
        }
    }
    why = "every journal name is held by another game in this folder";
    return nullptr;
}

Result<std::string> JournalFile::read() {
    std::string text;
    char chunk[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(fd_->get(), chunk, sizeof chunk, at);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure(errno);
        }
        if (got == 0) return text;
        text.append(chunk, static_cast<std::size_t>(got));
        at += got;
        // Checked after each chunk, so an oversized file is given up at most 65536 bytes past the
        // limit.
        if (text.size() > largestJournal) return Failure{"it is larger than any game's journal"};
    }
}

std::time_t JournalFile::lastWritten() const {
    struct stat status {};
    if (::fstat(fd_->get(), &status) != 0) return 0;
    return status.st_mtime;
}

Outcome JournalFile::restart() {
    return keepFirst(0);
}

Outcome JournalFile::keepFirst(std::size_t bytes) {
    if (::ftruncate(fd_->get(), static_cast<off_t>(bytes)) != 0) return failure(errno);
    if (::fdatasync(fd_->get()) != 0) return failure(errno);
    return Outcome();
}

Outcome JournalFile::append(std::string_view line) {
    if (!sync_) return Failure{"the journal is closed"};
    // DiskSync never clears its failure, so after one failed sync every append is refused until
    // setAside makes a new DiskSync.
    if (const std::string why = sync_->failure(); !why.empty()) return Failure{why};
    while (!line.empty()) {
        const ssize_t wrote = ::write(fd_->get(), line.data(), line.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return failure(errno);
        }
        // write may take only part of the line; if 100 of 250 bytes went, the next round sends the
        // other 150.
        line.remove_prefix(static_cast<std::size_t>(wrote));
    }
    sync_->request();
    return Outcome();
}

Result<std::string> JournalFile::setAside() {
    const std::time_t written = lastWritten();
    std::tm local{};
    localtime_r(&written, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M", &local);
    // Drops the four characters of ".TXT", so TRJOURNAL2.TXT gives a stem like
    // TRJOURNAL2-2026-12-25-1702; later tries add -2, -3 and so on.
    const std::string stem = name_.substr(0, name_.size() - 4) + "-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".TXT";
        // A link and an unlink, not a rename: a rename would replace a file
        // already of that name.
        if (::link(pathOf(name_).c_str(), pathOf(aside).c_str()) == 0) {
            ::unlink(pathOf(name_).c_str());
        } else if (errno == EEXIST) {
            continue;
        } else if (errno != EPERM && errno != EOPNOTSUPP) {
            return failure(errno);
        } else if (::access(pathOf(aside).c_str(), F_OK) == 0) {
            continue;  // a folder without links: renamed, once no file has the name
        } else if (::rename(pathOf(name_).c_str(), pathOf(aside).c_str()) != 0) {
            return failure(errno);
        }
        const int fd = openLocked(pathOf(name_));
        if (fd < 0) return failure(errno);
        // Destroying the DiskSync makes any pending sync and joins its thread, which must happen
        // while the old descriptor is still open; the next line closes it.
        sync_.reset();
        fd_ = std::make_unique<FileDescriptor>(fd);
        sync_ = std::make_unique<DiskSync>(fd);
        syncFolder(folder_);
        return aside;
    }
    return Failure{"there are too many journals set aside"};
}

Outcome JournalFile::remove() {
    if (::unlink(pathOf(name_).c_str()) != 0) return failure(errno);
    syncFolder(folder_);
    // The thread is joined before the descriptor closes, and the null sync_ is what makes later
    // appends fail.
    sync_.reset();
    fd_->close();
    return Outcome();
}

}  // namespace trudgemere
