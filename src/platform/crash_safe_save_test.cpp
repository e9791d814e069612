// The record files survive the end of a game being cut short at any moment:
// a game is played in a child process against a real folder on disk and the
// child is killed (SIGKILL) at many points of its saves. Afterwards each of
// TR.TXT, TR2.TXT and TR3.TXT must be either the old file or the new one,
// whole, and readable. Also a folder that cannot be written and a full disk:
// the old files stay, the game says so and still reaches its closing screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/run_game.h"
#include "platform/record_folder.h"
#include "testing/test_platform.h"

namespace trudgemere {
namespace {

namespace fs = std::filesystem;
using testing::TestMachine;

const std::vector<std::string> recordNames = {"TR.TXT", "TR2.TXT", "TR3.TXT"};
constexpr std::size_t recordLines[] = {40, 40, 102};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

fs::path makeFolder(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

using Files = std::map<std::string, std::string>;

Files recordFilesIn(const fs::path& folder) {
    Files files;
    for (const std::string& name : recordNames) {
        if (fs::exists(folder / name)) files[name] = readFile(folder / name);
    }
    return files;
}

void putRecordFiles(const fs::path& folder, const Files& files) {
    for (const auto& [name, bytes] : files) writeFile(folder / name, bytes);
}

// Two players whose people take jobs in turn, so that every table changes.
std::vector<std::string> hiringScript() {
    std::vector<std::string> lines{"2"};
    for (int p = 1; p <= 2; ++p) {
        lines.push_back("Player " + std::to_string(p));
        for (int n = 1; n <= 5; ++n)
            lines.push_back("P" + std::to_string(p) + "n" + std::to_string(n));
    }
    for (int i = 0; i < 62; ++i) lines.push_back(std::to_string(i % 6));
    for (int i = 0; i < 10; ++i) lines.push_back("");
    return lines;
}

// A whole seeded game on the test machine, its record files being `files`.
// True when it reached its end; `transcript` gets what it printed.
bool playGame(RecordFiles& files, std::uint32_t seed,
              const std::function<void(Game&, std::string_view)>& afterPhase = {},
              std::string* transcript = nullptr) {
    TestMachine machine;
    machine.random = testing::ScriptedRandom({}, seed);
    machine.keyboard.typeLines(hiringScript());
    Game game{Platform{machine.keyboard, machine.clock, machine.random, machine.calendar, files,
                       machine.printer}};
    if (afterPhase) game.afterPhase = [&](std::string_view phase) { afterPhase(game, phase); };
    bool finished = true;
    try {
        runGame(game);
    } catch (const InputClosed&) {
        finished = false;
    }
    if (transcript != nullptr) *transcript = game.screen.transcript();
    return finished;
}

// Where the saving child kills itself: inside the n-th replace of the end
// sequence (1 TR.TXT, 2 TR2.TXT, 3 TR3.TXT).
enum class Stage {
    beforeReplace,     // nothing of this file written yet
    partialTemporary,  // a temporary file beside it holds the first `bytes` bytes
    afterReplace,      // this file saved, the process dies before the next step
};

struct KillPoint {
    int replace;
    Stage stage;
    std::size_t bytes = 0;
};

// The real record folder, with a kill planted in one of its saves.
class KillingFolder : public RecordFolder {
  public:
    KillingFolder(const fs::path& folder, KillPoint point)
        : RecordFolder(folder.string()), folder_(folder), point_(point) {}

    Outcome replace(const std::string& name, const std::string& bytes) override {
        if (++replaces_ != point_.replace) return RecordFolder::replace(name, bytes);
        switch (point_.stage) {
            case Stage::beforeReplace:
                break;
            case Stage::partialTemporary: {
                // What a save cut off inside its write leaves: a temporary file
                // beside the old one, holding only the start of the new bytes.
                const fs::path temporary =
                    folder_ / ("." + name + ".new-" + std::to_string(::getpid()) + "-0-0-0");
                const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                if (fd >= 0) {
                    const std::size_t count = std::min(point_.bytes, bytes.size());
                    [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), count);
                    ::close(fd);
                }
                break;
            }
            case Stage::afterReplace:
                (void)RecordFolder::replace(name, bytes);  // killed at once, saved or not
                break;
        }
        ::raise(SIGKILL);
        return Failure{"killed"};
    }

  private:
    fs::path folder_;
    KillPoint point_;
    int replaces_ = 0;
};

// Runs `play` in a child process, which ends with status 0 when the game
// finished. Returns the wait status.
int inChild(const std::function<bool()>& play,
            const std::function<void(pid_t)>& whileRunning = {}) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(play() ? 0 : 3);
    if (whileRunning) whileRunning(child);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class CrashSafeSave : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch = makeFolder("crash-safe");
        ASSERT_FALSE(scratch.empty());
        // The old files: those of an earlier game. The new ones: what this
        // game saves over them when nothing goes wrong. Both are fixed, as the
        // games are seeded and the clock and calendar are the test machine's.
        const fs::path first = scratch / "first";
        fs::create_directory(first);
        RecordFolder firstFolder(first.string());
        ASSERT_TRUE(playGame(firstFolder, 100));
        oldFiles = recordFilesIn(first);
        ASSERT_EQ(oldFiles.size(), 3u);
        const fs::path second = scratch / "second";
        fs::create_directory(second);
        putRecordFiles(second, oldFiles);
        RecordFolder secondFolder(second.string());
        ASSERT_TRUE(playGame(secondFolder, 200));
        newFiles = recordFilesIn(second);
        for (const std::string& name : recordNames)
            ASSERT_NE(oldFiles[name], newFiles[name]) << name;
    }
    void TearDown() override {
        if (!scratch.empty()) fs::remove_all(scratch);
    }

