/*
 * Stands in for the machine a game runs on, with keys, time, random numbers, files and printing
 * all held in memory. Input is queued beforehand and used up in order as the game asks, while
 * output and waits are recorded for a test to read afterwards. Failures happen on request: an
 * exhausted key script throws, and files and the printer return a Failure when told to.
 */
#include "testing/test_platform.h"

#include "portable/record_lines.h"

namespace trudgemere::testing {

ScreenSnapshot snapshotOf(const Screen& screen) {
    ScreenSnapshot snapshot;
    for (int row = 1; row <= Screen::rows; ++row) {
        snapshot.rows.push_back(screen.rowText(row));
        snapshot.colours.push_back(screen.rowColours(row));
    }
    snapshot.cursorRow = screen.cursorRow();
    snapshot.cursorColumn = screen.cursorColumn();
    return snapshot;
}

void ScriptedKeyboard::type(std::string_view line) {
    for (char c : line) pressCharacter(static_cast<unsigned char>(c));
    press({Key::Kind::enter, 0});
}

void ScriptedKeyboard::typeLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) type(line);
}

void ScriptedKeyboard::press(Key key) {
    keys_.push_back(key);
}

void ScriptedKeyboard::paint(Screen&) {
    ++paints_;
}

Key ScriptedKeyboard::readKey(Screen& screen) {
    paint(screen);
    // Before the key is taken, so a line gives one snapshot, of the screen that asked for it: "a",
    // "b", Enter adds one. A script that runs out at the start of a line still leaves a snapshot
    // of that last screen.
    if (keepSnapshots && atLineStart_) snapshots_.push_back(snapshotOf(screen));
    if (keys_.empty()) throw InputClosed();
    const Key key = keys_.front();
    keys_.pop_front();
    atLineStart_ = key.kind == Key::Kind::enter;
    return key;
}

double VirtualClock::secondsSinceMidnight() {
    sleptSinceRead_ = false;
    return now;
}

double VirtualClock::sleepUntil(double end) {
    const auto sleepFor = [this](double seconds) {
        // A clock read followed by two sleeps of 0.25 gives one entry of 0.5 and two sleepCalls.
        // The empty test also keeps back() valid if a test clears `sleeps` in mid-wait.
        if (sleeps.empty() || !sleptSinceRead_) {
            sleeps.push_back(seconds);
        } else {
            sleeps.back() += seconds;
        }
        sleptSinceRead_ = true;
        ++sleepCalls;
        totalSlept += seconds;
        now += seconds;
        // Looks at the front jump alone, so jumps happen in the order they were scheduled, at most
        // one per sleep. totalSlept keeps the seconds slept, whatever the jump.
        if (!jumps_.empty() && now >= jumps_.front().at) {
            now = jumps_.front().to;
            jumps_.pop_front();
        }
    };
    // The looks read `now` directly: secondsSinceMidnight would clear sleptSinceRead_ and split
    // one wait into many entries.
    return sleepInLooks(end, sleepFor, [this] { return now; });
}

float SeededRandom::next() {
    // next_ starts at the block size, so the first draw already fills a block.
    if (next_ < block_.size()) return block_[next_++];
    return firstOfNextBlock();
}

// Out of line, and the draw's last step: a draw within the block then saves
// and restores no register. With AVX2 the conversion takes eight words a step.
[[gnu::noinline]] TRUDGEMERE_ALSO_FOR_AVX2 float SeededRandom::firstOfNextBlock() {
    const auto& words = generator_.nextBlock();
    for (std::size_t i = 0; i < block_.size(); ++i) {
        // 24 random bits make every float step of [0, 1) equally likely and
        // never 1. They fit an int exactly, whose conversion vectorises.
        const auto bits = static_cast<std::int32_t>(words[i] >> 8);
        // Divides by 2 to the 24th: the word 0x80000000 becomes 8388608 and then 0.5.
        block_[i] = static_cast<float>(bits) * (1.0f / 16777216.0f);
    }
    // Value 0 is returned right here, so the next draw starts at 1.
    next_ = 1;
    return block_[0];
}

float ScriptedRandom::next() {
    ++draws_;
    // Values added after the script ran out are used before the seeded stream goes on.
    if (next_ < values_.size()) return values_[next_++];
    return fallback_.next();
}

Result<std::optional<RecordText>> MemoryRecordFiles::readLines(const std::string& name,
                                                               std::size_t maxLines,
                                                               std::size_t maxLineLength) {
    const auto found = files.find(name);
    // A missing file is a success without a value, not a Failure.
    if (found == files.end()) return std::nullopt;
    // Split as the record folder splits a file on disk.
    RecordLines lines(maxLines, maxLineLength);
    lines.add(found->second.data(), found->second.size());
    return lines.finish();
}

Outcome MemoryRecordFiles::replace(const std::string& name, const std::string& bytes) {
    // A failed write leaves the old contents and the `writes` log as they were.
    if (failingWrites.count(name) != 0) return Failure{"the disk is full"};
    files[name] = bytes;
    writes.push_back(name);
    return {};
}

Outcome MemoryPrinter::print(const std::string& bytes) {
    // Nothing is added to `printed` when the print fails.
    if (!failure.empty()) return Failure{failure};
    printed += bytes;
    return {};
}

void seatPlayers(Game& game, int players) {
    game.state.playerCount = static_cast<float>(players);
    for (int p = 1; p <= players; ++p) {
        game.player(p).name = "Player" + std::to_string(p);
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            game.person(p, n).name = "P" + std::to_string(p) + "n" + std::to_string(n);
            game.person(p, n).promotionMark = 30;
        }
    }
}

std::string trimmedRow(const Screen& screen, int row) {
    std::string text = screen.rowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace trudgemere::testing
