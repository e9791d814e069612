/*
 * Turns journal entries into checksummed text lines and back. Writing goes from an entry built by
 * one of the static makers through `journalLine`, which puts the words together and has `checked`
 * add the checksum and LF. Reading goes the other way: `readJournal` splits the text into lines,
 * `checkedPayload` verifies and strips the checksum, and `entryFrom` takes the words apart with a
 * `Words` reader. The two directions share the name tables and the hex alphabet, and the order of
 * words in `journalLine` and `entryFrom` must stay the same.
 */
#include "portable/journal_format.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace trudgemere {

namespace {

// Entry n is what the byte n leaves after eight steps of the bitwise, low bit first CRC. For n =
// 128 seven shifts bring the bit down to 1 and the eighth gives 0xEDB88320 itself.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// A digit's position is its value. Both the writer and `checkedPayload` rely on this, so capital
// hex digits in a checksum are refused.
constexpr const char* hexDigits = "0123456789abcdef";
// The trailing space belongs to the name, so the format number starts right at
// `formatLine.size()`.
constexpr std::string_view formatLine = "trudgemere journal ";

struct KindName {
    JournalEntry::Kind kind;
    std::string_view name;
};
// Used in both directions. A kind left out here would be written as a line without its name, and
// `entryFrom` could not read it back.
constexpr KindName kindNames[] = {
    {JournalEntry::Kind::seed, "seed"},   {JournalEntry::Kind::key, "key"},
    {JournalEntry::Kind::typing, "type"}, {JournalEntry::Kind::clock, "clock"},
    {JournalEntry::Kind::wake, "wake"},   {JournalEntry::Kind::year, "year"},
    {JournalEntry::Kind::read, "read"},   {JournalEntry::Kind::saving, "saving"},
    {JournalEntry::Kind::saved, "saved"}, {JournalEntry::Kind::printed, "printed"},
};

struct KeyName {
    Key::Kind kind;
    std::string_view name;
};
// Characters have no name here, since they are written as decimal byte values instead.
constexpr KeyName keyNames[] = {
    {Key::Kind::enter, "enter"},
    {Key::Kind::backspace, "backspace"},
    {Key::Kind::left, "left"},
    {Key::Kind::escape, "escape"},
};

// The characters a terminal hands the game: Tab and the printable bytes.
bool isTypable(unsigned char byte) {
    // Bytes from 0x80 up pass as well, as they are code page 437 characters; the other control
    // bytes and 0x7F do not.
    return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
}

// The "=" keeps an empty text from being an empty word, which the reader treats as a fault. "A B"
// becomes " =A%20B".
void addText(std::string& line, std::string_view bytes) {
    line += " =";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The space has to be escaped because words are split at spaces, LF because it ends the
        // line, and "%" because it starts an escape.
        if (byte > ' ' && byte <= '~' && byte != '%') {
            line += c;
        } else {
            line += '%';
            line += hexDigits[byte >> 4];
            line += hexDigits[byte & 15];
        }
    }
}

void addNumber(std::string& line, std::uint64_t number) {
    line += ' ';
    line += std::to_string(number);
}

void addTime(std::string& line, double time) {
    // Seventeen significant digits give back the same double when read.
    char text[40];
    // The longest finite result is 25 characters with its leading space, such as "
    // -1.7976931348623157e+308", so the buffer has room to spare.
    std::snprintf(text, sizeof text, " %.17g", time);
    line += text;
}

// The reason is written only for a failure; with the other two states it is dropped.
void addStatus(std::string& line, JournalEntry::Status status, const std::string& reason) {
    switch (status) {
        case JournalEntry::Status::ok:
            line += " ok";
            break;
        case JournalEntry::Status::none:
            line += " none";
            break;
        case JournalEntry::Status::failed:
            line += " failed";
            addText(line, reason);
            break;
    }
}

std::string_view keyName(Key::Kind kind) {
    for (const KeyName& k : keyNames) {
        if (k.kind == kind) return k.name;
    }
    // Reached for a character key, which has no name.
    return {};
}

// The words of one line, read in turn; any fault leaves the reader failed.
class Words {
  public:
    // Keeps a view and no copy, so the text must outlive the reader.
    explicit Words(std::string_view text) : rest_(text) {}

