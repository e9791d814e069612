#include "platform/print_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace trudgemere {

namespace {

std::string reason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates a temporary file beside `path` that did not exist before; -1 and errno on failure.
int createTemporary(const std::string& path, std::string& temporary) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no failure
// of the listing, which is already whole under its name.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string PrintFile::print(const std::string& bytes) {
    std::string temporary;
    const int fd = createTemporary(path_, temporary);
    if (fd < 0) return reason("cannot create a file beside " + path_, errno);

    std::string failure;
    struct stat old {};
    if (!writeAll(fd, bytes)) {
        failure = reason("cannot write " + path_, errno);
    } else if (stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
               fchmod(fd, old.st_mode & 07777) != 0) {
        failure = reason("cannot keep the permissions of " + path_, errno);
    } else if (fsync(fd) != 0) {
        failure = reason("cannot write " + path_, errno);
    }
    if (close(fd) != 0 && failure.empty()) failure = reason("cannot write " + path_, errno);
    if (failure.empty() && rename(temporary.c_str(), path_.c_str()) != 0) {
        failure = reason("cannot replace " + path_, errno);
    }
    if (!failure.empty()) {
        unlink(temporary.c_str());
        return failure;
    }
    syncFolder(folderOf(path_));
    return "";
}

}  // namespace trudgemere
