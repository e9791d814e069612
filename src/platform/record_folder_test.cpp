#include "platform/record_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "portable/record_lines.h"

namespace trudgemere {
namespace {

namespace fs = std::filesystem;

// What a save gave back, in words: "done", or the reason it failed.
std::string said(const Outcome& outcome) {
    return outcome ? "done" : outcome.reason();
}

// A fresh folder under the system's temporary folder, removed afterwards.
class RecordFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "records-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> entries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The lines read, as strings of their own; nullopt when the file is
    // missing or could not be read, `failed` and the reason in `error` when
    // it could not.
    std::optional<std::vector<std::string>> readLines(const std::string& name,
                                                      std::size_t lines = 40,
                                                      std::size_t length = 255) {
        const Result<std::optional<RecordText>> read = records().readLines(name, lines, length);
        failed = !read;
        error = read.reason();
        if (!read || !*read) return std::nullopt;
        return copiesOf(**read);
    }
    RecordFolder records() { return RecordFolder(folder.string()); }

    fs::path folder;
    bool failed = false;
    std::string error;
};

TEST_F(RecordFolderTest, ReadsLinesWithoutTheirCrLf) {
    write("TR.TXT", "Ann (2026)\r\n 833 \r\nlone\rcr\r\n\r\nlast line");
    EXPECT_EQ(readLines("TR.TXT"),
              (std::vector<std::string>{"Ann (2026)", " 833 ", "lone\rcr", "", "last line"}));
    EXPECT_FALSE(failed);
    write("TR.TXT", "");
    EXPECT_EQ(readLines("TR.TXT"), std::vector<std::string>{});
}

TEST_F(RecordFolderTest, AMissingFileIsNoErrorButAFolderOrPipeIs) {
    EXPECT_EQ(readLines("TR.TXT"), std::nullopt);
    EXPECT_FALSE(failed);
    fs::create_directory(folder / "TR2.TXT");
    EXPECT_EQ(readLines("TR2.TXT"), std::nullopt);
    EXPECT_TRUE(failed);
    EXPECT_EQ(error, "Is a directory");
    // A pipe has no writer: reading it must neither block nor count as a file.
    ASSERT_EQ(::mkfifo((folder / "TR3.TXT").c_str(), 0644), 0);
    EXPECT_EQ(readLines("TR3.TXT"), std::nullopt);
    EXPECT_TRUE(failed);
    EXPECT_EQ(error, "not a regular file");
    // Through a missing folder the file is simply missing.
    const auto throughMissingFolder =
        RecordFolder((folder / "nowhere").string()).readLines("TR.TXT", 40, 255);
    ASSERT_TRUE(throughMissingFolder) << throughMissingFolder.reason();
    EXPECT_FALSE(*throughMissingFolder);
}

TEST_F(RecordFolderTest, LongLinesManyLinesAndBinaryBytesStayWithinTheCaps) {
    std::string bytes = std::string(10 << 20, 'x') + "\r\n";  // a 10 MB line
    bytes += std::string("\0\xFF\x1A\r", 4) + "\r\n";
    bytes += std::string(255, 'y') + "\r\n";    // exactly the cap, its CR dropped
    bytes += std::string(255, 'z') + "\r\r\n";  // the cap, then a CR beyond it
    for (int i = 0; i < 100000; ++i) bytes += "more\r\n";
    write("TR.TXT", bytes);
    const auto lines = readLines("TR.TXT", 40, 255);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 40u);
    EXPECT_EQ((*lines)[0], std::string(255, 'x'));
    EXPECT_EQ((*lines)[1], std::string("\0\xFF\x1A\r", 4));
    EXPECT_EQ((*lines)[2], std::string(255, 'y'));
    EXPECT_EQ((*lines)[3], std::string(255, 'z'));
    EXPECT_EQ((*lines)[39], "more");
    // Under a cap of 64 KiB a 40,000-byte line comes whole, the 10 MB one cut.
    write("TR2.TXT", std::string(10 << 20, 'x') + "\r\n" + std::string(40000, 'w') + "\r\n");
    const auto wide = readLines("TR2.TXT", 40, 64 * 1024);
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->size(), 2u);
    EXPECT_TRUE((*wide)[0] == std::string(64 * 1024, 'x'));
    EXPECT_TRUE((*wide)[1] == std::string(40000, 'w'));
}