    // A folder holding the old files, for one kill.
    fs::path freshFolder() {
        const fs::path folder = scratch / ("run" + std::to_string(runs++));
        fs::create_directory(folder);
        putRecordFiles(folder, oldFiles);
        return folder;
    }

    // The file reads back as its whole table, and nothing but it.
    static bool readsWhole(const fs::path& folder, std::size_t file) {
        RecordFolder records(folder.string());
        const auto read = records.readLines(recordNames[file], 200, 255);
        return read && *read && (*read)->size() == recordLines[file];
    }

    // Counts the files of `folder` that are neither the old nor the new one,
    // or that do not read back as their whole table. Returns a description
    // of each such file, empty when all three are sound.
    std::vector<std::string> tornFiles(const fs::path& folder) {
        std::vector<std::string> torn;
        for (std::size_t i = 0; i < recordNames.size(); ++i) {
            const std::string& name = recordNames[i];
            const std::string bytes = readFile(folder / name);
            if ((bytes != oldFiles[name] && bytes != newFiles[name]) || !readsWhole(folder, i)) {
                torn.push_back(folder.filename().string() + "/" + name + " (" +
                               std::to_string(bytes.size()) + " bytes)");
            }
            if (bytes == newFiles[name]) ++filesFoundNew;
        }
        return torn;
    }

    fs::path scratch;
    Files oldFiles, newFiles;
    int runs = 0;
    int filesFoundNew = 0;
};

