// A clock for tests of the whole server: it reads the time of day when it is
// made, then moves only when the game waits, straight to the wait's end, so a
// room's game passes over its waits at once (--skip-waits).
#pragma once

#include "model/platform.h"
#include "platform/system_clock.h"

namespace trudgemere::server {

class WaitSkippingClock final : public Clock {
  public:
    WaitSkippingClock() : now_(SystemClock().secondsSinceMidnight()) {}
    double secondsSinceMidnight() override { return now_; }
    double sleepUntil(double end) override { return now_ = now_ < end ? end : now_; }

  private:
    double now_;
};

}  // namespace trudgemere::server
