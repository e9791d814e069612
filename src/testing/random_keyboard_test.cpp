#include "testing/random_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/screen.h"

namespace trudgemere::testing {
namespace {

// Puts a prompt on the screen for the keyboard to answer: a name prompt on
// every third line, a number prompt on the others.
void showPrompt(Screen& screen, int line) {
    screen.clear();
    screen.writeText(line % 3 == 0 ? "Name:" : "Which person (1 to 5)? ");
}

std::string describe(const Key& key) {
    if (key.kind == Key::Kind::character) return std::string(1, static_cast<char>(key.character));
    return "<" + std::to_string(static_cast<int>(key.kind)) + ">";
}

// Every key of `lines` lines, one at a time, then whether the input closed.
std::vector<std::string> linesKeyByKey(RandomKeyboard& keyboard, int lines) {
    Screen screen;
    std::vector<std::string> typed;
    try {
        for (int line = 0; line < lines; ++line) {
            showPrompt(screen, line);
            std::string keys;
            for (Key key = keyboard.readKey(screen); key.kind != Key::Kind::enter;
                 key = keyboard.readKey(screen)) {
                keys += describe(key);
            }
            typed.push_back(keys);
        }
    } catch (const InputClosed&) {
        typed.push_back("closed");
    }
    return typed;
}

// The same lines taken as runs of typing into room of `roomSize`.
std::vector<std::string> linesInRuns(RandomKeyboard& keyboard, int lines, std::size_t roomSize) {
    Screen screen;
    std::vector<std::string> typed;
    std::vector<char> room(roomSize);
    try {
        for (int line = 0; line < lines; ++line) {
            showPrompt(screen, line);
            std::string keys;
            for (;;) {
                const Typing typing = keyboard.readTyping(screen, room);
                EXPECT_LE(typing.characters, roomSize);
                if (typing.characters == 0 && !typing.endedBy) {
                    ADD_FAILURE() << "a run of no typing";
                    return typed;
                }
                for (std::size_t i = 0; i < typing.characters; ++i) {
                    keys += describe({Key::Kind::character, static_cast<unsigned char>(room[i])});
                }
                if (typing.endedBy == Key::Kind::enter) break;
                if (typing.endedBy) keys += describe({*typing.endedBy, 0});
            }
            typed.push_back(keys);
        }
    } catch (const InputClosed&) {
        typed.push_back("closed");
    }
    return typed;
}

// Taken in runs of any size, the keyboard types the very keys it types one at
// a time: set-up lines longer than the room, made-up answers, corrections,
// and the closed input after its last line.
TEST(RandomKeyboard, RunsOfTypingAreTheKeysOneAtATime) {
    const std::vector<std::string> firstLines{"6", std::string(300, 'x'), "", "Ann"};
    for (const std::size_t roomSize : {1, 5, 64, 255}) {
        SCOPED_TRACE("room of " + std::to_string(roomSize));
        for (const std::uint32_t seed : {1u, 7u, 42u}) {
            RandomKeyboard oneAtATime(seed, 400), inRuns(seed, 400);
            oneAtATime.typeFirst(firstLines);
            inRuns.typeFirst(firstLines);
            const auto expected = linesKeyByKey(oneAtATime, 500);
            EXPECT_EQ(linesInRuns(inRuns, 500, roomSize), expected) << "seed " << seed;
            EXPECT_EQ(expected.back(), "closed");
            EXPECT_EQ(inRuns.linesAnswered(), 400u);
        }
    }
}

// A watched keyboard shows the screen before every key, as one typing a key
// at a time does, so that the watcher sees every echo.
TEST(RandomKeyboard, AWatchedKeyboardGivesOneKeyAShow) {
    RandomKeyboard keyboard(3);
    keyboard.typeFirst({"Carol"});
    int shows = 0;
    keyboard.onShow = [&](const Screen&) { ++shows; };
    Screen screen;
    char room[64];
    std::string typed;
    for (int keys = 1;; ++keys) {
        const Typing typing = keyboard.readTyping(screen, room);
        EXPECT_EQ(shows, keys);
        EXPECT_EQ(typing.characters + (typing.endedBy ? 1 : 0), 1u);
        typed.append(room, typing.characters);
        if (typing.endedBy == Key::Kind::enter) break;
    }
    EXPECT_EQ(typed.substr(typed.size() - 5), "Carol");
}

}  // namespace
}  // namespace trudgemere::testing
