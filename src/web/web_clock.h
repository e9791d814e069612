// The game's clock and calendar in a browser. The clock can run faster than
// the real one, for demonstrations and tests: at speed N a wait of N seconds
// of the game's time passes in one real second.
#pragma once

#include "model/platform.h"

namespace trudgemere {

class WebClock : public Clock {
  public:
    // Starts at the local time of day; `speed` of 1 or more (a smaller one is 1).
    explicit WebClock(double speed = 1);
    // The time of day at the start plus the game time since, wrapping to 0 at
    // midnight as a wall clock does.
    double secondsSinceMidnight() override;
    // Suspends the game for the real time that the game time to `end`
    // takes, a quarter second of game time at most before each look at the
    // time (sleepInLooks); the page stays idle meanwhile.
    double sleepUntil(double end) override;

  private:
    double speed_;
    double startSeconds_;
    double startMilliseconds_;
};

class WebCalendar : public Calendar {
  public:
    // The year of the browser's local date.
    int year() override;
};

}  // namespace trudgemere