    // Takes everything up to the next space, or the whole rest when there is none. Two spaces in a
    // row give an empty word, which counts as a fault.
    std::string_view word() {
        const std::size_t end = rest_.find(' ');
        const std::string_view taken = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        // The flag is never cleared, so a caller may read several words and ask once at the end
        // whether they were all good.
        if (taken.empty()) failed_ = true;
        return taken;
    }
    // The whole word must be digits: "12x" stops early and fails, as does a sign or a number
    // beyond 64 bits. The value is returned even after a fault, so it means nothing until `whole`
    // or `failed` has been asked.
    std::uint64_t number(std::uint64_t largest) {
        const std::string_view w = word();
        std::uint64_t value = 0;
        const auto [end, fault] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (fault != std::errc() || end != w.data() + w.size() || value > largest) failed_ = true;
        return value;
    }
    double time() {
        const std::string_view w = word();
        double value = 0;
        const auto [end, fault] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (fault != std::errc() || end != w.data() + w.size()) failed_ = true;
        return value;
    }
    // Undoes `addText`. On a fault it returns what was decoded so far and leaves the reader
    // failed.
    std::string text() {
        const std::string_view w = word();
        std::string bytes;
        if (w.empty() || w[0] != '=') {
            failed_ = true;
            return bytes;
        }
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (w[i] != '%') {
                bytes += w[i];
                continue;
            }
            // Both digits must lie inside the word. In "=%0A" the "%" is at 1 and 1 + 2 < 4, so
            // the digits 0 and 10 give byte 10; in "=%0" the test fails and the escape is refused.
            const int high = i + 2 < w.size() ? hexValue(w[i + 1]) : -1;
            const int low = i + 2 < w.size() ? hexValue(w[i + 2]) : -1;
            if (high < 0 || low < 0) {
                failed_ = true;
                return bytes;
            }
            bytes += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop's own step passes the "%".
            i += 2;
        }
        return bytes;
    }
    JournalEntry::Status status(std::string& reason) {
        const std::string_view w = word();
        if (w == "ok") return JournalEntry::Status::ok;
        if (w == "none") return JournalEntry::Status::none;
        if (w == "failed") {
            reason = text();
            return JournalEntry::Status::failed;
        }
        // The status returned here is only a filler, as the failed reader makes the caller drop
        // the entry.
        failed_ = true;
        return JournalEntry::Status::ok;
    }
    // True when every word was read and nothing is left over.
    bool whole() const { return !failed_ && rest_.empty(); }
    // Lets a caller tell words left over from a fault, since `whole` is false for both.
    bool failed() const { return failed_; }

  private:
    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }

    std::string_view rest_;
    bool failed_ = false;
};

// Tries the names first, then a decimal byte: "enter" is the key, "50" the character "2", and "13"
// is refused because a carriage return is not typable.
std::optional<Key> keyFrom(std::string_view word) {
    for (const KeyName& k : keyNames) {
        if (word == k.name) return Key{k.kind, 0};
    }
    unsigned value = 0;
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The range is tested before the cast, which would otherwise turn 306 into 50 and accept it.
    if (fault != std::errc() || end != word.data() + word.size() || value > 255 ||
        !isTypable(static_cast<unsigned char>(value))) {
        return std::nullopt;
    }
    return Key{Key::Kind::character, static_cast<unsigned char>(value)};
}

// The lines of a read, joined by LF, back into a record text.
RecordText linesFrom(const std::string& joined, std::size_t count, bool& fits) {
    // The lines are kept as start and length within `joined`. "12", LF, "7", LF with a count of 3
    // gives {0,2}, {3,1} and {5,0}: the text after the last LF is a line too, even when empty.
    std::vector<RecordText::Line> lines;
    std::size_t start = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t end = joined.find('\n', start);
        const std::size_t stop = end == std::string::npos ? joined.size() : end;
        lines.push_back({start, stop - start});
        // The text has run out, which is right only on the last line counted. This also bounds the
        // loop by the text, however large the count is.
        if (end == std::string::npos) {
            fits = n + 1 == count;
            // One past the end marks the text as used up; the check after the loop would otherwise
            // see lines left over.
            start = joined.size() + 1;
            break;
        }
        start = end + 1;
    }
    // No lines and one empty line both join to an empty text, so only the count tells them apart.
    if (count == 0)
        fits = joined.empty();
    else if (start <= joined.size())
        fits = false;  // more lines than counted
    return RecordText(joined, std::move(lines));
}

