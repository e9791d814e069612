// The machine's clock and calendar, from the local time of day and date.
#pragma once

#include <functional>

#include "model/platform.h"

namespace trudgemere {

class SystemClock : public Clock {
  public:
    // Local time of day in seconds since midnight, to the nanosecond the
    // system gives; it goes back to 0 at midnight.
    double secondsSinceMidnight() override;
    // Sleeps in the kernel (never spinning) a quarter second at most at a
    // time, each followed by a look at the time (sleepInLooks). A signal
    // that breaks into a sleep calls `onInterrupted`, then the sleep goes on
    // for the time left.
    double sleepUntil(double end) override;
    std::function<void()> onInterrupted;

  private:
    // Sleeps this long (nothing for none or NaN), through interruptions.
    void nap(double seconds);
};

class SystemCalendar : public Calendar {
  public:
    // The year of the local date.
    int year() override;
};

}  // namespace trudgemere
