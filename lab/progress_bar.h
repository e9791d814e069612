// The lab's progress line on standard error: games done, games a second and
// the time left. Shown only on a terminal, and only once the run has taken
// more than a second. The line always stays shorter than the window is wide,
// so that it never wraps and each carriage return takes it back to its start.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace trudgemere::lab {

// The columns of the window of the terminal `fd` is open on, read afresh
// each time so that a window made narrower is followed; else the number in
// `columnsVariable` (COLUMNS), else 80.
int terminalColumns(int fd, const char* columnsVariable);

class ProgressBar {
  public:
    // Draws on `out` only when `enabled`.
    ProgressBar(std::uint64_t total, bool enabled, std::FILE* out = stderr);

    // Redraws the line with `done` games finished.
    void update(std::uint64_t done);
    // Clears the line, so the table that follows starts on a clean row.
    void finish();

    // The text of the line for these figures in a window `columns` wide (no
    // carriage return): at most columns - 1 characters, giving up the bar,
    // then the rate, then the count for a percentage, then the time left as
    // the window narrows; nothing at all in a window of under five columns.
    static std::string line(std::uint64_t done, std::uint64_t total, double seconds,
                            int columns = 80);

  private:
    std::uint64_t total_;
    bool enabled_;
    bool shown_ = false;
    std::FILE* out_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace trudgemere::lab