TEST_F(RecordFolderTest, AHugeFileIsReadOnlyUpToTheByteCap) {
    // A sparse file of 4 GB of zero bytes and no line end: read in bounded time.
    {
        const int fd = ::open((folder / "TR3.TXT").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{4} << 30), 0);
        ::close(fd);
    }
    const auto start = std::chrono::steady_clock::now();
    const auto lines = readLines("TR3.TXT", 102, 255);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ((*lines)[0], std::string(255, '\0'));
}

TEST_F(RecordFolderTest, ReadingFollowsASymbolicLink) {
    write("real.txt", "via link\r\n");
    fs::create_symlink("real.txt", folder / "TR.TXT");
    EXPECT_EQ(readLines("TR.TXT"), std::vector<std::string>{"via link"});
}

TEST_F(RecordFolderTest, ReplaceCreatesOrReplacesTheFileAndLeavesNothingElse) {
    EXPECT_EQ(said(records().replace("TR.TXT", "first\r\n")), "done");
    EXPECT_EQ(read(folder / "TR.TXT"), "first\r\n");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(folder / "TR.TXT").permissions(),
              static_cast<fs::perms>(0666 & ~mask));  // the normal creation mode

    fs::permissions(folder / "TR.TXT", static_cast<fs::perms>(0640));
    EXPECT_EQ(said(records().replace("TR.TXT", "second\r\n")), "done");
    EXPECT_EQ(read(folder / "TR.TXT"), "second\r\n");
    EXPECT_EQ(fs::status(folder / "TR.TXT").permissions(), static_cast<fs::perms>(0640));
    EXPECT_EQ(entries(), std::vector<std::string>{"TR.TXT"});
}

TEST_F(RecordFolderTest, ASaveClearsTheTemporaryFilesOfKilledSavesOnly) {
    // A process that has ended stands for a save killed before its rename.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string stale = ".TR.TXT.new-" + std::to_string(ended) + "-0-0-1";
    const std::string running = ".TR.TXT.new-" + std::to_string(::getpid()) + "-9-0-1";
    const std::string other = ".TR2.TXT.new-" + std::to_string(ended) + "-0-0-1";
    for (const std::string& name : {stale, running, other}) write(name, "half a table");
    EXPECT_EQ(said(records().replace("TR.TXT", "whole\r\n")), "done");
    EXPECT_EQ(entries(), (std::vector<std::string>{running, other, "TR.TXT"}));
}

TEST_F(RecordFolderTest, ASymbolicLinkIsReplacedAndItsTargetNeverWritten) {
    write("target.txt", "keep me");
    fs::create_symlink("target.txt", folder / "TR2.TXT");
    EXPECT_EQ(said(records().replace("TR2.TXT", "new\r\n")), "done");
    EXPECT_FALSE(fs::is_symlink(folder / "TR2.TXT"));
    EXPECT_EQ(read(folder / "TR2.TXT"), "new\r\n");
    EXPECT_EQ(read(folder / "target.txt"), "keep me");

    fs::create_symlink("missing.txt", folder / "TR3.TXT");  // a dangling link
    EXPECT_EQ(said(records().replace("TR3.TXT", "made\r\n")), "done");
    EXPECT_EQ(read(folder / "TR3.TXT"), "made\r\n");
    EXPECT_FALSE(fs::exists(folder / "missing.txt"));
}

TEST_F(RecordFolderTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
    fs::create_directory(folder / "TR.TXT");
    write("TR.TXT/inside", "x");
    EXPECT_EQ(said(records().replace("TR.TXT", "new")), "Is a directory");
    EXPECT_EQ(read(folder / "TR.TXT/inside"), "x");

    EXPECT_EQ(said(RecordFolder((folder / "nowhere").string()).replace("TR.TXT", "new")),
              "No such file or directory");

    // A write that fails part-way: a file size limit stops it (the process
    // runs as root, so permissions would not).
    write("TR3.TXT", "old\r\n");
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string reason = said(records().replace("TR3.TXT", std::string(1000, 'n')));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(read(folder / "TR3.TXT"), "old\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"TR.TXT", "TR3.TXT"}));
}

}  // namespace
}  // namespace trudgemere
