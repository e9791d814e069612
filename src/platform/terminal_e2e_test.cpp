// End-to-end tests of the real program in a real terminal: the game runs in a
// detached tmux session of 80 x 25 in a temporary folder, keys are sent to it
// and the pane is read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/game_pane.h"

namespace trudgemere {
namespace {

using testing::cpuSeconds;
using testing::readFile;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using TerminalEndToEnd = testing::GamePane;

const char* const firstPrompt = "How many players (1-6):";

TEST_F(TerminalEndToEnd, BannerPromptAndLineEditing) {
    start("", "TERM=xterm");  // sixteen colours: TERM names no more
    ASSERT_TRUE(waitForRow(22, firstPrompt)) << paneText();
    EXPECT_EQ(row(3), "             Trudgemere   v 4.07  by TM Crew.");
    EXPECT_EQ(display("#{cursor_x},#{cursor_y}"), "23,21");  // right after the prompt's colon

    type("12");
    press("BSpace");
    EXPECT_TRUE(waitForRow(22, std::string(firstPrompt) + "1"));
    press("M-a");  // Alt+a is no key of the game: not Esc, and no "a"
    type("34");
    press("Left");
    EXPECT_TRUE(waitForRow(22, std::string(firstPrompt) + "13"));
    press("Escape");
    EXPECT_TRUE(waitForRow(22, firstPrompt));
    type("\xC2\xA3x");  // UTF-8 in, the pound sign echoed as itself
    EXPECT_TRUE(waitForRow(22, std::string(firstPrompt) + "£x"));
    press("Escape");
    type("7\r");  // refused: the prompt comes again on the next row
    EXPECT_TRUE(waitForRow(23, firstPrompt));
    EXPECT_EQ(row(22), std::string(firstPrompt) + "7");

    type("1\r");
    ASSERT_TRUE(waitForText("Human Player's Name (That's you, that is):"));
    // Colour 10 (light green) for the name prompt, on black. The colour in force
    // is the last one set before the text: blanks ahead of it may carry any colour.
    std::string screen;
    for (const auto& line : pane(true)) screen += line + "\n";
    const std::size_t text = screen.find("Human Player's Name");
    ASSERT_NE(text, std::string::npos);
    const std::size_t sgr = screen.rfind("\x1b[", text);
    ASSERT_NE(sgr, std::string::npos);
    const std::string lastColour = screen.substr(sgr, screen.find('m', sgr) - sgr + 1);
    EXPECT_TRUE(lastColour.find("92") != std::string::npos)
        << "the name prompt is not light green: " << lastColour.substr(1);
    // A letter code page 437 lacks is typed as the one it is based on.
    type("Łukasz Dvořák");
    EXPECT_TRUE(waitForText("(That's you, that is):Lukasz Dvorák")) << paneText();
}

TEST_F(TerminalEndToEnd, TheBreakKeyEndsTheGameWithTheTerminalRestored) {
    start();
    ASSERT_TRUE(waitForRow(22, firstPrompt));
    const std::string original = readFile(folder_ / "before.txt");
    EXPECT_NE(paneSettings() + "\n", original) << "the game did not switch to raw mode";
    type("1\rAnn\r");
    ASSERT_TRUE(waitForText("A Person's Name"));
    press("C-c");
    ASSERT_TRUE(waitForExit()) << paneText();
    EXPECT_EQ(readFile(folder_ / "status.txt"), "130\n");
    EXPECT_EQ(readFile(folder_ / "after.txt"), original);
    // Back on the shell's screen, which the game left as it was; nothing was saved.
    EXPECT_EQ(display("#{alternate_on}"), "0");
    EXPECT_EQ(row(1), "the shell was here");
    EXPECT_EQ(paneText().find("Human Player's Name"), std::string::npos) << paneText();
    EXPECT_FALSE(fs::exists(folder_ / "TR.TXT"));
    EXPECT_FALSE(fs::exists(folder_ / "TR3.TXT"));
}

TEST_F(TerminalEndToEnd, OtherEndingSignalsRestoreTheTerminalToo) {
    const struct {
        int signal;
        const char* status;
    } cases[] = {{SIGTERM, "143\n"}, {SIGHUP, "129\n"}, {SIGSEGV, "139\n"}, {SIGABRT, "134\n"}};
    for (const auto& c : cases) {
        if (started_) tmux("kill-server");
        fs::remove(folder_ / "status.txt");
        start("");
        ASSERT_TRUE(waitForRow(22, firstPrompt));
        const int pid = gamePid();
        ASSERT_GT(pid, 0);
        ::kill(pid, c.signal);
        ASSERT_TRUE(waitForExit()) << c.signal;
        EXPECT_EQ(readFile(folder_ / "status.txt"), c.status) << c.signal;
        EXPECT_EQ(readFile(folder_ / "after.txt"), readFile(folder_ / "before.txt")) << c.signal;
    }
}

TEST_F(TerminalEndToEnd, KeysTypedAheadAndDuringWaitsReachTheNextPrompts) {
    start();
    // Everything typed at once, before the first prompt is even shown.
    setUpOnePlayer();
    type("0\r");
    ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();
    // Typed during the two-second wait: the second year's offer takes it.
    type("1\r");
    ASSERT_TRUE(waitForText("Info -> Bob has become a")) << paneText();
    const std::string text = paneText();
    EXPECT_NE(text.find("Starting Salary £"), std::string::npos) << text;
    // The people in the order they were typed.
    const auto bob = text.find("Bob"), cid = text.find("Cid"), fay = text.find("Fay");
    EXPECT_TRUE(bob < cid && cid < fay) << text;
}

TEST_F(TerminalEndToEnd, ASmallWindowAsksToBeEnlargedAndSuspendRestoresTheTerminal) {
    start();
    ASSERT_TRUE(waitForRow(22, firstPrompt));
    tmux("resize-window -t e2e -x 60 -y 20");
    ASSERT_TRUE(waitForText("Trudgemere needs a window")) << paneText();
    EXPECT_NE(paneText().find("this one is 60 x 20."), std::string::npos);
    tmux("resize-window -t e2e -x 80 -y 25");
    ASSERT_TRUE(waitForRow(22, firstPrompt)) << paneText();

    const std::string original = readFile(folder_ / "before.txt");
    press("C-z");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(folder_ / "stopped.txt"); })) << paneText();
    EXPECT_EQ(paneSettings() + "\n", original) << "settings not restored while stopped";
    std::ofstream(folder_ / "resume").close();
    ASSERT_TRUE(waitUntil([&] { return paneSettings() + "\n" != original; }))
        << "no raw mode again";
    // Repainted whole: whatever the shell wrote meanwhile is gone.
    ASSERT_TRUE(waitForRow(22, firstPrompt)) << paneText();
    EXPECT_EQ(paneText().find("Stopped"), std::string::npos) << paneText();
    type("3\r");
    EXPECT_TRUE(waitForText("Human Player's Name"));
}

