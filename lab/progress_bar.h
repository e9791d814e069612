// The lab's progress line on standard error: games done, games a second and
// the time left. Shown only on a terminal, and only once the run has taken
// more than a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace trudgemere::lab {

class ProgressBar {
  public:
    // Draws on `out` only when `enabled`.
    ProgressBar(std::uint64_t total, bool enabled, std::FILE* out = stderr);

    // Redraws the line with `done` games finished.
    void update(std::uint64_t done);
    // Clears the line, so the table that follows starts on a clean row.
    void finish();

    // The text of the line for these figures (no carriage return).
    static std::string line(std::uint64_t done, std::uint64_t total, double seconds);

  private:
    std::uint64_t total_;
    bool enabled_;
    bool shown_ = false;
    std::FILE* out_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace trudgemere::lab
