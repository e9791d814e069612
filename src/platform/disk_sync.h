// Syncs a file to the disk on a thread of its own, so that whoever writes it
// never waits on the disk: a write reaches the system at once, which is all
// that a killed or crashed program needs, and the sync for a power cut follows
// as soon as the disk allows.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace trudgemere {

class DiskSync {
  public:
    // Syncs `fd` whenever asked; the descriptor stays the caller's and must
    // outlive this.
    explicit DiskSync(int fd);
    // Makes the last sync asked for, then stops.
    ~DiskSync();
    DiskSync(const DiskSync&) = delete;
    DiskSync& operator=(const DiskSync&) = delete;

    // Asks for everything written so far to reach the disk.
    void request();
    // Why the last sync failed; empty while every one was made.
    std::string failure();

  private:
    void run();

    int fd_;
    std::mutex mutex_;
    std::condition_variable asked_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::string failure_;
    std::thread thread_;
};

}  // namespace trudgemere
