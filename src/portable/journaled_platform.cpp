/*
 * Answers the game from the journal while it lasts and from the machine afterwards. The seam
 * methods that ask for something share one path: take hands over the next entry if its kind fits;
 * when it returns null the replay is over, so the method asks the machine, writes the answer as an
 * entry and only then returns it. All seams share one position in the replay, so the order of
 * requests across them must match the recording. A save differs in having two entries, one before
 * the disk is touched and one after.
 */
#include "portable/journaled_platform.h"

#include <cstring>

namespace trudgemere {

namespace {

std::string_view kindName(JournalEntry::Kind kind) {
    switch (kind) {
        case JournalEntry::Kind::seed:
            return "the random seed";
        case JournalEntry::Kind::key:
        case JournalEntry::Kind::typing:
            return "a key";
        case JournalEntry::Kind::clock:
        case JournalEntry::Kind::wake:
            return "the time";
        case JournalEntry::Kind::year:
            return "the year";
        case JournalEntry::Kind::read:
            return "a record file";
        case JournalEntry::Kind::saving:
        case JournalEntry::Kind::saved:
            return "a save";
        case JournalEntry::Kind::printed:
            return "a print";
    }
    return "something";
}

// A record file's bytes as the game writes them, from its lines as read:
// each line ended by CR LF.
std::string bytesOf(const RecordText& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes += text.line(i);
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

JournaledPlatform::JournaledPlatform(std::optional<Platform> live, Random& random,
                                     JournalSink* sink, std::vector<JournalEntry> replay)
    : live_(std::move(live)), random_(random), sink_(sink), replay_(std::move(replay)) {}

const JournalEntry* JournaledPlatform::take(JournalEntry::Kind kind) {
    // A null return also tells the caller that live_ is set, since without a machine this throws;
    // live() relies on that.
    if (next_ >= replay_.size()) {
        if (!live_) throw JournalEnded();
        return nullptr;
    }
    const JournalEntry& entry = replay_[next_];
    if (entry.kind != kind) {
        throw JournalMismatch("the game asked for " + std::string(kindName(kind)) +
                              " where the journal holds " + std::string(kindName(entry.kind)) +
                              " (entry " + std::to_string(next_ + 1) + ")");
    }
    ++next_;
    if (kind == JournalEntry::Kind::key || kind == JournalEntry::Kind::typing) answered_ = true;
    const bool time = kind == JournalEntry::Kind::clock || kind == JournalEntry::Kind::wake;
    // Each replayed entry sets or clears this, so after the replay it holds a value only if the
    // last entry was a time.
    replayedWaitTime_ = time ? std::optional<double>(entry.time) : std::nullopt;
    return &entry;
}

// Call this only once take has returned null or live_ has been checked. It drops the replayed time
// because, after the game has gone on to the machine, a later sleep must use the live clock's own
// times.
const Platform& JournaledPlatform::live() {
    replayedWaitTime_.reset();
    return *live_;
}

void JournaledPlatform::write(const JournalEntry& entry) {
    if (!sink_) return;
    // After one failed append stopWriting clears the sink, so no later entry is written behind a
    // gap.
    const Outcome written = sink_->append(journalLine(entry));
    if (!written) stopWriting(written.reason());
}

void JournaledPlatform::JournaledTerminal::paint(Screen& screen) {
    if (owner_.replaying() || !owner_.live_) return;
    owner_.live_->terminal.paint(screen);
}

Key JournaledPlatform::JournaledTerminal::readKey(Screen& screen) {
    if (const JournalEntry* entry = owner_.take(JournalEntry::Kind::key)) return entry->key;
    const Key key = owner_.live().terminal.readKey(screen);
    owner_.answered_ = true;
    owner_.write(JournalEntry::keyOf(key));
    return key;
}

Typing JournaledPlatform::JournaledTerminal::readTyping(Screen& screen, std::span<char> room) {
    if (const JournalEntry* entry = owner_.take(JournalEntry::Kind::typing)) {
        // The text comes from the journal and the room from the game, so the length is checked
        // before the copy; a text that just fills the room is accepted. No null is added: the
        // returned count marks the end.
        if (entry->text.size() > room.size()) {
            throw JournalMismatch("a piece of typing in the journal is longer than its line");
        }
        std::memcpy(room.data(), entry->text.data(), entry->text.size());
        return {entry->text.size(), entry->endedBy};
    }
    const Typing typing = owner_.live().terminal.readTyping(screen, room);
    owner_.answered_ = true;
    owner_.write(
        JournalEntry::typingOf(std::string_view(room.data(), typing.characters), typing.endedBy));
    return typing;
}

double JournaledPlatform::JournaledClock::secondsSinceMidnight() {
    if (const JournalEntry* entry = owner_.take(JournalEntry::Kind::clock)) return entry->time;
    const double now = owner_.live().clock.secondsSinceMidnight();
    owner_.write(JournalEntry::timeOf(JournalEntry::Kind::clock, now));
    return now;
}

double JournaledPlatform::JournaledClock::sleepUntil(double end) {
    if (const JournalEntry* entry = owner_.take(JournalEntry::Kind::wake)) return entry->time;
    // A wait the game was in when it stopped: its time of day is the old
    // one's, so the rest of it is slept on the live clock and the wait ends
    // as it would have, on time.
    if (const std::optional<double> began = owner_.replayedWaitTime_) {
        // With a wait from 50000 to 50003 and a live clock at 1000, this sleeps until 1003 and
        // journals a wake at 50003, so the game sees one unbroken run of time. began is a copy, as
        // live() clears the original.
        Clock& clock = owner_.live().clock;
        if (end > *began) clock.sleepUntil(clock.secondsSinceMidnight() + (end - *began));
        const double woke = end > *began ? end : *began;
        owner_.write(JournalEntry::timeOf(JournalEntry::Kind::wake, woke));
        return woke;
    }
    const double woke = owner_.live().clock.sleepUntil(end);
    owner_.write(JournalEntry::timeOf(JournalEntry::Kind::wake, woke));
    return woke;
}

int JournaledPlatform::JournaledCalendar::year() {
    if (const JournalEntry* entry = owner_.take(JournalEntry::Kind::year)) {
        return static_cast<int>(entry->number);
    }
    const int year = owner_.live().calendar.year();
    owner_.write(JournalEntry::yearOf(year));
    return year;
}

Result<std::optional<RecordText>> JournaledPlatform::JournaledFiles::readLines(
    const std::string& name, std::size_t maxLines, std::size_t maxLineLength) {
    if (const JournalEntry* entry = owner_.take(JournalEntry::Kind::read)) {
        // The limits are part of the question, since other limits could have given another answer;
        // number holds the line count limit and size the line length limit.
        if (entry->name != name || entry->number != maxLines || entry->size != maxLineLength) {
            throw JournalMismatch("the journal read " + entry->name + " where the game reads " +
                                  name);
        }
        return entry->readResult();
    }
    Result<std::optional<RecordText>> read =
        owner_.live().files.readLines(name, maxLines, maxLineLength);
    owner_.write(JournalEntry::readOf(name, maxLines, maxLineLength, read));
    return read;
}

bool JournaledPlatform::JournaledFiles::alreadySaved(const JournalEntry& saving) {
    // Reads the machine's file directly, so the check adds no entry to the journal. Each line
    // counts two end bytes, so a file of the right size stays below both limits: "New\r\n" has 5
    // bytes, which makes them 6, against one line of 3 characters.
    const Result<std::optional<RecordText>> there =
        owner_.live_->files.readLines(saving.name, saving.size + 1, saving.size + 1);
    if (!there || !*there) return false;
    const std::string bytes = bytesOf(**there);
    return bytes.size() == saving.size && crc32(bytes) == saving.number;
}

Outcome JournaledPlatform::JournaledFiles::replace(const std::string& name,
                                                   const std::string& bytes) {
    if (const JournalEntry* saving = owner_.take(JournalEntry::Kind::saving)) {
        if (saving->name != name) {
            throw JournalMismatch("the journal saved " + saving->name + " where the game saves " +
                                  name);
        }
        if (owner_.replaying()) {
            // Entries are left, so take cannot return null here: it gives the entry that closes
            // this save, or throws if the next is of another kind.
            const JournalEntry* saved = owner_.take(JournalEntry::Kind::saved);
            if (saved->name != name) throw JournalMismatch("the journal's saves are out of order");
            return saved->outcome();
        }
        // The game stopped during this save. It reached the disk when the
        // file holds its bytes; then it is not made again.
        if (!owner_.live_) throw JournalEnded();
        if (alreadySaved(*saving)) {
            const Outcome done;
            owner_.write(JournalEntry::outcomeOf(JournalEntry::Kind::saved, name, done));
            return done;
        }
    } else {
        // Written before the disk is touched: a game stopped in between leaves the size and
        // checksum by which alreadySaved judges the file.
        owner_.write(JournalEntry::savingOf(name, bytes));
    }
    // Reached by a new save and by an interrupted one not yet on the disk; the latter already has
    // its opening entry and gets only the closing one.
    const Outcome saved = owner_.live().files.replace(name, bytes);
    owner_.write(JournalEntry::outcomeOf(JournalEntry::Kind::saved, name, saved));
    return saved;
}

Outcome JournaledPlatform::JournaledPrinter::print(const std::string& bytes) {
    if (const JournalEntry* entry = owner_.take(JournalEntry::Kind::printed)) {
        return entry->outcome();
    }
    // A print has a single entry, written with the outcome once the printer has answered.
    const Outcome printed = owner_.live().printer.print(bytes);
    owner_.write(JournalEntry::outcomeOf(JournalEntry::Kind::printed, "", printed));
    return printed;
}

}  // namespace trudgemere
