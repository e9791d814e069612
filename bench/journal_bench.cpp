// What the journal costs: one entry appended and synced on this machine's
// disk; the time from resuming a six-player game stopped at its last offer to
// its screen at that prompt, in-process and with the real program; and the
// journal's size for whole six-player games.
//
//   trudgemere_journal_bench [--folder DIR] [--entries N]
//
// The journal is written in a fresh folder under DIR (by default the current
// one, where the game keeps its journal). Exit status 1 when a goal is
// missed: the median append above 1 ms, or a resume above 50 ms.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "offers/offer_job.h"
#include "platform/journal_file.h"
#include "session/journaled_game.h"
#include "testing/headless.h"
#include "testing/random_keyboard.h"
#include "testing/test_platform.h"

namespace {

using namespace trudgemere;
using Steady = std::chrono::steady_clock;
namespace fs = std::filesystem;

double millisecondsSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

struct Spread {
    double median = 0, p99 = 0, worst = 0;
};

Spread spreadOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 99 / 100], times.back()};
}

struct Stopped {};

// The random keyboard, counting the times the game asks for keys: it notes
// the last time a line was begun at the offer prompt in the last year, and
// can stop the game (throwing Stopped) at a given one.
class CountingKeys : public Terminal {
  public:
    CountingKeys(Terminal& keys, const Game*& game) : keys_(keys), game_(game) {}
    void paint(Screen& screen) override { keys_.paint(screen); }
    Key readKey(Screen& screen) override {
        asked(screen);
        const Key key = keys_.readKey(screen);
        lineEnded_ = key.kind == Key::Kind::enter;
        return key;
    }
    Typing readTyping(Screen& screen, std::span<char> room) override {
        asked(screen);
        const Typing typing = keys_.readTyping(screen, room);
        lineEnded_ = typing.endedBy == Key::Kind::enter;
        return typing;
    }

    std::size_t calls = 0;
    std::size_t lastOffer = 0;
    std::optional<std::size_t> stopAt;

  private:
    void asked(const Screen& screen) {
        if (stopAt && calls == *stopAt) throw Stopped();
        if (lineEnded_ && game_ && game_->state.yearsLeft == 0 &&
            testing::trimmedRow(screen, screen.cursorRow()).find(offerPrompt.substr(0, 20)) !=
                std::string::npos) {
            lastOffer = calls;
        }
        ++calls;
    }
    Terminal& keys_;
    const Game*& game_;
    bool lineEnded_ = true;
};

// A seeded six-player game played to its end (or, with `stopAt`, stopped
// when the keyboard is asked for the stopAt-th time), its journal in memory.
struct Played {
    std::string journal;
    std::size_t lastOffer = 0;
    bool finished = false;
};

Played playSixPlayers(std::uint32_t seed, std::optional<std::size_t> stopAt = std::nullopt) {
    testing::RandomKeyboard answers(seed);
    answers.typeFirst(testing::sixPlayerSetUp());
    const Game* game = nullptr;
    CountingKeys keys(answers, game);
    keys.stopAt = stopAt;
    testing::TestMachine machine;
    testing::MemoryJournal sink;
    JournaledGame journaled(
        {keys, machine.clock, machine.random, machine.calendar, machine.files, machine.printer},
        sink, seed);
    game = &journaled.game();
    Played played;
    try {
        journaled.run();
        played.finished = journaled.game().state.playerCount == 6;
    } catch (const Stopped&) {
    } catch (const InputClosed&) {
    }
    played.journal = sink.text;
    played.lastOffer = keys.lastOffer;
    return played;
}

std::string fileSystemOf(const fs::path& folder) {
    struct statfs about {};
    if (::statfs(folder.c_str(), &about) != 0) return "unknown";
    switch (static_cast<unsigned long>(about.f_type)) {
        case 0xEF53:
            return "ext4";
        case 0x01021994:
            return "tmpfs";
        case 0x9123683E:
            return "btrfs";
        case 0x58465342:
            return "xfs";
        case 0x794C7630:
            return "overlayfs";
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "type 0x%lx", static_cast<unsigned long>(about.f_type));
    return hex;
}

