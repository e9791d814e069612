// The machine the tests play on: a scripted keyboard, a virtual clock, scripted
// or seeded random numbers, a fixed calendar, record files and a printer in
// memory. Nothing here touches the real terminal, clock or disk.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/game.h"
#include "model/platform.h"
#include "model/screen.h"
#include "portable/journaled_platform.h"
#include "testing/mersenne_twister.h"

namespace trudgemere::testing {

// What the screen showed when the game asked for a line.
struct ScreenSnapshot {
    std::vector<std::string> rows;     // rows 1..25 at index 0..24, code page 437
    std::vector<std::string> colours;  // the same rows as colour hex digits
    int cursorRow = 1;
    int cursorColumn = 1;
};

ScreenSnapshot snapshotOf(const Screen& screen);

class ScriptedKeyboard : public Terminal {
  public:
    // Queues the characters of `line`, then Enter.
    void type(std::string_view line);
    void typeLines(const std::vector<std::string>& lines);
    void press(Key key);
    void pressCharacter(unsigned char character) { press({Key::Kind::character, character}); }

    void paint(Screen& screen) override;
    // The next queued key; InputClosed when the script has run out.
    Key readKey(Screen& screen) override;

    std::size_t keysLeft() const { return keys_.size(); }
    int paints() const { return paints_; }
    // Set to keep a snapshot of the screen each time a line is asked for.
    bool keepSnapshots = false;
    const std::vector<ScreenSnapshot>& snapshots() const { return snapshots_; }

  private:
    std::deque<Key> keys_;
    bool atLineStart_ = true;
    int paints_ = 0;
    std::vector<ScreenSnapshot> snapshots_;
};

// Time that moves only when the game sleeps; it can be made to jump.
class VirtualClock : public Clock {
  public:
    double secondsSinceMidnight() override;
    // Sleeps as a clock that can be set back does, looking every quarter
    // second (sleepInLooks), each sleep moving the time on at once.
    double sleepUntil(double end) override;
    // When the time first reaches `at` during a sleep, it is set to `to`.
    void scheduleJump(double at, double to) { jumps_.push_back({at, to}); }

    double now = 36000;  // ten in the morning
    double totalSlept = 0;
    // The time slept in each timed wait, in order. A wait reads the clock as
    // it begins and is then made of sleeps alone (console/waits.h): a sleep
    // right after a read begins a new wait, and one after a sleep is more of
    // the same one.
    std::vector<double> sleeps;
    int sleepCalls = 0;  // the quarter-second steps slept

  private:
    struct Jump {
        double at, to;
    };
    std::deque<Jump> jumps_;
    bool sleptSinceRead_ = false;  // a sleep came after the last read
};

// Time that moves only when the game sleeps and is never set back, with
// nothing recorded: the clock of whole seeded games, which no one asks about
// their waits. A sleep moves the time on to its end at once: nothing can set
// this clock back meanwhile, so there is nothing to look for.
class SkippingClock final : public Clock {
  public:
    double secondsSinceMidnight() override { return now; }
    double sleepUntil(double end) override { return now = now < end ? end : now; }

    double now = 36000;  // ten in the morning
};

// Uniform floats in [0, 1) from a seeded generator; never 1. The generator's
// words are made into floats a block at a time, in one pass the compiler
// vectorises, so that a draw is a load.
class SeededRandom : public Random {
  public:
    explicit SeededRandom(std::uint32_t seed = 1) : generator_(seed) {}
    float next() override;

  private:
    // Makes the generator's next block into floats; returns the first.
    TRUDGEMERE_ALSO_FOR_AVX2 float firstOfNextBlock();

    MersenneTwister generator_;
    std::array<float, MersenneTwister::blockSize> block_;
    std::size_t next_ = MersenneTwister::blockSize;
};

// The scripted values in order, then a seeded stream.
class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(std::vector<float> values = {}, std::uint32_t seed = 1)
        : values_(std::move(values)), fallback_(seed) {}
    void add(std::vector<float> values) {
        values_.insert(values_.end(), values.begin(), values.end());
    }
    float next() override;
    std::size_t draws() const { return draws_; }
    std::size_t scriptedLeft() const { return values_.size() - next_; }

  private:
    std::vector<float> values_;
    SeededRandom fallback_;
    std::size_t next_ = 0;
    std::size_t draws_ = 0;
};

class FixedCalendar : public Calendar {
  public:
    int year() override { return thisYear; }
    int thisYear = 2026;
};

class MemoryRecordFiles : public RecordFiles {
  public:
    Result<std::optional<RecordText>> readLines(const std::string& name, std::size_t maxLines,
                                                std::size_t maxLineLength) override;
    Outcome replace(const std::string& name, const std::string& bytes) override;

    std::map<std::string, std::string> files;
    std::set<std::string> failingWrites;  // names whose replace fails
    std::vector<std::string> writes;      // names in the order they were written
};

class MemoryPrinter : public Printer {
  public:
    Outcome print(const std::string& bytes) override;
    std::string printed;
    std::string failure;  // when set, print fails with this reason
};

// A journal kept in memory: every line appended, in order.
struct MemoryJournal : JournalSink {
    Outcome append(std::string_view line) override {
        text += line;
        return Outcome();
    }
    std::string text;
};

// All the test machine's parts together.
struct TestMachine {
    ScriptedKeyboard keyboard;
    VirtualClock clock;
    ScriptedRandom random;
    FixedCalendar calendar;
    MemoryRecordFiles files;
    MemoryPrinter printer;

    Platform platform() { return {keyboard, clock, random, calendar, files, printer}; }
};

// A skipping clock and the test machine's seeded random source, calendar and
// printer around a terminal and record files of the caller's: what a whole
// seeded game needs.
struct SeededMachine {
    explicit SeededMachine(std::uint32_t seed) : random(seed) {}
    SkippingClock clock;
    SeededRandom random;
    FixedCalendar calendar;
    MemoryPrinter printer;

    Platform platform(Terminal& terminal, RecordFiles& files) {
        return {terminal, clock, random, calendar, files, printer};
    }
};

// A game on a test machine, ready for any rule to be called on it.
struct TestGame : TestMachine {
    Game game{platform()};
};

// Seats `players` players as set-up leaves them: player p named "Player<p>",
// person n of player p named "P<p>n<n>", every promotion mark 30.
void seatPlayers(Game& game, int players);

// Text of a screen row with trailing blanks removed (code page 437).
std::string trimmedRow(const Screen& screen, int row);

}  // namespace trudgemere::testing
