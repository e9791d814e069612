#include "console/waits.h"

#include <gtest/gtest.h>

#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

TEST(PauseSeconds, WaitsTheLengthAndNothingForZeroOrLess) {
    const struct {
        float seconds;
        double slept;
    } cases[] = {{2, 2}, {4, 4}, {0, 0}, {-2, 0}};
    for (const auto& c : cases) {
        TestGame t;
        pauseSeconds(t.game, c.seconds);
        EXPECT_DOUBLE_EQ(t.clock.totalSlept, c.slept) << c.seconds;
        EXPECT_EQ(t.game.screen.transcript(), "");
        EXPECT_GE(t.keyboard.paints(), 1);  // the screen is shown before any wait
    }
}

TEST(PauseSeconds, AClockGoingBackPastMidnightRestartsTheWaitWithAMessage) {
    TestGame t;
    t.clock.now = 86399;
    t.clock.scheduleJump(86400, 0.5);  // midnight, one second into a 2-second wait
    t.game.screen.setColour(15);
    pauseSeconds(t.game, 2);
    EXPECT_EQ(t.game.screen.transcript(), "Timing Error! Game continues.\n");
    EXPECT_EQ(t.game.screen.colour(), 4);
    EXPECT_EQ(t.game.screen.rowColours(1)[0], '4');
    EXPECT_GE(t.clock.now, 2.5);  // the full wait again from the new start
}

// Records the virtual time of every paint and whether the clock-error message
// was on the screen by then.
struct WatchedKeyboard : ScriptedKeyboard {
    explicit WatchedKeyboard(VirtualClock& clock) : clock_(clock) {}
    void paint(Screen& screen) override {
        ScriptedKeyboard::paint(screen);
        if (messageShownAt < 0 && screen.transcript().find("Timing Error!") != std::string::npos) {
            messageShownAt = clock_.totalSlept;
        }
    }
    double messageShownAt = -1;  // seconds slept when the message was first shown

  private:
    VirtualClock& clock_;
};

TEST(PauseSeconds, AClockSetBackIsSeenWithinAQuarterSecondAndTheFullWaitFollows) {
    // The clock goes back 600 seconds 1.1 seconds into a 5-second wait.
    TestMachine machine;
    WatchedKeyboard keyboard(machine.clock);
    Game game(Platform{keyboard, machine.clock, machine.random, machine.calendar, machine.files,
                       machine.printer});
    machine.clock.now = 36000;
    machine.clock.scheduleJump(36001.1, 35401.1);
    pauseSeconds(game, 5);
    EXPECT_GE(keyboard.messageShownAt, 1.1);
    EXPECT_LE(keyboard.messageShownAt, 1.1 + 0.25)
        << "the clock was not looked at every quarter second";
    EXPECT_NEAR(machine.clock.totalSlept, keyboard.messageShownAt + 5, 1e-9)
        << "not the full wait again";
    // One wait, made of short sleeps: the 1.25 seconds before the jump was
    // seen and the full 5 after it.
    EXPECT_EQ(machine.clock.sleeps, std::vector<double>{6.25});
    EXPECT_GE(machine.clock.sleepCalls, 20);
}

TEST(PauseSeconds, TwoJumpsBackGiveTwoMessages) {
    TestGame t;
    t.clock.now = 1000;
    t.clock.scheduleJump(1001, 500);
    t.clock.scheduleJump(501, 100);
    pauseSeconds(t.game, 3);
    EXPECT_EQ(t.game.screen.transcript(),
              "Timing Error! Game continues.\nTiming Error! Game continues.\n");
    EXPECT_GE(t.clock.now, 103);
}

TEST(PauseSeconds, ASmallStepBackOnlyStretchesTheWait) {
    TestGame t;
    t.clock.now = 1000;
    t.clock.scheduleJump(1001, 950);  // back 51 seconds: not a clock error
    pauseSeconds(t.game, 2);
    EXPECT_EQ(t.game.screen.transcript(), "");
    EXPECT_GE(t.clock.now, 1000 + 2 - 0.0);
}

TEST(WaitForReturn, ColourSevenALineEndThenThePrompt) {
    TestGame t;
    t.game.screen.setColour(14);
    t.game.screen.writeText("x");
    t.keyboard.type("ignored");
    waitForReturn(t.game);
    EXPECT_EQ(trimmedRow(t.game.screen, 2), "Press RETURNignored");
    EXPECT_EQ(t.game.screen.rowColours(2)[0], '7');
}

}  // namespace
}  // namespace trudgemere::testing
