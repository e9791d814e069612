#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/file_descriptor.h"

namespace trudgemere {

namespace {

Failure failureOf(int error) {
    return {std::strerror(error)};
}

// A name for a temporary file beside `path` that no other save is using.
std::string temporaryPath(const std::string& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string name = path.substr(path.rfind('/') + 1);
    return folder + "." + name + ".new-" + std::to_string(getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(attempt) + "-" +
           std::to_string(now.tv_nsec);
}

// Writes every byte, going on after partial writes and interruptions; 0 or errno.
int writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Removes the temporary files of earlier saves of `path` whose process is gone:
// a save killed before its rename leaves one, and nothing will ever finish it.
// A temporary of a process that still runs may be a save in progress; it stays.
void removeStaleTemporaries(const std::string& path) {
    const std::string prefix = "." + path.substr(path.rfind('/') + 1) + ".new-";
    DIR* folder = ::opendir(folderOf(path).c_str());
    if (folder == nullptr) return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(folder), name.c_str(), 0);
    }
    ::closedir(folder);
}

}  // namespace

Outcome replaceFile(const std::string& path, const std::string& bytes) {
    // lstat, not stat: a symbolic link is replaced by the rename below, so it is
    // the link's own entry that matters, never its target.
    struct stat old {};
    bool keepMode = false;
    if (::lstat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return failureOf(EISDIR);
        keepMode = S_ISREG(old.st_mode);
    } else if (errno != ENOENT) {
        return failureOf(errno);
    }

    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryPath(path, attempt);
        // The normal creation mode (0666 less the umask) unless the old
        // file's mode is copied below.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return failureOf(errno);
    }
    if (fd < 0) return Failure{"no free name for a temporary file"};
    FileDescriptor file(fd);

    const auto fail = [&](int error) {
        file.close();
        ::unlink(temporary.c_str());
        return failureOf(error);
    };
    if (const int error = writeAll(file.get(), bytes)) return fail(error);
    if (keepMode) {
        // The owner first: a change of owner can clear mode bits.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
                // Only a privileged process may give a file away; the mode is still kept.
            }
        }
        if (::fchmod(file.get(), old.st_mode & 07777) != 0) return fail(errno);
    }
    if (::fsync(file.get()) != 0) return fail(errno);
    if (const int error = file.close()) return fail(error);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);

    removeStaleTemporaries(path);
    // Make the rename itself durable. The new file is in place by now, so a
    // folder that cannot be synced (some file systems refuse) is not a failure.
    FileDescriptor directory(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0 && ::fsync(directory.get()) != 0) {
        // Nothing to undo: the file was saved whole.
    }
    return {};
}

}  // namespace trudgemere