TEST_F(CrashSafeSave, AKillAtAnyStepOfTheSavesLeavesEachFileOldOrNewAndWhole) {
    std::vector<KillPoint> points;
    for (int replace = 1; replace <= 3; ++replace) {
        const std::size_t size = newFiles[recordNames[replace - 1]].size();
        points.push_back({replace, Stage::beforeReplace});
        for (std::size_t bytes : {std::size_t{0}, std::size_t{1}, size / 2, size - 1, size}) {
            points.push_back({replace, Stage::partialTemporary, bytes});
        }
        points.push_back({replace, Stage::afterReplace});
    }
    int torn = 0;
    for (const KillPoint& point : points) {
        const fs::path folder = freshFolder();
        const int status = inChild([&] {
            KillingFolder files(folder, point);
            return playGame(files, 200);
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child was not killed";
        for (const std::string& file : tornFiles(folder)) {
            ADD_FAILURE() << "torn after a kill in replace " << point.replace << ": " << file;
            ++torn;
        }
        // What a kill leaves behind (a stray temporary file at most) does not
        // stop the next game from saving all three files.
        RecordFolder files(folder.string());
        ASSERT_TRUE(playGame(files, 300));
        for (std::size_t i = 0; i < recordNames.size(); ++i) {
            EXPECT_TRUE(readsWhole(folder, i)) << recordNames[i] << " after the next game";
        }
    }
    std::printf("[ figures  ] planted kill points: %zu, torn files: %d\n", points.size(), torn);
}

// Plays seed 200 against `folder` in a child, which tells the parent through
// a pipe when the last year has ended; `atEnd` runs in the parent at that
// moment. Returns the child's wait status.
int playSignallingTheEnd(const fs::path& folder, const std::function<void(pid_t)>& atEnd) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const int status = inChild(
        [&] {
            ::close(ready[0]);
            RecordFolder files(folder.string());
            return playGame(files, 200, [&](Game& game, std::string_view phase) {
                if (phase == "announceYearEnd" && game.state.yearsLeft == 0) {
                    [[maybe_unused]] const ssize_t sent = ::write(ready[1], "x", 1);
                }
            });
        },
        [&](pid_t child) {
            ::close(ready[1]);
            char byte;
            if (::read(ready[0], &byte, 1) == 1) atEnd(child);
        });
    ::close(ready[0]);
    return status;
}

TEST_F(CrashSafeSave, RealKillsAtRandomMomentsOfTheEndSequenceTearNoFile) {
    // How long the end sequence takes from the last year's end to the exit:
    // the median of a few runs, as one run on a busy machine can be far off.
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        std::chrono::steady_clock::time_point start;
        playSignallingTheEnd(freshFolder(),
                             [&](pid_t) { start = std::chrono::steady_clock::now(); });
        runs.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    const double endSequenceSeconds = runs[2];

    // Kills swept from the moment the last year ends to a little after the
    // child would have exited, each from the parent at a set delay.
    constexpr int kills = 300;
    int landed = 0, torn = 0;
    std::map<int, int> gamesByNewFiles;
    for (int k = 0; k < kills; ++k) {
        const double delay = endSequenceSeconds * 1.5 * k / kills;
        const fs::path folder = freshFolder();
        const int status = playSignallingTheEnd(folder, [&](pid_t child) {
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(delay);
            while (std::chrono::steady_clock::now() < until) {
            }
            ::kill(child, SIGKILL);
        });
        if (WIFSIGNALED(status)) ++landed;
        const int before = filesFoundNew;
        for (const std::string& file : tornFiles(folder)) {
            ADD_FAILURE() << "torn after a kill " << delay * 1e6 << " us into the end: " << file;
            ++torn;
        }
        ++gamesByNewFiles[filesFoundNew - before];
    }
    std::string seen;
    for (const auto& [files, games] : gamesByNewFiles) {
        seen += " " + std::to_string(games) + " with " + std::to_string(files) + " new;";
    }
    std::printf(
        "[ figures  ] end sequence %.0f us; %d kills swept over it, %d landed before the exit, "
        "torn files: %d; games:%s\n",
        endSequenceSeconds * 1e6, kills, landed, torn, seen.c_str());
    EXPECT_GT(landed, kills / 10) << "too few kills landed inside the end sequence";
}

TEST_F(CrashSafeSave, AKillInsideARealWriteLeavesEachFileOldOrNewAndWhole) {
    // The kernel itself kills the child (SIGXFSZ) in the middle of the write
    // that takes a file past the size limit: a kill at a true step of the
    // real save, swept over every length the new files have.
    std::size_t largest = 0;
    for (const auto& [name, bytes] : newFiles) largest = std::max(largest, bytes.size());
    int kills = 0, torn = 0;
    for (std::size_t limit = 0; limit <= largest; limit += 7) {
        const fs::path folder = freshFolder();
        const int status = inChild([&] {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
            RecordFolder files(folder.string());
            return playGame(files, 200);
        });
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) ++kills;
        for (const std::string& file : tornFiles(folder)) {
            ADD_FAILURE() << "torn after a kill at " << limit << " bytes: " << file;
            ++torn;
        }
    }
    std::printf("[ figures  ] kills inside write(): %d, size limits 0..%zu bytes, torn files: %d\n",
                kills, largest, torn);
    EXPECT_GT(kills, 0);
}

