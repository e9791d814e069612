#include "console/line_input.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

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
        {"3 players", 3},
        {"abc", 0},
        {"", 0},
        {"2.5", 2.5f},
        {"1e1", 10},
        {"1D2", 100},
        {"1e", 1},
        {"2e+", 2},
        {"  -7", -7},
        {"+.5", 0.5f},
        {".", 0},
        {"-", 0},
        {"2abc", 2},
        {"1.5E-1x", 0.15f},
        {"&HFF", 255},
        {"&hff", 255},
        {"&O17", 15},
        {"&B101", 5},
        {"&Hzz", 0},
        {"&X1", 0},
        {"1e99", 3.4028235e38f},
        {"-1e99", -3.4028235e38f},
        {"4,5", 4},
        {"0006", 6},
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
        {"9999999", 9999999},
        {"-9999999", -9999999},
        {"+0000012", 12},
        {"16777217", 16777216.0f},
        {"123456789", 123456792.0f},
        {"7.", 7},
        {"7.5", 7.5f},
        {"7e2", 700},
        {"5 6", 5},
        {"+", 0},
        {"12x", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(numberAnswer(c.line), c.value) << c.line;
    EXPECT_TRUE(std::signbit(numberAnswer("-0")));
    EXPECT_FALSE(std::signbit(numberAnswer("+0")));
}

// A line of one byte is its digit's value, or 0 for any other byte.
TEST(NumberAnswer, EveryOneByteLine) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const float expected = c >= '0' && c <= '9' ? static_cast<float>(c - '0') : 0.0f;
        EXPECT_EQ(numberAnswer(std::string_view(&c, 1)), expected) << "byte " << byte;
    }
}

