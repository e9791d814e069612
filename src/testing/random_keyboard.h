// A keyboard that never runs dry: whenever the game asks for a line and no key
// is queued, it makes up an answer from a seeded generator. Answers lean on
// what the prompt on screen asks (a name or a number), but every kind of line
// can come at any prompt: good answers, bad ones ("2.5", "-1", "abc", "",
// "7", huge numbers), the set-up command words and their lower-case forms, and
// now and then typing that is corrected with Backspace or Esc.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform.h"

namespace trudgemere::testing {

class RandomKeyboard final : public Terminal {
public:
    // `maxLines` bounds one game: after that many answers the keyboard reports
    // a closed input, so a game that keeps asking cannot run forever.
    explicit RandomKeyboard(std::uint32_t seed, std::size_t maxLines = 20000)
        : generator_(seed), maxLines_(maxLines) {}

    // Lines typed, in order, before any made-up one.
    void typeFirst(const std::vector<std::string>& lines);

    void paint(Screen& screen) override;
    Key readKey(Screen& screen) override;
    // The rest of the line being typed at once, straight into `room`; only
    // one key a show when onShow is set, so that it sees every screen.
    std::size_t readKeys(Screen& screen, std::span<Key> room) override;

    std::size_t linesAnswered() const { return linesAnswered_; }
    // Called with the screen each time the game shows it (it blocks).
    std::function<void(const Screen&)> onShow;

private:
    // Paints, and makes up the next line when the last one has been typed.
    void startKey(Screen& screen);
    // The answer's text: a fixed table entry, or text kept in made_.
    std::string_view makeAnswer(std::string_view prompt);
    void queueLine(std::string_view line);
    std::size_t below(std::size_t n) { return generator_() % n; }

    std::mt19937 generator_;
    std::size_t maxLines_;
    std::size_t linesAnswered_ = 0;
    std::deque<std::string> firstLines_;
    std::string made_;  // the text of the line being typed when no table holds it
    // The line being typed is its stray keys, then the characters of its
    // text, then Enter; next_ counts through all of them.
    std::array<Key, 10> stray_;
    std::size_t strayCount_ = 0;
    std::string_view text_;
    std::size_t next_ = 0;
    std::size_t lineKeys_ = 0;  // all the keys of the line being typed
};

}  // namespace trudgemere::testing
