// The journal of a game in progress as text: one line an entry, each ended by
// its own checksum, under two header lines that name the format and the
// program's version. A game is fully described by what it took from outside
// (its random seed, its keys, the clock and calendar readings and the record
// files as read), so the journal is those, in the order the game took them.
//
//   trudgemere journal 1 #1c291ca3
//   version 4.07 #a4ab8dbc
//   seed 73190 #...
//   year 2026 #...                          the calendar's year
//   read =TR3.TXT 102 65536 lines 3 =12%0A7%0A #...
//   key 50 #...                             a key: its code page 437 byte...
//   key enter #...                          ...or enter, backspace, left, escape
//   type =Ann enter #...                    typed characters, then the key that ended them
//   clock 36000.25 #...                     the time of day as read
//   wake 36003.25 #...                      the time a sleep woke at
//   saving =TR.TXT 2864041734 960 #...      a save begins: the new bytes' checksum and size
//   saved =TR.TXT ok #...                   ...and how it ended: ok, or failed =reason
//   printed ok #...                         the listing printed, or failed =reason
//
// A record file read gives `none` (no such file), `failed =reason`, or
// `lines N =text` (its N lines joined by LF). Texts begin with "=" and keep
// the bytes from "!" to "~" except "%" as they are; every other byte is "%"
// and two hex digits. The checksum is the CRC-32 of the line before " #", in
// eight hex digits.
//
// Each entry is written whole and flushed before the game acts on it, so a
// game killed at any moment leaves at most its last line torn; reading
// drops a torn or garbled last line (a journal torn inside its first line
// reads as one with no entries) and refuses any other fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"
#include "model/platform.h"

namespace trudgemere {

inline constexpr int journalFormat = 1;
// The largest journal read: a whole six-player game takes some tens of
// kilobytes, record files that people edited included.
inline constexpr std::size_t largestJournal = 16 * 1024 * 1024;

struct JournalEntry {
    enum class Kind { seed, key, typing, clock, wake, year, read, saving, saved, printed };
    // How a read, save or print ended.
    enum class Status { ok, none, failed };

    Kind kind = Kind::seed;
    std::uint64_t number = 0;          // seed, year, read's line cap, saving's checksum
    std::uint64_t size = 0;            // read's line length cap, saving's byte count
    double time = 0;                   // clock, wake
    Key key;                           // key
    std::optional<Key::Kind> endedBy;  // typing
    std::string name;                  // read, saving, saved: the record file
    Status status = Status::ok;        // read (ok: lines), saved, printed
    std::string text;                  // typing: the characters; failed: the reason
    std::optional<RecordText> lines;   // read, when ok

    static JournalEntry seedOf(std::uint32_t seed);
    static JournalEntry keyOf(Key key);
    static JournalEntry typingOf(std::string_view characters, std::optional<Key::Kind> endedBy);
    static JournalEntry timeOf(Kind kind, double time);
    static JournalEntry yearOf(int year);
    static JournalEntry readOf(const std::string& name, std::size_t maxLines,
                               std::size_t maxLineLength,
                               const Result<std::optional<RecordText>>& result);
    static JournalEntry savingOf(const std::string& name, std::string_view bytes);
    static JournalEntry outcomeOf(Kind kind, const std::string& name, const Outcome& outcome);

    // A read's result as the record files gave it.
    Result<std::optional<RecordText>> readResult() const;
    // A save's or a print's outcome as it was.
    Outcome outcome() const;
};

// The CRC-32 (the one of zip and PNG) of `bytes`.
std::uint32_t crc32(std::string_view bytes);

// The header lines of a journal written by `version`.
std::string journalHeader(std::string_view version);
// One entry's line, with its checksum and LF.
std::string journalLine(const JournalEntry& entry);

// A journal as read: the program version that wrote it, its entries, and how
// many of its bytes they take (a torn last line after them is not counted, so
// that a journal carried on is appended after its last whole entry).
struct JournalContents {
    std::string version;
    std::vector<JournalEntry> entries;
    std::size_t wholeBytes = 0;
};

// Reads a journal's text. A failure says in a few words what is wrong with it
// ("line 7 is damaged", "it is not a journal of this game").
Result<JournalContents> readJournal(std::string_view text);

}  // namespace trudgemere
