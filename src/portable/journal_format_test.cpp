/*
 * Turns entries into journal text, reads it back with readJournal and compares, then reads spoilt
 * texts to see what is refused and why. The first three tests share one list of sample entries,
 * put after a header for version 4.07. A spoilt last entry is dropped without an error, while
 * damage further up refuses the whole journal, so it matters where a test puts it. Payloads made
 * by hand get a right checksum, which leaves only their words wrong.
 */
#include "portable/journal_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trudgemere {
namespace {

// Joins the lines with nothing between them and notes each one's offset and length, so an empty
// line keeps its place. For "12", "", "ab" the bytes are 12ab and the places {0, 2}, {2, 0} and
// {2, 2}.
RecordText textOf(const std::vector<std::string>& lines) {
    std::string bytes;
    std::vector<RecordText::Line> places;
    for (const std::string& line : lines) {
        places.push_back({bytes.size(), line.size()});
        bytes += line;
    }
    return RecordText(bytes, places);
}

// Holds at least one entry of each kind, with values easily lost on the way: the largest 32-bit
// seed, reads with lines, without lines, without a value and with a failure, bytes that need
// escaping, and times with many digits. The damage tests spoil the first entry and the last.
std::vector<JournalEntry> everyKind() {
    using Kind = JournalEntry::Kind;
    return {
        JournalEntry::seedOf(4294967295u),
        JournalEntry::yearOf(2026),
        JournalEntry::readOf("TR3.TXT", 102, 65536,
                             std::optional<RecordText>(textOf({"12", "", " 7 %=\r\x9C\t", ""}))),
        JournalEntry::readOf("TR.TXT", 0, 0, std::optional<RecordText>(textOf({}))),
        JournalEntry::readOf("TR2.TXT", 40, 65536, std::optional<RecordText>()),
        JournalEntry::readOf("TR 2.TXT", 40, 65536, Failure{"Permission denied"}),
        JournalEntry::keyOf({Key::Kind::character, '2'}),
        JournalEntry::keyOf({Key::Kind::character, 0xE1}),
        JournalEntry::keyOf({Key::Kind::escape, 0}),
        JournalEntry::typingOf("Ann Lee=%", Key::Kind::enter),
        JournalEntry::typingOf("\t", std::nullopt),
        JournalEntry::typingOf("", Key::Kind::backspace),
        JournalEntry::timeOf(JournalEntry::Kind::clock, 36000.123456789),
        JournalEntry::timeOf(JournalEntry::Kind::wake, 86399.99999999999),
        JournalEntry::savingOf("TR.TXT", "Ann\r\n 833\r\n"),
        JournalEntry::outcomeOf(Kind::saved, "TR.TXT", Outcome()),
        JournalEntry::outcomeOf(Kind::saved, "TR3.TXT", Failure{"No space left on device"}),
        JournalEntry::outcomeOf(Kind::printed, "", Outcome()),
    };
}

// A line with its right checksum.
std::string withSum(const std::string& payload) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", crc32(payload));
    return payload + " #" + digits + "\n";
}

std::string journalOf(const std::vector<JournalEntry>& entries) {
    std::string text = journalHeader("4.07");
    for (const JournalEntry& entry : entries) text += journalLine(entry);
    return text;
}

// Compares the entries as journal lines, which covers whatever a line carries, then field by
// field, so that a failure shows which field differs.
void expectSame(const JournalEntry& read, const JournalEntry& written) {
    EXPECT_EQ(journalLine(read), journalLine(written));
    EXPECT_EQ(read.kind, written.kind);
    EXPECT_EQ(read.number, written.number);
    EXPECT_EQ(read.time, written.time);
    EXPECT_EQ(read.text, written.text);
    EXPECT_EQ(read.key.kind, written.key.kind);
    EXPECT_EQ(read.key.character, written.key.character);
    EXPECT_EQ(read.endedBy, written.endedBy);
    EXPECT_EQ(read.status, written.status);
    EXPECT_EQ(read.lines.has_value(), written.lines.has_value());
    if (read.lines && written.lines) {
        // Leaves this helper before the loop could index past the shorter text; the calling test
        // goes on with its next entry.
        ASSERT_EQ(read.lines->size(), written.lines->size());
        for (std::size_t i = 0; i < read.lines->size(); ++i) {
            EXPECT_EQ(read.lines->line(i), written.lines->line(i));
        }
    }
}

TEST(JournalFormat, EveryEntryReadsBackAsItWasWritten) {
    const std::vector<JournalEntry> entries = everyKind();
    const std::string text = journalOf(entries);
    const Result<JournalContents> read = readJournal(text);
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(read->version, "4.07");
    EXPECT_EQ(read->wholeBytes, text.size());
    ASSERT_EQ(read->entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) expectSame(read->entries[i], entries[i]);
    // A plain text: one line an entry, nothing outside printable ASCII.
    for (const char c : text) EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << int(c);
    // Inside a text a space and a percent sign become %20 and %25 while = stays; a character key
    // is written as its decimal code, 50 for '2'.
    EXPECT_NE(text.find("type =Ann%20Lee=%25 enter #"), std::string::npos);
    EXPECT_NE(text.find("key 50 #"), std::string::npos);
}

