// The seams of a game that keeps a journal: every key, clock and calendar
// reading, record file read, save and print goes through here, is appended to
// the journal before the game acts on it, and is passed on to the machine. A
// game carried on from a journal first takes those things back from it, in
// order, without the machine (nothing painted, no waits, nothing saved or
// printed twice), and then plays on live from where the journal ended.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"
#include "model/platform.h"
#include "portable/journal_format.h"

namespace trudgemere {

// Where a journal's lines go: a file beside the record files, the page's
// storage, memory in the tests.
class JournalSink {
  public:
    virtual ~JournalSink() = default;
    // Appends the line and makes it last: once this returns, a game stopped
    // in any way keeps it. Done, or why not.
    virtual Outcome append(std::string_view line) = 0;
};

// Thrown while a journal is replayed when the game asks for something other
// than what the journal holds next: the journal is not this game's.
struct JournalMismatch : std::runtime_error {
    explicit JournalMismatch(const std::string& what) : std::runtime_error(what) {}
};

// Thrown by a replay that has no machine to go on with once its journal has
// run out: how far the journal goes, seen headless.
struct JournalEnded : std::runtime_error {
    JournalEnded() : std::runtime_error("the journal has run out") {}
};

class JournaledPlatform {
  public:
    // Replays `replay` (a journal's entries after its seed), then goes on on
    // `live`, appending each thing taken from it to `sink`. Without `live`
    // the game stops with JournalEnded where the journal ends; without
    // `sink` nothing is written. `random` is the caller's, seeded from the
    // journal: the game's draws follow from the seed.
    JournaledPlatform(std::optional<Platform> live, Random& random, JournalSink* sink,
                      std::vector<JournalEntry> replay);
    JournaledPlatform(const JournaledPlatform&) = delete;
    JournaledPlatform& operator=(const JournaledPlatform&) = delete;

    // The seams the game plays on.
    Platform platform() { return {terminal_, clock_, random_, calendar_, files_, printer_}; }

    // True while entries of the journal are left to replay.
    bool replaying() const { return next_ < replay_.size(); }
    // True once the game has taken a key, replayed or live.
    bool answered() const { return answered_; }
    // How many of the journal's entries were replayed so far.
    std::size_t replayed() const { return next_; }
    // Why the journal could not be written, once it could not; the game goes
    // on without it.
    const std::string& sinkFailure() const { return sinkFailure_; }
    // Writes no more, for `reason`.
    void stopWriting(std::string reason) {
        sinkFailure_ = std::move(reason);
        sink_ = nullptr;
    }

  private:
    // The next entry to replay, which must be of `kind`; nullptr when the
    // replay is over and the live machine is to be asked.
    const JournalEntry* take(JournalEntry::Kind kind);
    // Appends the entry to the journal, while it can be written.
    void write(const JournalEntry& entry);
    const Platform& live();

    class JournaledTerminal : public Terminal {
      public:
        explicit JournaledTerminal(JournaledPlatform& owner) : owner_(owner) {}
        void paint(Screen& screen) override;
        Key readKey(Screen& screen) override;
        Typing readTyping(Screen& screen, std::span<char> room) override;

      private:
        JournaledPlatform& owner_;
    };
    class JournaledClock : public Clock {
      public:
        explicit JournaledClock(JournaledPlatform& owner) : owner_(owner) {}
        double secondsSinceMidnight() override;
        double sleepUntil(double end) override;

      private:
        JournaledPlatform& owner_;
    };
    class JournaledCalendar : public Calendar {
      public:
        explicit JournaledCalendar(JournaledPlatform& owner) : owner_(owner) {}
        int year() override;

      private:
        JournaledPlatform& owner_;
    };
    class JournaledFiles : public RecordFiles {
      public:
        explicit JournaledFiles(JournaledPlatform& owner) : owner_(owner) {}
        Result<std::optional<RecordText>> readLines(const std::string& name, std::size_t maxLines,
                                                    std::size_t maxLineLength) override;
        Outcome replace(const std::string& name, const std::string& bytes) override;

      private:
        // True when the live file already holds `saving`'s bytes: the save
        // the journal began had reached the disk when the game stopped.
        bool alreadySaved(const JournalEntry& saving);
        JournaledPlatform& owner_;
    };
    class JournaledPrinter : public Printer {
      public:
        explicit JournaledPrinter(JournaledPlatform& owner) : owner_(owner) {}
        Outcome print(const std::string& bytes) override;

      private:
        JournaledPlatform& owner_;
    };

    std::optional<Platform> live_;
    Random& random_;
    JournalSink* sink_;
    std::vector<JournalEntry> replay_;
    std::size_t next_ = 0;
    bool answered_ = false;
    std::string sinkFailure_;
    // The last time of day replayed, while a wait it began is unfinished.
    std::optional<double> replayedWaitTime_;
    JournaledTerminal terminal_{*this};
    JournaledClock clock_{*this};
    JournaledCalendar calendar_{*this};
    JournaledFiles files_{*this};
    JournaledPrinter printer_{*this};
};

}  // namespace trudgemere
