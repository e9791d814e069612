/*
 * Reads the local time of day and year from the real-time clock, and sleeps until a time of day by
 * giving sleepInLooks two callbacks, one to nap and one to read the clock again.
 */
#include "platform/system_clock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace trudgemere {

namespace {

// A day: no wait of the game is longer, and it keeps the arithmetic finite.
constexpr double longestSleep = 86400;

std::tm localNow(timespec& now) {
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return local;
}

}  // namespace

double SystemClock::secondsSinceMidnight() {
    timespec now{};
    const std::tm local = localNow(now);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(now.tv_nsec) / 1e9;
}

double SystemClock::sleepUntil(double end) {
    return sleepInLooks(
        end, [this](double seconds) { nap(seconds); }, [this] { return secondsSinceMidnight(); });
}

void SystemClock::nap(double seconds) {
    if (!(seconds > 0)) return;  // also NaN
    seconds = std::fmin(seconds, longestSleep);
    timespec left{};
    left.tv_sec = static_cast<time_t>(seconds);
    left.tv_nsec = static_cast<long>((seconds - static_cast<double>(left.tv_sec)) * 1e9);
    // Rounding must not yield a full second here: nanosleep refuses a tv_nsec of 1000000000 or
    // more.
    if (left.tv_nsec >= 1000000000L) left.tv_nsec = 999999999L;
    timespec remaining{};
    while (nanosleep(&left, &remaining) != 0 && errno == EINTR) {
        if (onInterrupted) onInterrupted();
        // Going on with the unslept part keeps repeated signals from stretching the nap; an error
        // other than EINTR ends the loop.
        left = remaining;
    }
}

int SystemCalendar::year() {
    timespec now{};
    return localNow(now).tm_year + 1900;
}

}  // namespace trudgemere
