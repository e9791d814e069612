/*
 * Runs game time off the page's monotonic clock, scaled by the speed, from the time of day read
 * once at construction; sleeping divides by the same speed to get back to real time.
 */
#include "web/web_clock.h"

#include <cmath>

#include "web/page_bridge.h"

namespace trudgemere {

namespace {

constexpr double secondsPerDay = 86400;

}  // namespace

// The comparison is false for NaN too, so that also becomes 1.
WebClock::WebClock(double speed)
    : speed_(speed >= 1 ? speed : 1),
      startSeconds_(page::secondsSinceMidnight()),
      startMilliseconds_(page::monotonicMilliseconds()) {}

double WebClock::secondsSinceMidnight() {
    // At speed 60, two real seconds after a start at 86390 give 86390 + 120, which wraps to 110.
    const double elapsed = (page::monotonicMilliseconds() - startMilliseconds_) / 1000 * speed_;
    return std::fmod(startSeconds_ + elapsed, secondsPerDay);
}

double WebClock::sleepUntil(double end) {
    return sleepInLooks(
        end,
        [this](double seconds) {
            if (seconds > 0) page::sleepMilliseconds(seconds * 1000 / speed_);  // and not NaN
        },
        [this] { return secondsSinceMidnight(); });
}

int WebCalendar::year() {
    return page::currentYear();
}

}  // namespace trudgemere
