// The journal's reader and its replay on any bytes. examineJournal reads the
// text and replays it headless through the game; what it accepts is carried
// on as the program would, on a machine with no keys left, and the journal so
// carried on must read whole and examine again. Every entry read must be
// written back as a line that reads as itself.
//
// The first byte says how the rest is taken: odd, as lines whose checksums
// are put right under this version's header (so that the fuzzer reaches the
// entries and the replay instead of stopping at the checksums); even, as the
// journal's text as it is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "portable/journal_format.h"
#include "session/journaled_game.h"
#include "testing/test_platform.h"

using namespace trudgemere;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Each line given its checksum, under the header of this version.
std::string summed(std::string_view lines) {
    std::string text = journalHeader(programVersion());
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view payload = lines.substr(0, end);
        char sum[16];
        std::snprintf(sum, sizeof sum, " #%08x\n", crc32(payload));
        text.append(payload).append(sum);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
    return text;
}

// Written back, an entry's line reads as one entry whose line is the same.
void checkWrittenBack(const JournalEntry& entry) {
    const std::string line = journalLine(entry);
    const Result<JournalContents> again = readJournal(journalHeader("1") + line);
    check(again && again->entries.size() == 1 && journalLine(again->entries[0]) == line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = (data[0] & 1) ? summed(rest) : std::string(rest);

    const Result<JournalContents> contents = readJournal(text);
    if (contents) {
        check(contents->wholeBytes <= text.size());
        for (const JournalEntry& entry : contents->entries) checkWrittenBack(entry);
    }
    const Result<std::optional<UnfinishedGame>> examined = examineJournal(text);
    if (!examined || !*examined) return 0;
    check(contents.ok());
    const UnfinishedGame& unfinished = **examined;
    check(unfinished.entries.size() + 1 == contents->entries.size());
    const GameSummary& summary = unfinished.summary;
    check(summary.players >= 0 && summary.players <= 6);
    check(summary.year >= 1 && summary.year <= 31);
    check(summary.names.size() <= static_cast<std::size_t>(summary.players));
    (void)describeGame(summary);

    // Carried on as the program does: from its last whole entry, live on a
    // machine whose keyboard has nothing more to give.
    testing::TestMachine machine;
    testing::MemoryJournal sink;
    sink.text = text.substr(0, unfinished.wholeBytes);
    JournaledGame game(machine.platform(), sink, unfinished);
    bool ended = true;
    try {
        game.run();
    } catch (const InputClosed&) {
        ended = false;
    } catch (const JournalMismatch&) {
        return 0;  // refused as the program refuses it: kept aside
    }
    check(!game.journal().replaying());
    // What it wrote live follows on from the journal: the whole reads, and
    // examined again it is the same game, so far on.
    const Result<JournalContents> carried = readJournal(sink.text);
    check(carried && carried->wholeBytes == sink.text.size());
    check(carried->entries.size() >= contents->entries.size());
    if (ended) return 0;
    const Result<std::optional<UnfinishedGame>> again = examineJournal(sink.text);
    check(again && *again && (*again)->seed == unfinished.seed);
    check((*again)->summary.players == summary.players);
    return 0;
}
