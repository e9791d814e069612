// The journal's file on a real disk. A process writing a real game's journal
// entry by entry is killed at a spread of moments (SIGKILL from outside, and
// the kernel's SIGXFSZ inside a write at chosen bytes): the journal always
// reads, as exactly the entries whose appends had returned and at most the
// one being written, and carried on from its last whole entry it reads whole.
// Also the lock that keeps a second game off a journal in use, setting a
// journal aside and removing it.
#include "platform/journal_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "session/journaled_game.h"
#include "testing/random_keyboard.h"
#include "testing/test_platform.h"

namespace trudgemere {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a game appends, in order: its header and seed as one piece, then one
// entry at a time. These are the first `entries` entries of a seeded
// two-player game's journal (set-up, offers, waits and all).
std::vector<std::string> gameAppends(std::size_t entries) {
    testing::RandomKeyboard answers(7, 3000);
    answers.typeFirst({"2", "Ann", "A1", "A2", "A3", "A4", "A5", "Bob"});
    testing::TestMachine machine;
    testing::MemoryJournal sink;
    JournaledGame game(
        {answers, machine.clock, machine.random, machine.calendar, machine.files, machine.printer},
        sink, 7);
    try {
        game.run();
    } catch (const InputClosed&) {
    }
    std::vector<std::string> appends;
    std::istringstream lines(sink.text);
    for (std::string line; std::getline(lines, line) && appends.size() <= entries + 2;) {
        appends.push_back(line + "\n");
    }
    appends[0] += appends[1] + appends[2];  // the header's two lines and the seed
    appends.erase(appends.begin() + 1, appends.begin() + 3);
    appends.resize(std::min(appends.size(), entries));
    return appends;
}

class JournalFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char folderTemplate[] = "/tmp/trudgemere-journal-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        root_ = folderTemplate;
    }
    void TearDown() override {
        if (!root_.empty()) fs::remove_all(root_);
    }
    fs::path folder(const std::string& name) {
        fs::create_directories(root_ / name);
        return root_ / name;
    }
    static std::unique_ptr<JournalFile> take(const fs::path& folder) {
        std::string why;
        std::unique_ptr<JournalFile> journal = JournalFile::take(folder.string(), why);
        EXPECT_TRUE(journal) << why;
        return journal;
    }
    fs::path root_;
};

// Appends `appends` to the journal of `folder` in a child process, which
// writes a byte to `acks` after each append returns. `limit` caps the size
// of the files the child writes: the kernel kills it (SIGXFSZ) in the write
// that reaches it. Returns the child's id.
pid_t appendInChild(const fs::path& folder, const std::vector<std::string>& appends, int acks,
                    std::optional<rlim_t> limit = std::nullopt) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::string why;
    std::unique_ptr<JournalFile> journal = JournalFile::take(folder.string(), why);
    if (!journal || journal->name() != "TRJOURNAL.TXT") ::_exit(2);
    if (limit) {
        const rlimit size{*limit, *limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
    }
    for (const std::string& line : appends) {
        if (!journal->append(line)) ::_exit(3);
        if (::write(acks, "x", 1) != 1) ::_exit(4);
    }
    ::_exit(0);
}

// Everything the child wrote to the pipe; blocks until the child has gone.
std::size_t drain(int acks) {
    std::size_t count = 0;
    char bytes[4096];
    for (ssize_t got; (got = ::read(acks, bytes, sizeof bytes)) > 0;) {
        count += static_cast<std::size_t>(got);
    }
    return count;
}

// The journal of `folder` after a child appending `appends` was killed with
// `acked` appends returned: it reads, as the first `acked` appends' entries
// or one more; examined, it is the game as far as it went; carried on from
// its last whole entry with the next appends (or begun again, when it holds
// no answer yet), it is the journal of an uninterrupted child byte for byte.
// Returns the entries it held.
std::size_t expectReadsAndCarriesOn(const fs::path& folder, const std::vector<std::string>& appends,
                                    std::size_t acked, const std::string& where) {
    SCOPED_TRACE(where);
    std::string why;
    std::unique_ptr<JournalFile> journal = JournalFile::take(folder.string(), why);
    // The dead child's lock went with it.
    EXPECT_TRUE(journal && journal->name() == "TRJOURNAL.TXT") << why;
    if (!journal) return 0;
    const Result<std::string> text = journal->read();
    EXPECT_TRUE(text) << text.reason();
    if (!text) return 0;
    std::size_t entries = 0, from = 0;
    if (!text->empty()) {
        const Result<JournalContents> read = readJournal(*text);
        EXPECT_TRUE(read) << read.reason() << " (" << text->size() << " bytes)";
        if (!read) return 0;
        entries = read->entries.size();
        EXPECT_TRUE(entries == acked || entries == acked + 1)
            << entries << " entries read after " << acked << " appends returned";
        std::string whole;
        for (std::size_t i = 0; i < entries && i < appends.size(); ++i) whole += appends[i];
        if (entries > 0) {
            EXPECT_EQ(text->substr(0, read->wholeBytes), whole);
        }
        const Result<std::optional<UnfinishedGame>> examined = examineJournal(*text);
        EXPECT_TRUE(examined) << examined.reason();
        if (examined && *examined) {
            EXPECT_EQ((*examined)->entries.size() + 1, entries);
            EXPECT_TRUE(journal->keepFirst((*examined)->wholeBytes));
            from = entries;
        } else {
            EXPECT_TRUE(journal->restart());  // no answer yet: a new game begins
        }
    }
    const std::size_t carriedTo = std::min(appends.size(), from + 3);
    for (std::size_t i = from; i < carriedTo; ++i) EXPECT_TRUE(journal->append(appends[i]));
    std::string all;
    for (std::size_t i = 0; i < carriedTo; ++i) all += appends[i];
    const Result<std::string> carried = journal->read();
    EXPECT_TRUE(carried && *carried == all) << "the journal carried on is not whole";
    return entries;
}

