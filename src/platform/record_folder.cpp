#include "platform/record_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace trudgemere {

namespace {

std::string reasonOf(int error) { return std::strerror(error); }

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }
    int get() const { return fd_; }
    // Closes now; the error of close, or 0.
    int close() {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Collects the lines of a byte stream under the two caps.
class LineCollector {
public:
    LineCollector(std::size_t maxLines, std::size_t maxLineLength)
        : maxLines_(maxLines), maxLineLength_(maxLineLength) {}

    bool full() const { return lines_.size() >= maxLines_; }

    void add(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count && !full(); ++i) {
            const char c = bytes[i];
            if (c == '\n') {
                endLine();
                continue;
            }
            if (current_.size() < maxLineLength_) current_ += c;
            ++length_;
            lastWasReturn_ = c == '\r';
        }
    }

    // A last line without its LF still counts.
    std::vector<std::string> finish() {
        if (length_ > 0 && !full()) lines_.push_back(std::move(current_));
        return std::move(lines_);
    }

private:
    void endLine() {
        // The CR of a CR LF end is not part of the line; it was kept only when
        // the whole line fitted under the cap.
        if (lastWasReturn_ && length_ <= maxLineLength_) current_.pop_back();
        lines_.push_back(std::move(current_));
        current_.clear();
        length_ = 0;
        lastWasReturn_ = false;
    }

    std::size_t maxLines_;
    std::size_t maxLineLength_;
    std::vector<std::string> lines_;
    std::string current_;
    std::size_t length_ = 0;  // bytes of the current line, kept or not
    bool lastWasReturn_ = false;
};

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

}  // namespace

std::string RecordFolder::pathOf(const std::string& name) const {
    if (folder_.empty()) return name;
    return folder_.back() == '/' ? folder_ + name : folder_ + "/" + name;
}

std::optional<std::vector<std::string>> RecordFolder::readLines(const std::string& name,
                                                                std::size_t maxLines,
                                                                std::size_t maxLineLength,
                                                                std::string& error) {
    error.clear();
    // O_NONBLOCK so that a pipe in the file's place cannot hold the game up at
    // open; anything but a regular file is then refused.
    FileDescriptor file(::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        if (errno != ENOENT) error = reasonOf(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        error = reasonOf(errno);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        error = reasonOf(EISDIR);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    LineCollector lines(maxLines, maxLineLength);
    std::array<char, 64 * 1024> chunk;
    std::size_t total = 0;
    while (!lines.full() && total < maxBytesRead) {
        const std::size_t wanted = std::min(chunk.size(), maxBytesRead - total);
        const ssize_t got = ::read(file.get(), chunk.data(), wanted);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = reasonOf(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
        lines.add(chunk.data(), static_cast<std::size_t>(got));
    }
    return lines.finish();
}

std::string RecordFolder::replace(const std::string& name, const std::string& bytes) {
    const std::string path = pathOf(name);
    // lstat, not stat: a symbolic link is replaced by the rename below, so it is
    // the link's own entry that matters, never its target.
    struct stat old {};
    bool keepMode = false;
    if (::lstat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return reasonOf(EISDIR);
        keepMode = S_ISREG(old.st_mode);
    } else if (errno != ENOENT) {
        return reasonOf(errno);
    }

    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryPath(path, attempt);
        // The normal creation mode (0666 less the umask) unless the old
        // file's mode is copied below.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return reasonOf(errno);
    }
    if (fd < 0) return "no free name for a temporary file";
    FileDescriptor file(fd);

    const auto fail = [&](int error) {
        file.close();
        ::unlink(temporary.c_str());
        return reasonOf(error);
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

    // Make the rename itself durable. The new file is in place by now, so a
    // folder that cannot be synced (some file systems refuse) is not a failure.
    const std::string folder = folder_.empty() ? "." : folder_;
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0 && ::fsync(directory.get()) != 0) {
        // Nothing to undo: the file was saved whole.
    }
    return "";
}

}  // namespace trudgemere
