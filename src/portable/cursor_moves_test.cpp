#include "portable/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace trudgemere {
namespace {

struct MoveCase {
    const char* name;
    CursorPosition from, to;
    const char* bytes;
};

class ShortestMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ShortestMove, TakesTheFewestBytes) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(shortestMove(c.from, c.to), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ShortestMove,
    ::testing::Values(MoveCase{"AlreadyThere", {5, 7}, {5, 7}, ""},
                      MoveCase{"UnknownGoesAbsolute", {0, 0}, {5, 7}, "\x1b[5;7H"},
                      MoveCase{"UnknownHome", {0, 0}, {1, 1}, "\x1b[H"},
                      MoveCase{"UnknownToRowStart", {0, 0}, {12, 1}, "\x1b[12H"},
                      MoveCase{"StartOfNextRow", {3, 40}, {4, 1}, "\r\n"},
                      MoveCase{"StartOfThisRow", {3, 40}, {3, 1}, "\r"},
                      MoveCase{"AfterTheLastColumn", {3, 0}, {4, 1}, "\r\n"},
                      MoveCase{"TwoLeftByBackspaces", {3, 40}, {3, 38}, "\b\b"},
                      MoveCase{"FarLeft", {3, 40}, {3, 20}, "\x1b[20G"},
                      MoveCase{"Right", {3, 40}, {3, 45}, "\x1b[5C"},
                      MoveCase{"OneRight", {3, 40}, {3, 41}, "\x1b[C"},
                      MoveCase{"StraightDownKeepsTheColumn", {3, 40}, {5, 40}, "\x1b[5d"},
                      MoveCase{"DownInTheFirstColumnByLineFeeds", {3, 1}, {5, 1}, "\n\n"},
                      MoveCase{"TwoRowsDownToTheStart", {3, 40}, {5, 1}, "\r\n\n"},
                      MoveCase{"FarDown", {3, 40}, {20, 40}, "\x1b[20d"},
                      MoveCase{"Up", {9, 40}, {3, 40}, "\x1b[3d"},
                      MoveCase{"NearColumnStart", {3, 60}, {4, 2}, "\x1b[4;2H"},
                      MoveCase{"RowTwentyFiveOnlyAbsolutely", {24, 10}, {25, 10}, "\x1b[25d"},
                      MoveCase{"RowTwentyFiveStart", {24, 10}, {25, 1}, "\x1b[25H"},
                      MoveCase{"UnknownColumnElsewhere", {3, 0}, {9, 50}, "\x1b[9;50H"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trudgemere