// A game stopped while it wrote an entry leaves that entry torn: any cut of
// the journal reads as the entries whole before the cut, and one inside the
// header (a game stopped as it began) as no entries at all.
TEST(JournalFormat, AJournalCutAnywhereReadsAsItsWholeEntries) {
    const std::vector<JournalEntry> entries = everyKind();
    const std::string text = journalOf(entries);
    const std::size_t header = journalHeader("4.07").size();
    // Starts at one byte, since an empty text is refused rather than read as a journal without
    // entries.
    for (std::size_t cut = 1; cut <= text.size(); ++cut) {
        const Result<JournalContents> read = readJournal(text.substr(0, cut));
        ASSERT_TRUE(read) << cut << ": " << read.reason();
        // The expected count comes from the line lengths alone: an entry counts once its last
        // byte, the newline, lies within the cut.
        std::size_t whole = 0;
        std::size_t end = header;
        for (const JournalEntry& entry : entries) {
            end += journalLine(entry).size();
            if (end <= cut) ++whole;
        }
        ASSERT_EQ(read->entries.size(), whole) << cut;
        EXPECT_LE(read->wholeBytes, cut);
        // journalOf writes a full header even for no entries, which a cut inside the header cannot
        // equal.
        if (cut < header) continue;
        EXPECT_EQ(
            text.substr(0, read->wholeBytes),
            journalOf({entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(whole)}))
            << cut;
    }
}

TEST(JournalFormat, BadJournalsSayWhatIsWrong) {
    const std::string good = journalOf(everyKind());
    std::string flipped = good;
    flipped[journalHeader("4.07").size() + 6] ^= 1;  // a byte of the first entry
    std::string garbledLast = good;
    // The text ends in two checksum digits and a newline; x is no hex digit, so the sum cannot
    // match.
    garbledLast[garbledLast.size() - 3] = 'x';  // the last entry's checksum: dropped
    // The binary case gives its length, 9, because it holds a null that would end the string
    // early, and its literal is split because the E would otherwise be read as part of the hex
    // escape.
    const struct {
        const char* name;
        std::string text;
        std::string reason;  // empty: reads, the last entry dropped
    } cases[] = {
        {"empty", "", "it is empty"},
        {"not a journal", "TR.TXT\r\nAnn\r\n", "it is not a journal of this game"},
        {"binary",
         std::string("\x7f"
                     "ELF\0\1\2\n\n",
                     9),
         "it is not a journal of this game"},
        {"another format", withSum("trudgemere journal 2") + withSum("version 9"),
         "it was written in another journal format"},
        {"a damaged entry", flipped, "line 3 is damaged"},
        {"a garbled last entry", garbledLast, ""},
        {"too large", good + std::string(largestJournal, 'x'),
         "it is larger than any game's journal"},
    };
    for (const auto& c : cases) {
        const Result<JournalContents> read = readJournal(c.text);
        if (c.reason.empty()) {
            ASSERT_TRUE(read) << c.name << ": " << read.reason();
            EXPECT_EQ(read->entries.size(), everyKind().size() - 1) << c.name;
        } else {
            EXPECT_FALSE(read) << c.name;
            EXPECT_EQ(read.reason(), c.reason) << c.name;
        }
    }
}

// Entries whose checksums are right but whose words are not what the game
// writes: keys no terminal gives, numbers out of range, words left over.
TEST(JournalFormat, EntriesTheGameCannotHaveWrittenAreRefused) {
    for (const std::string payload : {"key 7",
                                      "key 127",
                                      "key 256",
                                      "key -1",
                                      "key tab",
                                      "type =a%07b",
                                      "type =ab character",
                                      "type =",
                                      "seed 4294967296",
                                      "seed 1 2",
                                      "clock",
                                      "clock x",
                                      "read =TR.TXT 1 1 lines 2 =a",
                                      "read =TR.TXT 1 1 lines 1 =a%0Ab",
                                      "read =TR.TXT 1 1 maybe",
                                      "saved =TR.TXT none",
                                      "printed",
                                      "type =%4",
                                      "type =%zz",
                                      "jump 3"}) {
        const std::string text =
            journalHeader("4.07") + withSum(payload) + journalLine(JournalEntry::seedOf(1));
        const Result<JournalContents> read = readJournal(text);
        EXPECT_FALSE(read) << payload;
        EXPECT_EQ(read.reason(), "line 3 is damaged") << payload;
    }
}

}  // namespace
}  // namespace trudgemere
