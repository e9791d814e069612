// A keyboard that never runs dry: whenever the game asks for a line and no key
// is queued, it makes up an answer from a seeded generator. Answers lean on
// what the prompt on screen asks (a name or a number), but every kind of line
// can come at any prompt: good answers, bad ones ("2.5", "-1", "abc", "",
// "7", huge numbers), the set-up command words and their lower-case forms, and
// now and then typing that is corrected with Backspace or Esc.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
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

    std::size_t linesAnswered() const { return linesAnswered_; }
    // Called with the screen each time the game shows it (it blocks).
    std::function<void(const Screen&)> onShow;

private:
    std::string makeAnswer(std::string_view prompt);
    void queueLine(const std::string& line);
    std::size_t below(std::size_t n) { return generator_() % n; }

    std::mt19937 generator_;
    std::size_t maxLines_;
    std::size_t linesAnswered_ = 0;
    std::deque<std::string> firstLines_;
    std::vector<Key> keys_;       // the line being typed
    std::size_t nextKey_ = 0;     // the next of them to give
};

}  // namespace trudgemere::testing
