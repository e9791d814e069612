#include "console/line_input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/console.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

TEST(TextAnswer, BlanksQuotesAndCommas) {
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"  Smith, John", "Smith"},
        {"  \"Smith, John\"", "Smith, John"},
        {"\"open quote, no close", "open quote, no close"},
        {"\"quoted\" and after", "quoted"},
        {"Bob  ", "Bob  "},
        {"\t Ann", "Ann"},
        {"", ""},
        {",leading comma", ""},
        {"a\"b", "a\"b"},
    };
    for (const auto& c : cases) EXPECT_EQ(textAnswer(c.line), c.answer) << c.line;
}

TEST(NumberAnswer, LongestNumericBeginning) {
    const struct {
        const char* line;
        float value;
    } cases[] = {
        {"3 players", 3},   {"abc", 0},        {"", 0},          {"2.5", 2.5f},
        {"1e1", 10},        {"1D2", 100},      {"1e", 1},        {"2e+", 2},
        {"  -7", -7},       {"+.5", 0.5f},     {".", 0},         {"-", 0},
        {"2abc", 2},        {"1.5E-1x", 0.15f}, {"&HFF", 255},   {"&hff", 255},
        {"&O17", 15},       {"&B101", 5},      {"&Hzz", 0},      {"&X1", 0},
        {"1e99", 3.4028235e38f}, {"-1e99", -3.4028235e38f}, {"4,5", 4}, {"0006", 6},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(numberAnswer(c.line), c.value) << c.line;
}

// Short whole numbers are read without rounding; from eight digits, or with
// a point or an exponent, they are rounded as any other number.
TEST(NumberAnswer, WholeNumbersShortAndLong) {
    const struct {
        const char* line;
        float value;
    } cases[] = {
        {"9999999", 9999999},   {"-9999999", -9999999}, {"+0000012", 12},  {"16777217", 16777216.0f},
        {"123456789", 123456792.0f},{"7.", 7},            {"7.5", 7.5f},     {"7e2", 700},
        {"5 6", 5},             {"+", 0},               {"12x", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(numberAnswer(c.line), c.value) << c.line;
    EXPECT_TRUE(std::signbit(numberAnswer("-0")));
    EXPECT_FALSE(std::signbit(numberAnswer("+0")));
}

// Just above and just below the half-way point between 1 and the next float:
// rounded once from the digits, the two go different ways.
TEST(NumberAnswer, RoundedOnceToTheNearestFloat) {
    EXPECT_EQ(numberAnswer("1.00000005960464477539062500000001"), std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(numberAnswer("1.00000005960464477539062499999999"), 1.0f);
}

class LineInputTest : public ::testing::Test {
protected:
    TestGame t;
    Game& game = t.game;
    Screen& screen = t.game.screen;

    void keys(std::string_view text) {
        for (char c : text) t.keyboard.pressCharacter(static_cast<unsigned char>(c));
    }
    void press(Key::Kind kind) { t.keyboard.press({kind, 0}); }
};

TEST_F(LineInputTest, PromptQuestionMarkEchoAndLineEnd) {
    setColour(game, 12);
    t.keyboard.type("Ann");
    EXPECT_EQ(inputText(game, "Name:", false), "Ann");
    EXPECT_EQ(trimmedRow(screen, 1), "Name:Ann");
    EXPECT_EQ(screen.rowColours(1).substr(0, 8), "CCCCCCCC");
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);

    t.keyboard.type("4");
    EXPECT_EQ(inputNumber(game, "Which", true), 4);
    EXPECT_EQ(trimmedRow(screen, 2), "Which? 4");
}

TEST_F(LineInputTest, BackspaceLeftAndEscEditTheLineAndTheScreen) {
    keys("Abcd");
    press(Key::Kind::backspace);
    press(Key::Kind::left);
    keys("x");
    press(Key::Kind::escape);
    keys("Zoe");
    press(Key::Kind::backspace);
    press(Key::Kind::enter);
    EXPECT_EQ(readLine(game, ">", false), "Zo");
    EXPECT_EQ(trimmedRow(screen, 1), ">Zo");

    // Editing keys on an empty line do nothing, not even to the prompt.
    press(Key::Kind::backspace);
    press(Key::Kind::escape);
    press(Key::Kind::enter);
    EXPECT_EQ(readLine(game, "P:", false), "");
    EXPECT_EQ(trimmedRow(screen, 2), "P:");
}

TEST_F(LineInputTest, AtMost255CharactersAreKeptAndEditingStillWorks) {
    keys(std::string(300, 'k'));
    press(Key::Kind::backspace);
    keys("end");
    press(Key::Kind::enter);
    const std::string line = readLine(game, "", false);
    EXPECT_EQ(line, std::string(254, 'k') + "e");
}

TEST_F(LineInputTest, TheEchoWrapsAndBackspaceFollowsItBackAcrossRowsAndScrolls) {
    moveCursor(game, 24, 71);
    keys("0123456789ABC");  // the ten digits fill row 24; "ABC" wraps and scrolls
    for (int i = 0; i < 4; ++i) press(Key::Kind::backspace);  // back over the row break
    keys("!");
    press(Key::Kind::enter);  // the line end from row 24 scrolls once more
    EXPECT_EQ(readLine(game, "", false), "012345678!");
    EXPECT_EQ(screen.scrollCount(), 2u);
    EXPECT_EQ(screen.rowText(22).substr(70), "012345678!");
    EXPECT_EQ(trimmedRow(screen, 23), "");
    EXPECT_EQ(trimmedRow(screen, 24), "");
}

TEST_F(LineInputTest, AClosedKeyboardEndsTheInput) {
    keys("half a line");
    EXPECT_THROW(inputText(game, "?", false), InputClosed);
}

}  // namespace
}  // namespace trudgemere::testing
