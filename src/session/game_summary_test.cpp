// Where an unfinished game stood, as the question to resume it tells it: a
// player count the game refused and asks for again is nobody playing yet.
#include <gtest/gtest.h>

#include "session/journaled_game.h"
#include "testing/test_platform.h"

namespace trudgemere {
namespace {

TEST(GameSummary, APlayerCountTheGameRefusedIsNobodyPlayingYet) {
    const struct {
        const char* answer;
        const char* described;
    } cases[] = {
        {"41", "not yet set up"},         {"-3", "not yet set up"},
        {"2.5", "not yet set up"},        {"0", "not yet set up"},
        {"1e30", "not yet set up"},       {"-1e30", "not yet set up"},
        {"3", "3 players, being set up"}, {"1", "1 player, being set up"},
    };
    for (const auto& c : cases) {
        testing::TestMachine machine;
        machine.keyboard.type(c.answer);
        testing::MemoryJournal sink;
        JournaledGame game(machine.platform(), sink, 1);
        EXPECT_THROW(game.run(), InputClosed) << c.answer;
        const Result<std::optional<UnfinishedGame>> examined = examineJournal(sink.text);
        ASSERT_TRUE(examined && *examined) << c.answer;
        EXPECT_EQ(describeGame((*examined)->summary), c.described) << c.answer;
    }
}

}  // namespace
}  // namespace trudgemere
