// The seams between the game and the machine. The real program builds these
// from the machine it runs on (src/platform/ for POSIX, src/web/ for the
// browser); tests build them from src/testing/.
// Game code reaches the outside world only through them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/outcome.h"

namespace trudgemere {

class Screen;

// One key press, already decoded into code page 437.
struct Key {
    enum class Kind { character, enter, backspace, left, escape };
    Kind kind = Kind::character;
    unsigned char character = 0;  // the code page 437 byte when kind is character
};

// A run of typing from Terminal::readTyping: how many characters were put in
// the room, then the key that is not a character and ended them, if one did.
struct Typing {
    std::size_t characters = 0;
    std::optional<Key::Kind> endedBy;
};

// Thrown by Terminal::readKey when the keyboard can give no more keys (a closed
// standard input, a script that ran out). The game ends at once and saves nothing.
struct InputClosed : std::runtime_error {
    InputClosed() : std::runtime_error("the input ended before the game did") {}
};

class Terminal {
  public:
    virtual ~Terminal() = default;
    // Shows the screen model as it is now. Called whenever the game blocks.
    virtual void paint(Screen& screen) = 0;
    // Paints the screen, then waits for the next key. Keys typed ahead are kept
    // in order. Throws InputClosed when no key can ever come.
    virtual Key readKey(Screen& screen) = 0;
    // Paints the screen, waits for the next key and hands over the typing
    // from there as one piece of at least that key: the characters typed, in
    // order, into `room` (at most its size, which is at least 1), and the key
    // that ended them when it came next: Enter or an editing key, never a key
    // after it. Throws InputClosed as readKey does. The line editor takes
    // typed-ahead keys this way a run at a time; a terminal that paints before
    // every key keeps this default, one key from readKey.
    virtual Typing readTyping(Screen& screen, std::span<char> room) {
        const Key key = readKey(screen);
        if (key.kind != Key::Kind::character) return {0, key.kind};
        room[0] = static_cast<char>(key.character);
        return {1, std::nullopt};
    }
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Time of day in seconds since midnight; it can go back (at midnight).
    virtual double secondsSinceMidnight() = 0;
    // Sleeps until the time of day reaches `end` without using the processor
    // and gives the time it woke at, as secondsSinceMidnight() would. It
    // wakes early when it sees the time go back (at midnight, or a clock set
    // back), so that the caller can tell; a clock that can be set back looks
    // at the time at least every quarter second to see it (sleepInLooks). A
    // time already reached, or no time at all (NaN), is not slept for.
    virtual double sleepUntil(double end) = 0;
};

// The longest a clock that can be set back sleeps before it looks again.
inline constexpr double longestLookAway = 0.25;

// How a clock that can be set back sleeps until `end`: sleeps of a quarter
// second at most (`sleepFor(seconds)`), each followed by a look at the time
// (`read()`), until the time reaches `end` or has gone back since the last
// look. Gives the time of the last look.
template <typename SleepFor, typename Read>
double sleepInLooks(double end, SleepFor sleepFor, Read read) {
    double now = read();
    while (now < end) {
        sleepFor(end - now < longestLookAway ? end - now : longestLookAway);
        const double woke = read();
        if (woke < now) return woke;
        now = woke;
    }
    return now;
}

class Random {
  public:
    virtual ~Random() = default;
    // Uniform in [0, 1); never 1.
    virtual float next() = 0;
};

class Calendar {
  public:
    virtual ~Calendar() = default;
    // This year's number, four digits.
    virtual int year() = 0;
};

// The lines read from a record file: their bytes held once, in one block, and
// where each line lies in it, so that each line is a view into the block
// rather than a string of its own.
class RecordText {
  public:
    // A line's place in the bytes.
    struct Line {
        std::size_t start;
        std::size_t length;
    };

    RecordText() = default;
    // Every line must lie within the bytes.
    RecordText(std::string bytes, std::vector<Line> lines)
        : bytes_(std::move(bytes)), lines_(std::move(lines)) {}

    // How many lines there are.
    std::size_t size() const { return lines_.size(); }
    // Line `index` (from 0), valid while this text lives; empty past the last line.
    std::string_view line(std::size_t index) const {
        if (index >= lines_.size()) return {};
        return std::string_view(bytes_.data() + lines_[index].start, lines_[index].length);
    }

  private:
    std::string bytes_;
    std::vector<Line> lines_;
};

class RecordFiles {
  public:
    virtual ~RecordFiles() = default;
    // Reads the first `maxLines` lines of the named record file, each cut to
    // `maxLineLength` bytes, in bounded memory whatever the file holds. Lines end
    // at LF; a CR before the LF is dropped. The lines; nullopt when there is no
    // such file; a failure, with the reason, when it exists but cannot be read.
    virtual Result<std::optional<RecordText>> readLines(const std::string& name,
                                                        std::size_t maxLines,
                                                        std::size_t maxLineLength) = 0;
    // Replaces the named file with `bytes` atomically: afterwards the file is
    // either the old one or the new one, whole. Done, or why not.
    virtual Outcome replace(const std::string& name, const std::string& bytes) = 0;
};

class Printer {
  public:
    virtual ~Printer() = default;
    // Prints the listing (code page 437 bytes, CR LF line ends). Done, or why
    // it could not be printed.
    virtual Outcome print(const std::string& bytes) = 0;
};

struct Platform {
    Terminal& terminal;
    Clock& clock;
    Random& random;
    Calendar& calendar;
    RecordFiles& files;
    Printer& printer;
};

}  // namespace trudgemere