// A live terminal that notes when the game first shows a screen and stops it
// when it first asks for a key: where a resumed game meets its player.
struct FirstPrompt : Terminal {
    void paint(Screen&) override {
        if (!shown) shown = Steady::now();
    }
    Key readKey(Screen& screen) override {
        paint(screen);
        throw Stopped();
    }
    std::optional<Steady::time_point> shown;
};

// What main does before the game's first screen, with the journal in
// `folder`: take it, read it, examine it, mend it, and replay it up to the
// prompt. Milliseconds to the screen; `examined` gets the part before the
// game is made.
double resumeInProcess(const fs::path& folder, double& examined) {
    const Steady::time_point start = Steady::now();
    std::string why;
    std::unique_ptr<JournalFile> journal = JournalFile::take(folder.string(), why);
    if (!journal) return -1;
    const Result<std::string> text = journal->read();
    if (!text) return -1;
    Result<std::optional<UnfinishedGame>> unfinished = examineJournal(*text);
    if (!unfinished || !*unfinished) return -1;
    if (!journal->keepFirst((*unfinished)->wholeBytes)) return -1;
    examined = millisecondsSince(start);
    FirstPrompt terminal;
    testing::TestMachine machine;
    JournaledGame game(
        {terminal, machine.clock, machine.random, machine.calendar, machine.files, machine.printer},
        *journal, **unfinished);
    try {
        game.run();
    } catch (const Stopped&) {
    }
    if (!terminal.shown) return -1;
    return std::chrono::duration<double, std::milli>(*terminal.shown - start).count();
}

// The real program run with --resume in `folder` on a terminal of its own
// (a pseudo-terminal of 80 x 25): milliseconds from its start to the last
// byte of its first screen, which is the interrupted prompt's.
double resumeOnATerminal(const fs::path& folder) {
#ifdef TRUDGEMERE_BINARY
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const Steady::time_point start = Steady::now();
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return -1;
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::setenv("TERM", "xterm-256color", 1);
        ::execl(TRUDGEMERE_BINARY, TRUDGEMERE_BINARY, "--resume", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The screen is one write once the replay is done; then the program waits
    // for a key, so the output falls quiet.
    std::optional<Steady::time_point> last;
    std::string output;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, last ? 300 : 5000) <= 0) break;
        char bytes[65536];
        const ssize_t got = ::read(master, bytes, sizeof bytes);
        if (got <= 0) break;
        output.append(bytes, static_cast<std::size_t>(got));
        last = Steady::now();
    }
    ::kill(child, SIGHUP);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    if (!last || output.find(std::string(offerPrompt.substr(0, 12))) == std::string::npos) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(*last - start).count();
