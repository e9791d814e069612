#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "messages.h"

namespace trudgemere::lab {

namespace {

// The temporary files of the run, kept where a signal handler can reach them
// without allocating.
constexpr int slots = 4;
char temporaries[slots][PATH_MAX];
volatile sig_atomic_t inUse[slots];

int takeSlot(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    for (int s = 0; s < slots; ++s) {
        if (inUse[s]) continue;
        std::memcpy(temporaries[s], name.c_str(), name.size() + 1);
        inUse[s] = 1;
        return s;
    }
    return -1;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The standard descriptor (1, then 2) open on the file `status` describes; -1 for none.
int standardStreamOf(const struct stat& status) {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat open {};
        if (fstat(fd, &open) == 0 && sameFile(open, status)) return fd;
    }
    return -1;
}

// The real path of a file that exists, its links resolved; "" when it has none.
std::string realPathOf(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return "";
    std::string text = real;
    std::free(real);
    return text;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    prepare();
}

void OutputFile::prepare() {
    if (path_ == "-") {
        stream_ = STDOUT_FILENO;
        struct stat open {};
        if (fstat(stream_, &open) != 0) return fail("cannot write", errno);
        exists_ = true;
        device_ = open.st_dev;
        inode_ = open.st_ino;
        return;
    }
    if (path_.empty() || path_.back() == '/') return failBecause("not a file name");

    struct stat own {};
    if (lstat(path_.c_str(), &own) != 0) {
        if (errno != ENOENT) return fail("cannot write", errno);
        return prepareReplacement(path_, nullptr);
    }
    // What the path leads to, through any links.
    struct stat status = own;
    if (S_ISLNK(own.st_mode) && stat(path_.c_str(), &status) != 0) {
        if (errno == ENOENT) return failBecause("it is a dangling symbolic link");
        return fail("cannot write", errno);
    }
    if (S_ISDIR(status.st_mode)) return failBecause("it is a folder");
    exists_ = true;
    device_ = status.st_dev;
    inode_ = status.st_ino;
    stream_ = standardStreamOf(status);
    if (stream_ >= 0) return;
    if (!S_ISREG(status.st_mode)) return openInPlace();

    // A regular file: the kernel is asked whether this process may write it
    // through the links it is behind (O_NONBLOCK, so a FIFO that took its
    // place meanwhile does not hold the run), and the replacement goes to the
    // real path of the very file it opened.
    const int probe = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0) return fail("cannot write", errno);
    struct stat opened {};
    const bool same = fstat(probe, &opened) == 0 && sameFile(opened, status);
    close(probe);
    if (!same || !S_ISREG(opened.st_mode)) return failBecause("it changed while it was opened");
    std::string target = path_;
    if (S_ISLNK(own.st_mode)) {
        target = realPathOf(path_);
        struct stat real {};
        if (target.empty() || stat(target.c_str(), &real) != 0 || !sameFile(real, status)) {
            return failBecause("it changed while it was opened");
        }
    }
    prepareReplacement(target, &status);
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::prepareReplacement(const std::string& target, const struct ::stat* existing) {
    target_ = target;
    if (existing == nullptr) {
        const std::string folder = realPathOf(folderOf(target_));
        newPlace_ = (folder.empty() ? folderOf(target_) : folder) + "/" + baseOf(target_);
    }
    std::string name = folderOf(target_) + "/." + baseOf(target_) + ".XXXXXX";
    fd_ = mkstemp(name.data());
    if (fd_ < 0) return fail("cannot write", errno);
    temporary_ = name;
    slot_ = takeSlot(temporary_);
    // A file replaced keeps its permissions; a new one has the usual ones.
    mode_t mode = 0;
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd_, mode);
}

void OutputFile::openInPlace() {
    // No O_TRUNC: a device or a FIFO is written as it is, and O_NOCTTY keeps
    // a terminal named here from becoming the lab's controlling terminal.
    fd_ = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return fail("cannot write", errno);
    struct stat opened {};
    if (fstat(fd_, &opened) != 0 || S_ISREG(opened.st_mode) || opened.st_dev != device_ ||
        opened.st_ino != inode_) {
        failBecause("it changed while it was opened");
    }
}

bool OutputFile::sameTargetAs(const OutputFile& other) const {
    if (exists_ != other.exists_) return false;
    if (exists_) return device_ == other.device_ && inode_ == other.inode_;
    return newPlace_ == other.newPlace_;
}

void OutputFile::fail(const char* what, int errorNumber) {
    if (error_.empty()) {
        const std::string reason = std::strerror(errorNumber);
        error_ = path_ == "-" ? std::string(what) + " to standard output: " + reason
                              : naming(std::string(what) + " ", path_, ": " + reason);
    }
    discard();
}

void OutputFile::failBecause(const std::string& reason) {
    if (error_.empty()) error_ = naming("cannot write ", path_, ": " + reason);
    discard();
}

void OutputFile::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    stream_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    if (slot_ >= 0) inUse[slot_] = 0;
    slot_ = -1;
}

void OutputFile::write(std::string_view bytes) {
    const int fd = stream_ >= 0 ? stream_ : fd_;
    while (fd >= 0 && error_.empty() && !bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fail("cannot write", written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool OutputFile::commit() {
    if (!error_.empty()) return false;
    if (stream_ >= 0) return true;
    if (fd_ < 0) return false;
    if (temporary_.empty()) {
        // Written in place: nothing to sync on a device or a FIFO.
        const int closed = close(fd_);
        fd_ = -1;
        if (closed != 0) fail("cannot write", errno);
        return closed == 0;
    }
    if (fsync(fd_) != 0) {
        fail("cannot write", errno);
        return false;
    }
    const int closed = close(fd_);
    fd_ = -1;
    if (closed != 0) {
        fail("cannot write", errno);
        return false;
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("cannot write", errno);
        return false;
    }
    temporary_.clear();
    if (slot_ >= 0) inUse[slot_] = 0;
    slot_ = -1;
    return true;
}

void OutputFile::removeAllTemporaries() {
    for (int s = 0; s < slots; ++s) {
        if (inUse[s]) unlink(temporaries[s]);
    }
}

}  // namespace trudgemere::lab
