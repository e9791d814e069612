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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/platform.h"
#include "testing/mersenne_twister.h"

namespace trudgemere::testing {

class RandomKeyboard final : public Terminal {
  public:
    // `maxLines` bounds one game: after that many answers the keyboard reports
    // a closed input, so a game that keeps asking cannot run forever.
    explicit RandomKeyboard(std::uint32_t seed, std::size_t maxLines = 20000)
        : generator_(seed), maxLines_(maxLines) {}
    // The line being typed views the keyboard's own text: not to be copied.
    RandomKeyboard(const RandomKeyboard&) = delete;
    RandomKeyboard& operator=(const RandomKeyboard&) = delete;

    // Lines typed, in order, before any made-up one.
    void typeFirst(const std::vector<std::string>& lines);

    void paint(Screen& screen) override;
    Key readKey(Screen& screen) override;
    // The typing of the line at once, straight into `room`; only one key a
    // show when onShow is set, so that it sees every screen.
    Typing readTyping(Screen& screen, std::span<char> room) override;

    std::size_t linesAnswered() const { return linesAnswered_; }
    // Called with the screen each time the game shows it (it blocks).
    std::function<void(const Screen&)> onShow;

  private:
    // Takes or makes up the next line when the last one has been typed.
    void startLineWhenTyped(const Screen& screen);
    // The answer's text: a fixed table entry, or text kept in made_.
    std::string_view makeAnswer(std::string_view prompt);
    void queueLine(std::string_view line);
    // A draw below n; in 32 bits, as the words are, which is shorter than a
    // 64-bit remainder and the same number.
    std::size_t below(std::uint32_t n) { return generator_() % n; }

    MersenneTwister generator_;
    std::size_t maxLines_;
    std::size_t linesAnswered_ = 0;
    std::deque<std::string> firstLines_;
    std::string made_;  // the text of the line being typed when no table holds it
    // The line being typed, as pieces of characters each ended by a key:
    // stray typing and the key that corrects it, if any, then the answer and
    // Enter. The keys still to give are those of pieces_[piece_] from
    // character typed_ on, and the pieces after it.
    struct Piece {
        std::string_view characters;
        Key::Kind endedBy;
    };
    std::array<Piece, 2> pieces_;
    std::size_t pieceCount_ = 0;
    std::size_t piece_ = 0;
    std::size_t typed_ = 0;
    std::array<char, 8> stray_;  // the stray typing's characters
};

}  // namespace trudgemere::testing