// The notice of a window too small hides the game: keys typed while it is up,
// at a prompt or during a wait, answer nothing the player could not see.
TEST_F(TerminalEndToEnd, KeysTypedAtTheNoticeOfASmallWindowAreIgnored) {
    const char* const offerPrompt = "Which person (1 to 5) should take this job (0 for no-one)?";
    start();
    ASSERT_TRUE(waitForRow(22, firstPrompt));
    tmux("resize-window -t e2e -x 60 -y 20");
    ASSERT_TRUE(waitForText("Keys typed now are ignored.")) << paneText();
    type("1\r");
    std::this_thread::sleep_for(300ms);
    tmux("resize-window -t e2e -x 80 -y 25");
    ASSERT_TRUE(waitForRow(22, firstPrompt)) << paneText();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(row(22), firstPrompt) << paneText();
    EXPECT_EQ(display("#{cursor_x},#{cursor_y}"), "23,21");
    EXPECT_EQ(paneText().find("Human Player's Name"), std::string::npos) << paneText();

    // During the end of the year's wait the keys wait unread; the window is
    // enlarged before the wait is over.
    setUpOnePlayer();
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    type("0\r");
    ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();
    tmux("resize-window -t e2e -x 60 -y 20");
    ASSERT_TRUE(waitForText("Keys typed now are ignored.")) << paneText();
    type("1\r");
    std::this_thread::sleep_for(200ms);
    tmux("resize-window -t e2e -x 80 -y 25");
    ASSERT_TRUE(waitForText("Years to go after this one:  29", 5s)) << paneText();
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(paneText().find("Info -> Bob has become"), std::string::npos) << paneText();
    // The prompt is still open, and takes keys typed at it.
    type("1\r");
    ASSERT_TRUE(waitForText("Info -> Bob has become")) << paneText();

    // Typed ahead during the wait before the window shrinks: the next offer's.
    type("0\r");
    tmux("resize-window -t e2e -x 60 -y 20");
    ASSERT_TRUE(waitForText("Keys typed now are ignored.")) << paneText();
    tmux("resize-window -t e2e -x 80 -y 25");
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::string text = paneText();
            return text.find("Years to go after this one:  28") != std::string::npos &&
                   text.find(std::string(offerPrompt) + " 0") != std::string::npos;
        },
        20s))
        << paneText();
}

