/*
 * Requests only raise a flag under the mutex, and one worker thread turns it into fdatasync calls,
 * so several requests made during one sync collapse into a single later one.
 */
#include "platform/disk_sync.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trudgemere {

// The thread uses the mutex and flags as soon as it starts, so thread_ must stay the last member
// declared.
DiskSync::DiskSync(int fd) : fd_(fd), thread_([this] { run(); }) {}

DiskSync::~DiskSync() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_one();
    thread_.join();
}

void DiskSync::request() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = true;
    }
    asked_.notify_one();
}

std::string DiskSync::failure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

void DiskSync::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return wanted_ || stopping_; });
        // A request still pending at shutdown is synced first, and the next pass returns.
        if (!wanted_ && stopping_) return;
        wanted_ = false;
        lock.unlock();
        // Writes that come during the sync ask again, and get a sync of their own.
        const bool synced = ::fdatasync(fd_) == 0 || errno == EINVAL;
        const std::string why = synced ? std::string() : std::strerror(errno);
        lock.lock();
        if (!synced) failure_ = why;
    }
}

}  // namespace trudgemere
