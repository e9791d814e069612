/*
 * Composes a one-line progress text and redraws it in place on a stream. update() measures the
 * time since construction, asks terminalColumns() for the width and hands both to line(), which
 * builds the text from its arguments alone. shown_ records that something was drawn, and finish()
 * erases the row only in that case.
 */
#include "progress_bar.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "report_table.h"

namespace trudgemere::lab {

namespace {

constexpr double quietSeconds = 1.0;
constexpr int widestBar = 20, narrowestBar = 10;
constexpr int unknownColumns = 80;

std::string bar(double share, int width) {
    // The cast drops the fraction, so a cell fills only once it is wholly earned: 0.1234567 of 20
    // cells is 2.47, drawn as 2. The clamp keeps both string lengths below from going negative.
    const int filled = std::clamp(static_cast<int>(share * width), 0, width);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), '.') + "]";
}

}  // namespace

int terminalColumns(int fd, const char* columnsVariable) {
    struct winsize size {};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (columnsVariable != nullptr) {
        const char* end = columnsVariable + std::strlen(columnsVariable);
        int columns = 0;
        const auto [stop, error] = std::from_chars(columnsVariable, end, columns);
        // The whole string has to be a positive number: "80x" stops short of the end and "" gives
        // an error, and both fall through to the default.
        if (error == std::errc() && stop == end && columns > 0) return columns;
    }
    return unknownColumns;
}

ProgressBar::ProgressBar(std::uint64_t total, bool enabled, std::FILE* out)
    : total_(total), enabled_(enabled), out_(out), start_(std::chrono::steady_clock::now()) {}

std::string ProgressBar::line(std::uint64_t done, std::uint64_t total, double seconds,
                              int columns) {
    // A total of zero counts as finished, which also avoids the division.
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1;
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const std::string count = withThousands(done) + "/" + withThousands(total) + " games";
    const std::string speed =
        withThousands(static_cast<std::uint64_t>(std::llround(rate))) + " games/s";
    std::string left;
    if (rate > 0) {
        // For 5,000 of 10,000 games in 2 seconds the rate is 2,500, and the 5,000 left take 2
        // seconds, printed as 0:02.
        const auto remaining =
            static_cast<std::uint64_t>(std::llround(static_cast<double>(total - done) / rate));
        char time[48];
        std::snprintf(time, sizeof time, "%llu:%02llu left",
                      static_cast<unsigned long long>(remaining / 60),
                      static_cast<unsigned long long>(remaining % 60));
        left = time;
    }
    char percent[16];
    std::snprintf(percent, sizeof percent, "%d %%", static_cast<int>(share * 100));
    const std::string after = left.empty() ? "" : "  " + left;

    // The room: one column short of the window, where a terminal that wraps
    // at once would otherwise move to the next row.
    const auto room = static_cast<std::size_t>(std::max(columns - 1, 0));
    const std::string full = count + "  " + speed + after;
    // "[", the bar, "] ", then the figures.
    if (room >= full.size() + 3 + narrowestBar) {
        // At 60 columns the room is 59, and 44 characters of figures leave 12 cells for the bar.
        const int width = std::min<int>(widestBar, static_cast<int>(room - full.size() - 3));
        return bar(share, width) + " " + full;
    }
    for (const std::string& text :
         {full, count + after, std::string(percent) + after, std::string(percent)}) {
        if (text.size() <= room) return text;
    }
    return "";
}

void ProgressBar::update(std::uint64_t done) {
    if (!enabled_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (seconds < quietSeconds) return;
    const int columns = terminalColumns(fileno(out_), std::getenv("COLUMNS"));
    // The escape erases to the end of the row, which removes the tail of a longer earlier text.
    std::fprintf(out_, "\r%s\x1b[K", line(done, total_, seconds, columns).c_str());
    std::fflush(out_);
    shown_ = true;
}

void ProgressBar::finish() {
    if (!shown_) return;
    std::fprintf(out_, "\r\x1b[K");
    std::fflush(out_);
    shown_ = false;
}

}  // namespace trudgemere::lab