// Strict on purpose of the caller's damage check: an unknown kind, a value out of range or a word
// too many gives nothing, never a partly filled entry.
std::optional<JournalEntry> entryFrom(std::string_view payload) {
    Words words(payload);
    const std::string_view kindWord = words.word();
    JournalEntry entry;
    bool known = false;
    for (const KindName& k : kindNames) {
        if (kindWord == k.name) {
            entry.kind = k.kind;
            known = true;
        }
    }
    if (!known) return std::nullopt;
    using Kind = JournalEntry::Kind;
    switch (entry.kind) {
        case Kind::seed:
            // The same 32 bits that `seedOf` takes.
            entry.number = words.number(0xFFFFFFFFu);
            break;
        case Kind::year:
            entry.number = words.number(999999);
            break;
        case Kind::key: {
            const std::optional<Key> key = keyFrom(words.word());
            if (!key) return std::nullopt;
            entry.key = *key;
            break;
        }
        case Kind::typing: {
            entry.text = words.text();
            // Checked after decoding, because an escape such as "%0A" can bring in any byte.
            for (const char c : entry.text) {
                if (!isTypable(static_cast<unsigned char>(c))) return std::nullopt;
            }
            // Words left over without a fault mean that a key ended the typing; after a fault the
            // check at the end refuses the entry.
            if (!words.whole() && !words.failed()) {
                const std::optional<Key> key = keyFrom(words.word());
                // A character would belong to the text itself, so only the named keys can end it.
                if (!key || key->kind == Key::Kind::character) return std::nullopt;
                entry.endedBy = key->kind;
            }
            // Typing with neither characters nor an ending key would stand for no input at all.
            if (entry.text.empty() && !entry.endedBy) return std::nullopt;
            break;
        }
        case Kind::clock:
        case Kind::wake:
            entry.time = words.time();
            break;
        case Kind::read: {
            entry.name = words.text();
            // The two limits the read was made with come before its result.
            entry.number = words.number(largestJournal);
            entry.size = words.number(largestJournal);
            const std::string_view result = words.word();
            if (result == "lines") {
                const std::uint64_t count = words.number(largestJournal);
                const std::string joined = words.text();
                bool fits = false;
                entry.lines = linesFrom(joined, static_cast<std::size_t>(count), fits);
                // `fits` is separate from the reader's fault flag, so it has to be tested here:
                // the words may be well formed and the line count still wrong.
                if (!fits) return std::nullopt;
                entry.status = JournalEntry::Status::ok;
            } else if (result == "none") {
                entry.status = JournalEntry::Status::none;
            } else if (result == "failed") {
                entry.status = JournalEntry::Status::failed;
                entry.text = words.text();
            } else {
                return std::nullopt;
            }
            break;
        }
        case Kind::saving:
            entry.name = words.text();
            entry.number = words.number(0xFFFFFFFFu);
            entry.size = words.number(~std::uint64_t{0});
            break;
        case Kind::saved:
            entry.name = words.text();
            entry.status = words.status(entry.text);
            // A missing file is a result only a read can have, so `none` is refused for saves and,
            // below, for prints.
            if (entry.status == JournalEntry::Status::none) return std::nullopt;
            break;
        case Kind::printed:
            entry.status = words.status(entry.text);
            if (entry.status == JournalEntry::Status::none) return std::nullopt;
            break;
    }
    // The one place where faults in numbers, times and texts collected by the reader take effect,
    // together with words left over.
    if (!words.whole()) return std::nullopt;
    return entry;
}

// The line's words before its checksum, when the checksum is there and right.
std::optional<std::string_view> checkedPayload(std::string_view line) {
    // The checksum part is always ten characters: a space, "#" and eight digits. For "key 50" the
    // line has 16, so the space is looked for at 6. The length is tested first, as the
    // subtractions would wrap on a shorter line.
    if (line.size() < 10 || line[line.size() - 10] != ' ' || line[line.size() - 9] != '#') {
        return std::nullopt;
    }
    std::uint32_t sum = 0;
    const std::string_view digits = line.substr(line.size() - 8);
    for (const char c : digits) {
        const std::size_t at = std::string_view(hexDigits).find(c);
        if (at == std::string_view::npos) return std::nullopt;
        sum = sum * 16 + static_cast<std::uint32_t>(at);
    }
    const std::string_view payload = line.substr(0, line.size() - 10);
    // The sum covers the words alone, without the " #" and the LF.
    if (crc32(payload) != sum) return std::nullopt;
    return payload;
}