TEST_F(JournalFileTest, AKillAtAnyMomentOfTheWritingLeavesAJournalThatReadsAndCarriesOn) {
    const std::vector<std::string> appends = gameAppends(120);
    ASSERT_EQ(appends.size(), 120u);

    // SIGKILL from outside: once the child has made k appends, after a
    // spread of delays, so that kills land in the write, in the sync and
    // between them.
    int runs = 0, tornAt = 0;
    for (std::size_t k = 0; k < appends.size(); k += 10) {
        for (const int micros : {0, 60, 150}) {
            const fs::path place = folder("kill" + std::to_string(runs++));
            int acks[2];
            ASSERT_EQ(::pipe(acks), 0);
            const pid_t child = appendInChild(place, appends, acks[1]);
            ASSERT_GT(child, 0);
            ::close(acks[1]);
            char byte;
            for (std::size_t seen = 0; seen < k && ::read(acks[0], &byte, 1) == 1;) ++seen;
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
            while (std::chrono::steady_clock::now() < until) {
            }
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const std::size_t acked = k + drain(acks[0]);
            ::close(acks[0]);
            if (!WIFSIGNALED(status)) continue;  // it had finished: nothing to see
            const std::size_t held =
                expectReadsAndCarriesOn(place, appends, acked,
                                        "killed after " + std::to_string(k) + " appends and " +
                                            std::to_string(micros) + " us");
            if (held > acked) ++tornAt;
            if (HasFailure()) return;
        }
    }

    // SIGXFSZ inside the write that reaches a size limit: every byte of the
    // header and the first entries, then a spread; the file holds exactly the
    // bytes up to the limit, the last entry torn at any point.
    std::size_t total = 0;
    for (const std::string& line : appends) total += line.size();
    std::vector<rlim_t> limits;
    for (rlim_t limit = 0; limit < 100; ++limit) limits.push_back(limit);
    for (rlim_t limit = 100; limit < total; limit += 37) limits.push_back(limit);
    int kills = 0;
    for (const rlim_t limit : limits) {
        const fs::path place = folder("limit" + std::to_string(limit));
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        const pid_t child = appendInChild(place, appends, acks[1], limit);
        ASSERT_GT(child, 0);
        ::close(acks[1]);
        int status = 0;
        const std::size_t acked = drain(acks[0]);
        ::close(acks[0]);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << limit;
        ++kills;
        EXPECT_EQ(fs::file_size(place / "TRJOURNAL.TXT"), limit);
        const std::size_t held = expectReadsAndCarriesOn(
            place, appends, acked, "killed at " + std::to_string(limit) + " bytes");
        EXPECT_EQ(held, acked) << "an entry the kernel cut short was read as whole";
        if (HasFailure()) return;
    }
    std::printf(
        "[ figures  ] %d kills from outside (%d with the entry being appended in the file), "
        "%d inside a write at limits 0..%zu bytes\n",
        runs, tornAt, kills, static_cast<std::size_t>(limits.back()));
}

