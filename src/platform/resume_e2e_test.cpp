// A game cut off with its terminal (the hang-up of a lost connection) and
// carried on with the real program: started in a tmux pane with a seed, it
// is hung up on in the middle of a name; `trudgemere` asks to resume it and
// `trudgemere --resume` does so at once, each showing the pane exactly as it
// was at the interrupted prompt; `--new` keeps it aside; and carried on to
// its end it leaves the record files of the same game played uninterrupted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "testing/game_pane.h"

namespace trudgemere {
namespace {

namespace fs = std::filesystem;
using testing::quote;
using testing::readFile;
using namespace std::chrono_literals;

using ResumeEndToEnd = testing::GamePane;

const char* const seed = "--seed 5";
// A terminal whose entry has back colour erase, so that the painter erases
// blanks rather than writing spaces: written spaces keep whatever foreground
// they were written in, which tmux's capture shows though nobody can see it,
// and the view of a screen painted bit by bit would differ from the same
// screen painted whole.
const char* const terminal = "TERM=xterm-256color";

// The pane as the players see it: every cell with its colours, and the cursor.
struct PaneView {
    std::vector<std::string> cells;
    std::string cursor;
    bool operator==(const PaneView&) const = default;
};

// What the players answer after the interrupted prompt, one line each: the
// rest of the second player's name, their people, an offer a year for each
// player (taken by one of the five people, or turned down) and the end's
// "Press RETURN"s.
std::string restOfTheAnswers() {
    std::string lines = "b\nB1\nB2\nB3\nB4\nB5\n";
    for (int i = 0; i < 62; ++i) lines += std::to_string(i % 6) + "\n";
    return lines + std::string(12, '\n');
}

// "25 Dec 2026 17:02": when the journal was last written, as the question says it.
std::string lastWritten(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return "";
    std::tm local{};
    localtime_r(&status.st_mtime, &local);
    char text[40];
    std::strftime(text, sizeof text, "%b %Y %H:%M", &local);
    return std::to_string(local.tm_mday) + " " + text;
}

// The dated name a journal last written then is kept aside as.
std::string asideName(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return "";
    std::tm local{};
    localtime_r(&status.st_mtime, &local);
    char text[40];
    std::strftime(text, sizeof text, "TRJOURNAL-%Y-%m-%d-%H%M.TXT", &local);
    return text;
}

// Runs the program in `folder` without a terminal; its exit status.
int runPlain(const fs::path& folder, const std::string& arguments,
             const std::string& environment = "") {
    const int status =
        std::system(("cd " + quote(folder.string()) + " && timeout -s KILL 60 env " + environment +
                     " " + quote(TRUDGEMERE_BINARY) + " " + arguments + " > out.txt 2> err.txt")
                        .c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ResumeEndToEnd, AGameHungUpOnInANameIsCarriedOnAsItStoodAndEndsAsIfUninterrupted) {
    // The same game uninterrupted, in a folder of its own, meanwhile. The
    // clock runs a thousand times as fast, for the waits between the years.
    const std::string library = testing::fakeTimeLibrary();
    std::ofstream(folder_ / "clock") << "@2026-01-01 10:00:00 x1000\n";
    const std::string fast = testing::fakeTimeEnvironment(library, folder_ / "clock");
    const fs::path whole = folder_ / "whole";
    fs::create_directory(whole);
    std::ofstream(whole / "answers.txt") << "2\nAnn\nA1\nA2\nA3\nA4\nA5\nBo" << restOfTheAnswers();
    std::future<int> uninterrupted;
    if (!library.empty()) {
        uninterrupted = std::async(std::launch::async, [&] {
            return runPlain(whole, std::string(seed) + " < answers.txt", fast);
        });
    }

    start(seed, terminal);
    ASSERT_TRUE(waitForRow(22, "How many players (1-6):")) << paneText();
    type("2\rAnn\rA1\rA2\rA3\rA4\rA5\rBo");
    ASSERT_TRUE(waitForText("(That's you, that is):Bo")) << paneText();
    const auto view = [&] { return PaneView{pane(true), display("#{cursor_x},#{cursor_y}")}; };
    const PaneView interrupted = view();
    int pid = gamePid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGHUP);
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(readFile(folder_ / "status.txt"), "129\n");
    const fs::path journalPath = folder_ / "TRJOURNAL.TXT";
    const std::string journal = readFile(journalPath);

    // Asked on the shell's screen before anything else, Enter carries it on.
    keepJournal = true;
    tmux("kill-server");
    fs::remove(folder_ / "status.txt");
    start("", terminal);
    ASSERT_TRUE(waitForText("Resume it? [Y/n]")) << paneText();
    const std::string joined = tmux("capture-pane -p -J -t e2e");
    EXPECT_NE(joined.find("An unfinished game was found: 2 players (Ann), being set up, last "
                          "answer " +
                          lastWritten(journalPath) + ". Resume it? [Y/n] "),
              std::string::npos)
        << joined;
    press("Enter");
    EXPECT_TRUE(waitUntil([&] { return view() == interrupted; })) << paneText();
    // The connection lost again: the pane goes, the game with it.
    pid = gamePid();
    ASSERT_GT(pid, 0);
    tmux("kill-server");
    ASSERT_TRUE(waitUntil([&] { return !fs::exists("/proc/" + std::to_string(pid)); }, 3s));
    EXPECT_EQ(readFile(journalPath), journal) << "a resume that took no answer changed the journal";

    // --resume does not ask.
    start("--resume", terminal);
    EXPECT_TRUE(waitUntil([&] { return view() == interrupted; })) << paneText();
    pid = gamePid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGHUP);
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(readFile(journalPath), journal);

    // A new game instead, asked for or without a terminal to ask on: the
    // unfinished game is kept aside, byte for byte, and the program says where.
    for (const char* arguments : {"--new < /dev/null", "< /dev/null"}) {
        SCOPED_TRACE(arguments);
        const fs::path other = folder_ / "other";
        fs::remove_all(other);
        fs::create_directory(other);
        fs::copy_file(journalPath, other / "TRJOURNAL.TXT");
        const std::string aside = asideName(other / "TRJOURNAL.TXT");
        EXPECT_EQ(runPlain(other, arguments), 1);
        EXPECT_EQ(readFile(other / "err.txt"),
                  "trudgemere: the unfinished game in TRJOURNAL.TXT is kept as " + aside +
                      ".\ntrudgemere: the input ended before the game did; nothing was saved.\n");
        EXPECT_EQ(readFile(other / aside), journal);
        EXPECT_FALSE(fs::exists(other / "TRJOURNAL.TXT")) << "the new game answered nothing";
    }

    // To its end, the rest of the answers piped in, against the game played
    // uninterrupted.
    if (library.empty()) GTEST_SKIP() << "libfaketime is not installed (package faketime)";
    std::ofstream(folder_ / "rest.txt") << restOfTheAnswers();
    EXPECT_EQ(runPlain(folder_, "--resume < rest.txt", fast), 0) << readFile(folder_ / "err.txt");
    EXPECT_EQ(uninterrupted.get(), 0) << readFile(whole / "err.txt");
    for (const char* name : {"TR.TXT", "TR2.TXT", "TR3.TXT"}) {
        EXPECT_TRUE(fs::exists(whole / name)) << name;
        EXPECT_EQ(readFile(folder_ / name), readFile(whole / name)) << name;
    }
    EXPECT_FALSE(fs::exists(journalPath)) << "the journal outlived its game";
    EXPECT_NE(readFile(folder_ / "out.txt").find("Thanks for playing"), std::string::npos);
}

}  // namespace
}  // namespace trudgemere
