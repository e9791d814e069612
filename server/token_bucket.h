// A token bucket: holds up to `burst` tokens, gains `perSecond` of them a
// second, and lets through what it has tokens for. Pure: the caller tells it
// the time.
#pragma once

#include <algorithm>
#include <chrono>

namespace trudgemere::server {

class TokenBucket {
  public:
    using Time = std::chrono::steady_clock::time_point;

    TokenBucket(double perSecond, double burst, Time now)
        : perSecond_(perSecond), burst_(burst), tokens_(burst), last_(now) {}

    // Takes `cost` tokens and says true, or takes none and says false when
    // there are not so many.
    bool take(double cost, Time now) {
        const double seconds = std::chrono::duration<double>(now - last_).count();
        if (seconds > 0) {
            tokens_ = std::min(burst_, tokens_ + seconds * perSecond_);
            last_ = now;
        }
        if (cost > tokens_) return false;
        tokens_ -= cost;
        return true;
    }

  private:
    double perSecond_;
    double burst_;
    double tokens_;
    Time last_;
};

}  // namespace trudgemere::server