TEST_F(TerminalEndToEnd, AWaitUsesNoProcessorTime) {
    start();
    setUpOnePlayer();
    type("0\r");
    ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();
    const int pid = gamePid();
    ASSERT_GT(pid, 0);
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds(pid);
    std::this_thread::sleep_for(1500ms);  // inside the two-second end-of-year wait
    const double cpu = cpuSeconds(pid) - cpuStart;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf(
        "[ figures  ] processor time during a wait: %.6f s of %.3f s wall (%.4f%%); "
        "%.3f s since the start\n",
        cpu, wall, 100 * cpu / wall, cpuSeconds(pid));
    EXPECT_LT(cpu, 0.01 * wall);
}

TEST_F(TerminalEndToEnd, KeysFromAPipeOntoAPaintedScreen) {
    std::ofstream(folder_ / "keys.txt") << "1\nAnn\r\nBob\n";
    start("< keys.txt");
    ASSERT_TRUE(waitForExit()) << paneText();
    EXPECT_EQ(readFile(folder_ / "status.txt"), "1\n");
    // The shell's screen again, with the reason under what the shell showed.
    const std::string text = paneText();
    EXPECT_EQ(display("#{alternate_on}"), "0");
    EXPECT_EQ(text.find("Human Player's Name"), std::string::npos) << text;
    EXPECT_NE(text.find("the input ended before the game did; nothing was saved."),
              std::string::npos)
        << text;
    EXPECT_EQ(readFile(folder_ / "after.txt"), readFile(folder_ / "before.txt"));
}

TEST_F(TerminalEndToEnd, KeysFromTheTerminalIntoATranscript) {
    start("> transcript.txt");
    ASSERT_TRUE(waitUntil([&] {
        return readFile(folder_ / "transcript.txt").find("can then be given a new job.") !=
               std::string::npos;
    }));
    type("1\rAnn");
    ASSERT_TRUE(waitForText("Ann")) << paneText();  // echoed on the terminal
    // Esc on its own: with a letter after it in the same read it would be Alt.
    press("Escape");
    ASSERT_TRUE(waitUntil([&] { return paneText().find("Ann") == std::string::npos; }))
        << paneText();
    type("Bea\r");
    ASSERT_TRUE(waitUntil([&] {
        return readFile(folder_ / "transcript.txt").find("is):Bea\n") != std::string::npos;
    }));
    press("C-c");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(readFile(folder_ / "status.txt"), "130\n");
    EXPECT_EQ(readFile(folder_ / "after.txt"), readFile(folder_ / "before.txt"));
    const std::string transcript = readFile(folder_ / "transcript.txt");
    EXPECT_EQ(transcript.find('\x1b'), std::string::npos) << "escape sequences in the transcript";
    EXPECT_NE(transcript.find("How many players (1-6):1\n"), std::string::npos) << transcript;
    // The line being typed is held back until Enter, so the answer shows as taken.
    EXPECT_NE(transcript.find("Human Player's Name (That's you, that is):Bea\n"), std::string::npos)
        << transcript;
}

}  // namespace
}  // namespace trudgemere