// Beyond a float's range a number is held at the largest float; below it, at
// zero of its sign; in between, even the smallest steps are kept.
TEST(NumberAnswer, OutOfAFloatsRange) {
    const struct {
        const char* line;
        float value;
    } cases[] = {
        {"3.4028236e38", FLT_MAX},
        {"1e400", FLT_MAX},
        {"-1e400", -FLT_MAX},
        {"1e-50", 0},
        {"7e-46", 0},
        {"8e-46", 1.4e-45f},
        {"1e-45", 1.4e-45f},
        {"1e-400", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(numberAnswer(c.line), c.value) << c.line;
    EXPECT_TRUE(std::signbit(numberAnswer("-1e-50")));
    EXPECT_TRUE(std::signbit(numberAnswer("-1e-400")));
}

// A byte that is not an exponent letter ends the number, even a zero byte.
TEST(NumberAnswer, OnlyExponentLettersGoOnWithTheNumber) {
    EXPECT_EQ(numberAnswer(std::string_view("5\0"
                                            "3",
                                            3)),
              5);
    EXPECT_EQ(numberAnswer(std::string_view("2.5\0"
                                            "1",
                                            5)),
              2.5f);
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

// Hands over the queued keys a run at a time, as a terminal with keys typed
// ahead does: at most `most` characters a call, then the key that ends them.
class RunKeyboard : public Terminal {
  public:
    explicit RunKeyboard(std::size_t most) : most_(most) {}
    void press(Key key) { keys_.push_back(key); }
    void paint(Screen&) override {}
    Key readKey(Screen&) override {
        if (keys_.empty()) throw InputClosed();
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }
    Typing readTyping(Screen&, std::span<char> room) override {
        if (keys_.empty()) throw InputClosed();
        Typing typing;
        const std::size_t most = std::min(room.size(), most_);
        while (!keys_.empty() && keys_.front().kind == Key::Kind::character &&
               typing.characters < most) {
            room[typing.characters++] = static_cast<char>(keys_.front().character);
            keys_.pop_front();
        }
        if (!keys_.empty() && keys_.front().kind != Key::Kind::character) {
            typing.endedBy = keys_.front().kind;
            keys_.pop_front();
        }
        return typing;
    }

  private:
    std::size_t most_;
    std::deque<Key> keys_;
};

// Keys typed ahead and echoed a run at a time leave every cell, the cursor,
// the scrolls and the transcript as echoing them a key at a time does.
TEST(LineInputRuns, EchoAsOneKeyAtATime) {
    using Kind = Key::Kind;
    const auto text = [](std::string_view characters) {
        std::vector<Key> keys;
        for (char c : characters) keys.push_back({Kind::character, static_cast<unsigned char>(c)});
        return keys;
    };
    const auto join = [](std::vector<std::vector<Key>> parts) {
        std::vector<Key> keys;
        for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
        keys.push_back({Kind::enter, 0});
        return keys;
    };
    const std::vector<Key> backspace{{Kind::backspace, 0}}, left{{Kind::left, 0}},
        escape{{Kind::escape, 0}};
    const struct {
        const char* name;
        int row, column;
        std::string prompt;
        bool questionMark;
        std::vector<Key> keys;
    } cases[] = {
        {"one digit", 1, 1, "Which", true, join({text("4")})},
        {"empty line", 5, 40, "Press RETURN", false, join({})},
        {"wraps and scrolls from row 24", 24, 71, "", false,
         join({text("0123456789ABC"), backspace, backspace, backspace, backspace, text("!")})},
        {"echo ends at column 80", 24, 75, ">", false, join({text("abcd")})},
        {"prompt reaches the row's end", 10, 1, std::string(79, 'p'), true, join({text("12")})},
        {"on row 25", 25, 70, "", false, join({text("abcdefghijklmn"), left, text("z")})},
        {"stray typing corrected", 3, 1, "Name:", false,
         join({text("xyz"), escape, text("Zoe"), left, text("\x82")})},
        {"longer than a line is kept", 2, 1, "", false,
         join({text(std::string(300, 'k')), backspace, text("end")})},
        {"Esc over many rows", 20, 1, "", false,
         join({text(std::string(250, 'q')), escape, text("7")})},
    };
    for (const auto& c : cases) {
        for (const std::size_t most : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(most) + " a call");
            TestGame oneAtATime;
            RunKeyboard runs(most);
            SeededMachine machine(1);
            MemoryRecordFiles files;
            Game inRuns(machine.platform(runs, files));
            for (const Key& key : c.keys) {
                oneAtATime.keyboard.press(key);
                runs.press(key);
            }
            for (Game* game : {&oneAtATime.game, &inRuns}) {
                setColour(*game, 11);
                moveCursor(*game, static_cast<float>(c.row), static_cast<float>(c.column));
            }
            EXPECT_EQ(readLine(inRuns, c.prompt, c.questionMark),
                      readLine(oneAtATime.game, c.prompt, c.questionMark));
            const Screen& expected = oneAtATime.game.screen;
            for (int row = 1; row <= Screen::rows; ++row) {
                EXPECT_EQ(inRuns.screen.rowText(row), expected.rowText(row)) << "row " << row;
                EXPECT_EQ(inRuns.screen.rowColours(row), expected.rowColours(row)) << "row " << row;
            }
            EXPECT_EQ(inRuns.screen.cursorRow(), expected.cursorRow());
            EXPECT_EQ(inRuns.screen.cursorColumn(), expected.cursorColumn());
            EXPECT_EQ(inRuns.screen.scrollCount(), expected.scrollCount());
            EXPECT_EQ(inRuns.screen.transcript(), expected.transcript());
        }
    }
}

// The prompt and its question mark show as the two texts written in turn,
// whatever the prompt's length.
TEST(LineInputPrompt, QuestionMarkFollowsPromptsOfEveryLength) {
    for (const std::size_t length : {0, 5, 78, 79, 80, 253, 254, 300}) {
        SCOPED_TRACE("prompt of " + std::to_string(length));
        TestGame t;
        const std::string prompt(length, 'p');
        t.keyboard.type("4");
        EXPECT_EQ(inputNumber(t.game, prompt, true), 4);
        Screen expected;
        expected.writeText(prompt);
        expected.writeText("? 4");
        expected.newLine();
        for (int row = 1; row <= Screen::rows; ++row) {
            EXPECT_EQ(t.game.screen.rowText(row), expected.rowText(row)) << "row " << row;
        }
        EXPECT_EQ(t.game.screen.cursorRow(), expected.cursorRow());
        EXPECT_EQ(t.game.screen.transcript(), expected.transcript());
    }
}

TEST_F(LineInputTest, AClosedKeyboardEndsTheInput) {
    keys("half a line");
    EXPECT_THROW(inputText(game, "?", false), InputClosed);
}

}  // namespace
}  // namespace trudgemere::testing