// A folder of its own file system, for the faults a disk can have. Needs root.
class FaultyDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = makeFolder("faulty-disk");
        ASSERT_FALSE(folder.empty());
        if (::geteuid() != 0) {
            GTEST_SKIP() << "not root: cannot mount the small file system this test needs";
        }
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "): skipped";
        }
        mounted = true;
        const fs::path first = makeFolder("faulty-disk-old");
        RecordFolder firstFolder(first.string());
        ASSERT_TRUE(playGame(firstFolder, 100));
        oldFiles = recordFilesIn(first);
        fs::remove_all(first);
        putRecordFiles(folder, oldFiles);
    }
    void TearDown() override {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
        if (!folder.empty()) fs::remove_all(folder);
    }

    std::set<std::string> entries() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename());
        return names;
    }

    // The game on the folder: it must end normally, keep the old files whole,
    // leave no temporary file and say for each file that it was not saved.
    void expectOldFilesKept(const std::string& reason, const std::set<std::string>& others = {}) {
        RecordFolder files(folder.string());
        std::string transcript;
        ASSERT_TRUE(playGame(files, 200, {}, &transcript));
        EXPECT_NE(transcript.find("Thanks for playing"), std::string::npos) << "no closing screen";
        for (const std::string& name : recordNames) {
            EXPECT_EQ(readFile(folder / name), oldFiles[name]) << name << " changed";
            const std::string notice =
                "Could not save " + name + ": " + reason + ". The old file is kept.";
            EXPECT_NE(transcript.find(notice), std::string::npos) << "missing: " << notice;
        }
        std::set<std::string> expected(recordNames.begin(), recordNames.end());
        expected.insert(others.begin(), others.end());
        EXPECT_EQ(entries(), expected) << "a temporary file was left behind";
    }

    fs::path folder;
    bool mounted = false;
    Files oldFiles;
};

TEST_F(FaultyDisk, AFolderThatCannotBeWrittenKeepsTheOldFiles) {
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
    expectOldFilesKept(std::strerror(EROFS));
}

TEST_F(FaultyDisk, AFolderThatCannotBeWrittenAndHasNoOldFilesSaysNothingIsSaved) {
    for (const std::string& name : recordNames) fs::remove(folder / name);
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
    RecordFolder files(folder.string());
    std::string transcript;
    ASSERT_TRUE(playGame(files, 200, {}, &transcript));
    for (const std::string& name : recordNames) {
        const std::string notice =
            "Could not save " + name + ": " + std::strerror(EROFS) + ". Nothing is saved.";
        EXPECT_NE(transcript.find(notice), std::string::npos) << "missing: " << notice;
        EXPECT_EQ(transcript.find("Could not save " + name + ": " + std::strerror(EROFS) +
                                  ". The old file is kept."),
                  std::string::npos)
            << name << ": there was no old file to keep";
    }
    EXPECT_TRUE(entries().empty()) << "a file was left behind";
}

TEST_F(FaultyDisk, AFullDiskKeepsTheOldFiles) {
    // Fill every free block, so that the first byte of any new file fails.
    {
        const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    expectOldFilesKept(std::strerror(ENOSPC), {"filler"});
    // With room again the next game saves all three.
    fs::remove(folder / "filler");
    RecordFolder files(folder.string());
    ASSERT_TRUE(playGame(files, 200));
    for (const std::string& name : recordNames)
        EXPECT_NE(readFile(folder / name), oldFiles[name]) << name;
}

}  // namespace
}  // namespace trudgemere
