#include "progress_bar.h"

#include <cmath>

#include "report_table.h"

namespace trudgemere::lab {

namespace {

constexpr double quietSeconds = 1.0;
constexpr int barWidth = 20;

}  // namespace

ProgressBar::ProgressBar(std::uint64_t total, bool enabled, std::FILE* out)
    : total_(total), enabled_(enabled), out_(out), start_(std::chrono::steady_clock::now()) {}

std::string ProgressBar::line(std::uint64_t done, std::uint64_t total, double seconds) {
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1;
    const int filled = static_cast<int>(share * barWidth);
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    std::string text = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(barWidth - filled), '.') + "] " +
                       withThousands(done) + "/" + withThousands(total) + " games  " +
                       withThousands(static_cast<std::uint64_t>(std::llround(rate))) + " games/s  ";
    if (rate > 0) {
        const auto left =
            static_cast<std::uint64_t>(std::llround(static_cast<double>(total - done) / rate));
        char time[48];
        std::snprintf(time, sizeof time, "%llu:%02llu left",
                      static_cast<unsigned long long>(left / 60),
                      static_cast<unsigned long long>(left % 60));
        text += time;
    }
    return text;
}

void ProgressBar::update(std::uint64_t done) {
    if (!enabled_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (seconds < quietSeconds) return;
    std::fprintf(out_, "\r%s\x1b[K", line(done, total_, seconds).c_str());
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
