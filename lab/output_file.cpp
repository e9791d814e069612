#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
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

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    struct stat status {};
    if (path_.empty() || path_.back() == '/') {
        error_ = naming("cannot write ", path_, ": not a file name");
        return;
    }
    if (stat(path_.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            error_ = naming("cannot write ", path_, ": it is a folder");
            return;
        }
        if (access(path_.c_str(), W_OK) != 0) {
            fail("cannot write", errno);
            return;
        }
    }
    std::string name = folderOf(path_) + "/." + baseOf(path_) + ".XXXXXX";
    fd_ = mkstemp(name.data());
    if (fd_ < 0) {
        fail("cannot write", errno);
        return;
    }
    temporary_ = name;
    slot_ = takeSlot(temporary_);
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::fail(const char* what, int errorNumber) {
    if (error_.empty())
        error_ =
            naming(std::string(what) + " ", path_, ": " + std::string(std::strerror(errorNumber)));
    discard();
}

void OutputFile::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    if (slot_ >= 0) inUse[slot_] = 0;
    slot_ = -1;
}

void OutputFile::write(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fail("cannot write", written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool OutputFile::commit() {
    if (fd_ < 0) return false;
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
    if (rename(temporary_.c_str(), path_.c_str()) != 0) {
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
