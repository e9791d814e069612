/*
 * Checks the exact bytes chosen for cursor moves, each case once with column and row addressing
 * allowed and once without. The cases include unknown starting positions, ties between equally
 * short moves, and row 25, which has to be reached by an absolute move.
 */
#include "portable/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace trudgemere {
namespace {

struct MoveCase {
    const char* name;
    CursorPosition from, to;
    const char* bytes;
    const char* withoutColumnRowAddress;  // a terminal without ESC [ n G and ESC [ n d
};

class ShortestMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ShortestMove, TakesTheFewestBytes) {
    const MoveCase& c = GetParam();
    // Whole strings are compared, not lengths, so the cases also fix which of two equally short
    // moves wins.
    EXPECT_EQ(shortestMove(c.from, c.to, true), c.bytes);
    EXPECT_EQ(shortestMove(c.from, c.to, false), c.withoutColumnRowAddress);
}

// In FarLeft, ESC [ 20 G and ESC [ 20 D both take five bytes, and the column address wins because
// a later candidate must be strictly shorter. In NearColumnStart the six bytes of ESC [ 4 ; 2 H
// beat ESC [ 2 G followed by ESC [ B, which take seven.
INSTANTIATE_TEST_SUITE_P(
    Moves, ShortestMove,
    ::testing::Values(
        MoveCase{"AlreadyThere", {5, 7}, {5, 7}, "", ""},
        MoveCase{"UnknownGoesAbsolute", {0, 0}, {5, 7}, "\x1b[5;7H", "\x1b[5;7H"},
        MoveCase{"UnknownHome", {0, 0}, {1, 1}, "\x1b[H", "\x1b[H"},
        MoveCase{"UnknownToRowStart", {0, 0}, {12, 1}, "\x1b[12H", "\x1b[12H"},
        MoveCase{"StartOfNextRow", {3, 40}, {4, 1}, "\r\n", "\r\n"},
        MoveCase{"StartOfThisRow", {3, 40}, {3, 1}, "\r", "\r"},
        MoveCase{"AfterTheLastColumn", {3, 0}, {4, 1}, "\r\n", "\r\n"},
        MoveCase{"TwoLeftByBackspaces", {3, 40}, {3, 38}, "\b\b", "\b\b"},
        MoveCase{"FarLeft", {3, 40}, {3, 20}, "\x1b[20G", "\x1b[20D"},
        MoveCase{"Right", {3, 40}, {3, 45}, "\x1b[5C", "\x1b[5C"},
        MoveCase{"OneRight", {3, 40}, {3, 41}, "\x1b[C", "\x1b[C"},
        MoveCase{"StraightDownKeepsTheColumn", {3, 40}, {5, 40}, "\x1b[5d", "\x1b[2B"},
        MoveCase{"DownInTheFirstColumnByLineFeeds", {3, 1}, {5, 1}, "\n\n", "\n\n"},
        MoveCase{"TwoRowsDownToTheStart", {3, 40}, {5, 1}, "\r\n\n", "\r\n\n"},
        MoveCase{"FarDown", {3, 40}, {20, 40}, "\x1b[20d", "\x1b[17B"},
        MoveCase{"Up", {9, 40}, {3, 40}, "\x1b[3d", "\x1b[6A"},
        MoveCase{"NearColumnStart", {3, 60}, {4, 2}, "\x1b[4;2H", "\x1b[4;2H"},
        MoveCase{"RowTwentyFiveOnlyAbsolutely", {24, 10}, {25, 10}, "\x1b[25d", "\x1b[25;10H"},
        MoveCase{"RowTwentyFiveStart", {24, 10}, {25, 1}, "\x1b[25H", "\x1b[25H"},
        MoveCase{"FarLeftOfAnUnknownColumn", {3, 0}, {3, 30}, "\x1b[30G", "\r\x1b[29C"},
        MoveCase{"UnknownColumnElsewhere", {3, 0}, {9, 50}, "\x1b[9;50H", "\x1b[9;50H"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trudgemere
