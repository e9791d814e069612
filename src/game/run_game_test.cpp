#include "game/run_game.h"

#include <gtest/gtest.h>

#include "testing/headless.h"

namespace trudgemere::testing {
namespace {

TEST(RunGame, QuietGameReachesTheClosingScreen) {
    HeadlessGame headless(quietGameScript(2));
    ASSERT_TRUE(headless.run());
    EXPECT_NE(headless.transcript().find("Press RETURN to finish"), std::string::npos);
}

}  // namespace
}  // namespace trudgemere::testing
