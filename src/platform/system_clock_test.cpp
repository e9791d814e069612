#include "platform/system_clock.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "portable/clock_random.h"

namespace trudgemere {
namespace {

using Steady = std::chrono::steady_clock;

double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

TEST(SystemClock, TimeOfDayAndYear) {
    SystemClock clock;
    const double now = clock.secondsSinceMidnight();
    EXPECT_GE(now, 0);
    EXPECT_LT(now, 86401);
    // Finer than whole seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double step = clock.secondsSinceMidnight() - now;
    if (step > 0) {  // not across midnight
        EXPECT_GT(step, 0.015);
        EXPECT_LT(step, 0.5);
    }
    SystemCalendar calendar;
    EXPECT_GE(calendar.year(), 2024);
    EXPECT_LE(calendar.year(), 9999);
}

TEST(SystemClock, SleepsTheFullTimeEvenWhenASignalBreaksIn) {
    SystemClock clock;
    auto start = Steady::now();
    const double now = clock.secondsSinceMidnight();
    clock.sleepUntil(now - 1);
    clock.sleepUntil(now);
    clock.sleepUntil(std::nan(""));
    EXPECT_LT(secondsSince(start), 0.05);

    // A signal with a handler of its own breaks into the sleep.
    struct sigaction action {
    }, old{};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR2, &action, &old), 0);
    int interruptions = 0;
    clock.onInterrupted = [&] { ++interruptions; };
    const pthread_t sleeper = pthread_self();
    std::thread interrupter([sleeper] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        pthread_kill(sleeper, SIGUSR2);
    });
    start = Steady::now();
    const double before = clock.secondsSinceMidnight();
    const double woke = clock.sleepUntil(before + 0.15);
    const double slept = secondsSince(start);
    const double after = clock.secondsSinceMidnight();
    interrupter.join();
    sigaction(SIGUSR2, &old, nullptr);
    EXPECT_GE(slept, 0.15);
    EXPECT_LT(slept, 1.0);
    EXPECT_EQ(interruptions, 1);
    // It gives back the time it woke at: the end it was asked to sleep to
    // (unless midnight came meanwhile), and no later than a read after.
    if (after >= before) {
        EXPECT_GE(woke, before + 0.15 - 0.001);
        EXPECT_LE(woke, after);
    }
}

TEST(ClockRandom, UniformBelowOne) {
    ClockRandom random(12345u);
    double sum = 0;
    float lowest = 1, highest = 0;
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
        const float r = random.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        sum += r;
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);

    // Seeded from the clock: two clocks a moment apart give different streams.
    struct FixedClock : Clock {
        double at;
        explicit FixedClock(double seconds) : at(seconds) {}
        double secondsSinceMidnight() override { return at; }
        double sleepUntil(double) override { return at; }
    } ten(36000), later(36001);
    ClockRandom a(ten), b(ten), c(later);
    const float first = a.next();
    EXPECT_EQ(first, b.next());
    EXPECT_NE(first, c.next());
}

}  // namespace
}  // namespace trudgemere