TEST_F(JournalFileTest, AJournalInUseIsNotTakenByASecondGame) {
    const fs::path place = folder("two");
    std::unique_ptr<JournalFile> first = take(place);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "TRJOURNAL.TXT");
    ASSERT_TRUE(first->append("one\n"));

    // Held by another process, as a second game in the folder would find it.
    const pid_t child = ::fork();
    if (child == 0) {
        std::string why;
        std::unique_ptr<JournalFile> second = JournalFile::take(place.string(), why);
        const bool right = second && second->name() == "TRJOURNAL2.TXT" && second->append("two\n");
        ::_exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second game's journal";
    EXPECT_EQ(readFile(place / "TRJOURNAL.TXT"), "one\n");
    EXPECT_EQ(readFile(place / "TRJOURNAL2.TXT"), "two\n");

    // In this process too; and every name held leaves none.
    std::vector<std::unique_ptr<JournalFile>> held;
    for (int slot = 2; slot <= 9; ++slot) {
        held.push_back(take(place));
        ASSERT_TRUE(held.back());
        EXPECT_EQ(held.back()->name(), "TRJOURNAL" + std::to_string(slot) + ".TXT");
    }
    std::string why;
    EXPECT_FALSE(JournalFile::take(place.string(), why));
    EXPECT_EQ(why, "every journal name is held by another game in this folder");

    // A journal let go is the first one free again, as it was left.
    first.reset();
    std::unique_ptr<JournalFile> again = take(place);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name(), "TRJOURNAL.TXT");
    EXPECT_EQ(*again->read(), "one\n");

    EXPECT_FALSE(JournalFile::take((place / "missing").string(), why));
    EXPECT_EQ(why, "TRJOURNAL.TXT: No such file or directory");
}

TEST_F(JournalFileTest, ASetAsideJournalKeepsItsBytesUnderADatedNameOfItsOwn) {
    const fs::path place = folder("aside");
    std::unique_ptr<JournalFile> journal = take(place);
    std::unique_ptr<JournalFile> second = take(place);
    ASSERT_TRUE(journal && second);
    const std::string bytes = "trudgemere journal\n\x01\x02 kept as it is\r\n";
    ASSERT_TRUE(journal->append(bytes));
    ASSERT_TRUE(second->append("second\n"));

    // Last written at 17:02 on Christmas Day, local time.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 25;
    local.tm_hour = 17;
    local.tm_min = 2;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    const timespec written[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (place / "TRJOURNAL.TXT").c_str(), written, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, (place / "TRJOURNAL2.TXT").c_str(), written, 0), 0);
    // A journal already set aside that minute is never replaced.
    const std::string earlier = "an earlier journal\n";
    std::ofstream(place / "TRJOURNAL-2026-12-25-1702.TXT") << earlier;

    const Result<std::string> aside = journal->setAside();
    ASSERT_TRUE(aside) << aside.reason();
    EXPECT_EQ(*aside, "TRJOURNAL-2026-12-25-1702-2.TXT");
    EXPECT_EQ(readFile(place / *aside), bytes);
    EXPECT_EQ(readFile(place / "TRJOURNAL-2026-12-25-1702.TXT"), earlier);
    const Result<std::string> secondAside = second->setAside();
    ASSERT_TRUE(secondAside) << secondAside.reason();
    EXPECT_EQ(*secondAside, "TRJOURNAL2-2026-12-25-1702.TXT");
    EXPECT_EQ(readFile(place / *secondAside), "second\n");

    // The journal's own name is there again, empty, still held by this game,
    // and what is appended now goes there.
    EXPECT_EQ(journal->name(), "TRJOURNAL.TXT");
    EXPECT_EQ(*journal->read(), "");
    std::string why;
    std::unique_ptr<JournalFile> third = JournalFile::take(place.string(), why);
    ASSERT_TRUE(third) << why;
    EXPECT_EQ(third->name(), "TRJOURNAL3.TXT");
    ASSERT_TRUE(journal->append("new game\n"));
    EXPECT_EQ(readFile(place / "TRJOURNAL.TXT"), "new game\n");
    EXPECT_EQ(readFile(place / *aside), bytes);

    // Removed at the game's end: gone, and free for the next game.
    ASSERT_TRUE(journal->remove());
    EXPECT_FALSE(fs::exists(place / "TRJOURNAL.TXT"));
    std::unique_ptr<JournalFile> next = take(place);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name(), "TRJOURNAL.TXT");
    EXPECT_EQ(*next->read(), "");
}

}  // namespace
}  // namespace trudgemere

namespace trudgemere {
namespace {

// A sync that fails is told by the next append, which then refuses, so the
// game stops writing a journal that no longer reaches the disk; after the
// journal is removed nothing more is written.
TEST(DiskSyncTest, AFailedSyncIsToldAndTheJournalRefusesMore) {
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const int copy = ::dup(fd);
    ::close(copy);  // a descriptor no sync can reach
    {
        DiskSync sync(copy);
        sync.request();
        for (int wait = 0; wait < 500 && sync.failure().empty(); ++wait) ::usleep(2000);
        EXPECT_EQ(sync.failure(), std::strerror(EBADF));
    }
    ::close(fd);

    char folderTemplate[] = "/tmp/trudgemere-sync-XXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
    std::string why;
    std::unique_ptr<JournalFile> journal = JournalFile::take(folderTemplate, why);
    ASSERT_TRUE(journal) << why;
    EXPECT_TRUE(journal->append("seed 1 #00000000\n"));
    EXPECT_TRUE(journal->remove());
    EXPECT_FALSE(journal->append("seed 1 #00000000\n"));
    std::filesystem::remove_all(folderTemplate);
}

}  // namespace
}  // namespace trudgemere