#else
    (void)folder;
    return -1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    fs::path under = ".";
    std::size_t entries = 2000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--folder") == 0) under = argv[i + 1];
        if (std::strcmp(argv[i], "--entries") == 0)
            entries = std::strtoul(argv[i + 1], nullptr, 10);
    }
    std::string pattern = (under / "journal-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("journal bench: a folder for the journal");
        return 2;
    }
    const fs::path folder = fs::absolute(pattern);
    bool met = true;

    // The journal's size: whole six-player games.
    std::vector<double> sizes, lines;
    Played whole;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Played played = playSixPlayers(seed);
        if (!played.finished) continue;
        sizes.push_back(static_cast<double>(played.journal.size()));
        lines.push_back(
            static_cast<double>(std::count(played.journal.begin(), played.journal.end(), '\n')));
        if (seed == 1) whole = std::move(played);
    }
    if (whole.journal.empty()) {
        std::fputs("journal bench: seed 1 did not give a whole six-player game\n", stderr);
        return 2;
    }
    const Spread size = spreadOf(sizes), count = spreadOf(lines);
    std::printf(
        "journal of a whole six-player game (%zu games): median %.0f bytes (%.0f lines), "
        "largest %.0f bytes (%.0f lines)\n",
        sizes.size(), size.median, count.median, size.worst, count.worst);

    // One entry as the game waits for it: JournalFile::append, a write with a
    // sync asked of the journal's own thread, the lines of a real game in turn.
    // Then the sync itself that follows each entry on that thread: a write and
    // an fdatasync of one line, which the game does not wait for.
    {
        std::string why;
        std::unique_ptr<JournalFile> journal = JournalFile::take(folder.string(), why);
        if (!journal) {
            std::fprintf(stderr, "journal bench: %s\n", why.c_str());
            return 2;
        }
        std::vector<std::string> gameLines;
        std::istringstream in(whole.journal);
        for (std::string line; std::getline(in, line);) gameLines.push_back(line + "\n");
        std::vector<double> times;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::string& line = gameLines[i % gameLines.size()];
            const Steady::time_point start = Steady::now();
            if (!journal->append(line)) {
                std::fputs("journal bench: an append failed\n", stderr);
                return 2;
            }
            times.push_back(millisecondsSince(start));
        }
        (void)journal->remove();
        const Spread append = spreadOf(times);
        const bool fast = append.median <= 1.0 && append.worst <= 1.0;
        met = met && fast;
        std::printf(
            "one journal entry (append: the write, the disk sync asked of its thread) on %s, "
            "%zu entries: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms  [goal: median "
            "and worst at most 1 ms: %s]\n",
            fileSystemOf(folder).c_str(), entries, append.median, append.p99, append.worst,
            fast ? "met" : "MISSED");

        const fs::path synced = folder / "synced.txt";
        const int fd = ::open(synced.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        std::vector<double> syncs;
        for (std::size_t i = 0; fd >= 0 && i < entries; ++i) {
            const std::string& line = gameLines[i % gameLines.size()];
            const Steady::time_point start = Steady::now();
            if (::write(fd, line.data(), line.size()) < 0 || ::fdatasync(fd) != 0) break;
            syncs.push_back(millisecondsSince(start));
        }
        if (fd >= 0) ::close(fd);
        fs::remove(synced);
        const Spread sync = spreadOf(syncs);
        std::printf(
            "the disk sync after each entry, on the journal's thread (write + fdatasync), %zu "
            "entries: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
            syncs.size(), sync.median, sync.p99, sync.worst);
    }

    // Resuming the six-player game stopped at its last offer.
    const Played stopped = playSixPlayers(1, whole.lastOffer);
    std::ofstream(folder / "TRJOURNAL.TXT", std::ios::binary) << stopped.journal;
    const Result<std::optional<UnfinishedGame>> check = examineJournal(stopped.journal);
    if (!check || !*check || (*check)->summary.year != 31) {
        std::fputs("journal bench: the stopped game's journal does not resume in year 31\n",
                   stderr);
        return 2;
    }
    std::printf("journal at the last offer: %zu bytes, %zu entries; %s\n", stopped.journal.size(),
                (*check)->entries.size() + 1, describeGame((*check)->summary).c_str());
    std::vector<double> inProcess, examining;
    for (int run = 0; run < 50; ++run) {
        double examined = 0;
        const double total = resumeInProcess(folder, examined);
        if (total < 0) {
            std::fputs("journal bench: the resume did not reach its prompt\n", stderr);
            return 2;
        }
        inProcess.push_back(total);
        examining.push_back(examined);
    }
    const Spread resume = spreadOf(inProcess), examine = spreadOf(examining);
    const bool quick = resume.worst <= 50;
    met = met && quick;
    std::printf(
        "resume to the last offer's prompt, in-process (take, read, examine, mend, replay), 50 "
        "runs: median %.2f ms (of it reading and examining %.2f ms), worst %.2f ms  [goal: at "
        "most 50 ms: %s]\n",
        resume.median, examine.median, resume.worst, quick ? "met" : "MISSED");

    std::vector<double> program;
    for (int run = 0; run < 20; ++run) {
        const double ms = resumeOnATerminal(folder);
        if (ms < 0) break;
        program.push_back(ms);
    }
    if (program.empty()) {
        std::puts("trudgemere --resume on a terminal: not measured (no program, or no screen)");
    } else {
        const Spread real = spreadOf(program);
        const bool soon = real.median <= 50;
        met = met && soon;
        std::printf(
            "trudgemere --resume on a terminal, from its start to its first screen (the last "
            "offer's prompt), %zu runs: median %.2f ms, worst %.2f ms  [goal: at most 50 ms: "
            "%s]\n",
            program.size(), real.median, real.worst, soon ? "met" : "MISSED");
    }
    fs::remove_all(folder);
    return met ? 0 : 1;
}