std::string checked(std::string payload) {
    // Taken before anything is appended, so that it covers the same bytes `checkedPayload` checks.
    const std::uint32_t sum = crc32(payload);
    payload += " #";
    // Highest four bits first, with leading zeros kept, so that there are eight digits whatever
    // the sum.
    for (int shift = 28; shift >= 0; shift -= 4) payload += hexDigits[(sum >> shift) & 15];
    payload += '\n';
    return payload;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    // The low byte of the running value, mixed with the next input byte, picks the table entry
    // that stands for eight single-bit steps.
    for (const char b : bytes) c = crcTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

JournalEntry JournalEntry::seedOf(std::uint32_t seed) {
    JournalEntry entry;
    entry.kind = Kind::seed;
    entry.number = seed;
    return entry;
}

JournalEntry JournalEntry::keyOf(Key key) {
    JournalEntry entry;
    entry.kind = Kind::key;
    entry.key = key;
    return entry;
}

JournalEntry JournalEntry::typingOf(std::string_view characters, std::optional<Key::Kind> endedBy) {
    JournalEntry entry;
    entry.kind = Kind::typing;
    entry.text = characters;
    entry.endedBy = endedBy;
    return entry;
}

// Meant for `clock` and `wake`, the kinds for which `journalLine` writes the time.
JournalEntry JournalEntry::timeOf(Kind kind, double time) {
    JournalEntry entry;
    entry.kind = kind;
    entry.time = time;
    return entry;
}

JournalEntry JournalEntry::yearOf(int year) {
    JournalEntry entry;
    entry.kind = Kind::year;
    // A negative year is stored as 0; converted as it is, it would become a huge number that
    // `entryFrom` refuses.
    entry.number = static_cast<std::uint64_t>(year < 0 ? 0 : year);
    return entry;
}

JournalEntry JournalEntry::readOf(const std::string& name, std::size_t maxLines,
                                  std::size_t maxLineLength,
                                  const Result<std::optional<RecordText>>& result) {
    JournalEntry entry;
    entry.kind = Kind::read;
    entry.name = name;
    entry.number = maxLines;
    entry.size = maxLineLength;
    // Two layers are told apart: a failed result has a reason, a good result holding no text means
    // there is no such file, and otherwise the text itself is copied into the entry.
    if (!result) {
        entry.status = Status::failed;
        entry.text = result.reason();
    } else if (!*result) {
        entry.status = Status::none;
    } else {
        entry.status = Status::ok;
        entry.lines = **result;
    }
    return entry;
}

JournalEntry JournalEntry::savingOf(const std::string& name, std::string_view bytes) {
    JournalEntry entry;
    entry.kind = Kind::saving;
    entry.name = name;
    // Only the checksum and the size of the bytes are kept, not the bytes themselves.
    entry.number = crc32(bytes);
    entry.size = bytes.size();
    return entry;
}

// For `saved` and `printed`; the name is stored in both cases, but a `printed` line does not write
// it.
JournalEntry JournalEntry::outcomeOf(Kind kind, const std::string& name, const Outcome& outcome) {
    JournalEntry entry;
    entry.kind = kind;
    entry.name = name;
    entry.status = outcome ? Status::ok : Status::failed;
    entry.text = outcome.reason();
    return entry;
}

Result<std::optional<RecordText>> JournalEntry::readResult() const {
    if (status == Status::failed) return Failure{text};
    // An entry without lines reads as no such file, so the text is dereferenced only when it is
    // there.
    if (status == Status::none || !lines) return std::optional<RecordText>();
    return std::optional<RecordText>(*lines);
}

Outcome JournalEntry::outcome() const {
    // Any status but `failed` counts as success here.
    if (status == Status::failed) return Failure{text};
    return Outcome();
}

// Each header line has its own checksum, so `readJournal` can check the format before it looks at
// the version.
std::string journalHeader(std::string_view version) {
    return checked(std::string(formatLine) + std::to_string(journalFormat)) +
           checked("version " + std::string(version));
}

std::string journalLine(const JournalEntry& entry) {
    std::string line;
    for (const KindName& k : kindNames) {
        if (k.kind == entry.kind) line = k.name;
    }
    using Kind = JournalEntry::Kind;
    switch (entry.kind) {
        case Kind::seed:
        case Kind::year:
            addNumber(line, entry.number);
            break;
        case Kind::key:
            line += ' ';
            // A character goes out as its decimal value, so the space key is "32" and cannot be
            // mistaken for a separator, nor a letter for a key's name.
            if (entry.key.kind == Key::Kind::character) {
                line += std::to_string(entry.key.character);
            } else {
                line += keyName(entry.key.kind);
            }
            break;
        case Kind::typing:
            addText(line, entry.text);
            if (entry.endedBy) {
                line += ' ';
                line += keyName(*entry.endedBy);
            }
            break;
        case Kind::clock:
        case Kind::wake:
            addTime(line, entry.time);
            break;
        case Kind::read:
            addText(line, entry.name);
            addNumber(line, entry.number);
            addNumber(line, entry.size);
            if (entry.status == JournalEntry::Status::ok && entry.lines) {
                line += " lines";
                addNumber(line, entry.lines->size());
                std::string joined;
                // LF goes between lines and not after the last, as `linesFrom` expects: "12", "7"
                // and an empty line become "=12%0A7%0A" with a count of 3.
                for (std::size_t i = 0; i < entry.lines->size(); ++i) {
                    if (i > 0) joined += '\n';
                    joined += entry.lines->line(i);
                }
                addText(line, joined);
            } else {
                addStatus(line, entry.status, entry.text);
            }
            break;
        case Kind::saving:
            addText(line, entry.name);
            addNumber(line, entry.number);
            addNumber(line, entry.size);
            break;
        case Kind::saved:
            addText(line, entry.name);
            addStatus(line, entry.status, entry.text);
            break;
        case Kind::printed:
            addStatus(line, entry.status, entry.text);
            break;
    }
    return checked(std::move(line));
}

Result<JournalContents> readJournal(std::string_view text) {
    if (text.size() > largestJournal) return Failure{"it is larger than any game's journal"};
    // The exact first line, LF included, against which a beginning cut short is compared.
    const std::string begun = checked(std::string(formatLine) + std::to_string(journalFormat));
    JournalContents contents;
    std::size_t at = 0;
    int lineNumber = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const bool ended = end != std::string_view::npos;
        const std::string_view line = text.substr(at, (ended ? end : text.size()) - at);
        const std::size_t next = ended ? end + 1 : text.size();
        ++lineNumber;
        // True for the line that reaches the end of the text, with or without its LF; only there
        // can damage be put down to an interrupted write.
        const bool last = next == text.size();
        const std::optional<std::string_view> payload = checkedPayload(line);
        if (lineNumber == 1) {
            // Torn while it was begun: nothing of the game was written yet.
            if (!ended && begun.starts_with(line)) break;
            // The name is judged before the number, so that a journal in another format gets its
            // own message and is not called foreign.
            if (!payload || payload->substr(0, formatLine.size()) != formatLine) {
                return Failure{"it is not a journal of this game"};
            }
            if (payload->substr(formatLine.size()) != std::to_string(journalFormat)) {
                return Failure{"it was written in another journal format"};
            }
            if (!ended) return Failure{"it is not a journal of this game"};
        } else if (lineNumber == 2) {
            // The 8 is the length of "version " with its space.
            if (!payload || payload->substr(0, 8) != "version ") {
                if (last) break;  // torn while it was begun
                return Failure{"line 2 is damaged"};
            }
            contents.version = std::string(payload->substr(8));
        } else {
            std::optional<JournalEntry> entry;
            // An entry without its LF is not accepted even when its checksum is right, so whatever
            // is appended later starts on a line of its own.
            if (payload && ended) entry = entryFrom(*payload);
            if (!entry) {
                // A torn or garbled last line is the entry being written when
                // the game stopped; anywhere else the journal is damaged.
                if (last) break;
                return Failure{"line " + std::to_string(lineNumber) + " is damaged"};
            }
            contents.entries.push_back(std::move(*entry));
        }
        // The breaks above skip this, so a dropped last line is not counted, and a first line cut
        // short leaves 0.
        contents.wholeBytes = next;
        at = next;
    }
    // Only an empty text gets here without a line; a torn first line has been counted and returns
    // contents without entries.
    if (lineNumber == 0) return Failure{"it is empty"};
    return contents;
}

}  // namespace trudgemere
