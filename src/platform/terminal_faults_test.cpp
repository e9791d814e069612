// The real program in a real terminal under faults: the break key, SIGTERM and
// SIGHUP during a wait and at a prompt, Ctrl-Z and fg from a shell, the window
// made too small and large again during the years, standard input closed mid-
// game. Each time the terminal's settings must come back exactly as they were
// (stty -g before and after, recorded by a wrapper script in the pane), no
// process may be left behind, and nothing may be saved by a game broken off.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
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

#include "model/screen.h"
#include "platform/real_terminal.h"
#include "platform/record_folder.h"
#include "testing/tmux_pane.h"

namespace trudgemere {
namespace {

using testing::linesOf;
using testing::quote;
using testing::readFile;
using testing::run;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

char processState(int pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// A process that has ended but whose parent has not yet collected it (a
// zombie) counts as gone.
bool alive(int pid) {
    if (pid <= 0 || ::kill(pid, 0) != 0) return false;
    const char state = processState(pid);
    return state != '?' && state != 'Z' && state != 'X';
}

// How the game is started in the pane.
enum class Start {
    wrapped,       // a script records the settings around the game
    piped,         // the same, the game's input a pipe that ends after a few lines
    interactive,   // an interactive shell with job control, the script typed at it
    outputClosed,  // the game's output a pipe whose reader stops after 200 bytes
};

class TerminalFaults : public ::testing::Test, protected testing::TmuxPane {
  protected:
    void start(Start how) {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "tmux is not installed: the terminal fault tests are skipped";
        }
        char folderTemplate[] = "/tmp/trudgemere-faults-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        folder_ = folderTemplate;
        socketPath = (folder_ / "tmux.socket").string();  // goes with the folder
        session = "faults";
        const std::string game = "env -u COLORTERM " + quote(TRUDGEMERE_BINARY);
        std::ofstream script(folder_ / "run.sh");
        script << "stty -g > before.txt\n"
                  "trap ':' INT\n";
        if (how != Start::interactive) script << "trap '' TSTP\n";
        if (how == Start::piped) {
            // Set-up answers, one year's offer, then the pipe ends mid-game.
            script << "(printf '1\\nAnn\\nBob\\nCid\\nDee\\nEve\\nFay\\n0\\n'; sleep 1) | " << game
                   << " 2> stderr.txt\n";
        } else if (how == Start::outputClosed) {
            script << "{ " << game
                   << " 2> stderr.txt; echo $? > game-status.txt; } | head -c 200 > /dev/null\n";
        } else {
            script << game << " 2> stderr.txt\n";
        }
        script << "echo $? > status.tmp\n"
                  "stty -g > after.txt\n"
                  "mv status.tmp status.txt\n";
        if (how != Start::interactive) script << "exec sleep 600\n";
        script.close();
        const std::string command =
            how == Start::interactive ? "env PS1=READY: bash --norc --noprofile -i" : "sh run.sh";
        tmux("-f /dev/null new-session -d -s faults -x 80 -y 25 -c " + quote(folder_.string()) +
             " " + quote(command) + " \\; set-option status off");
        started_ = true;
        if (how == Start::interactive) {
            ASSERT_TRUE(waitForText("READY:")) << paneText();
            type("sh run.sh\r");
        }
    }

    void TearDown() override {
        if (gamePid_ > 0 && alive(gamePid_)) {
            ADD_FAILURE() << "the game is still running";
            ::kill(gamePid_, SIGKILL);
        }
        if (started_) tmux("kill-server");
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    bool waitForExit() {
        return waitUntil([&] { return fs::exists(folder_ / "status.txt"); });
    }

    // The game's process: the one running the binary in this pane's session.
    int findGame() {
        const std::string name = fs::path(TRUDGEMERE_BINARY).filename();
        const std::string shell = display("#{pane_pid}");
        for (int tries = 0; tries < 200; ++tries) {
            std::stringstream pids(run("pgrep -s " + shell + " -x " + quote(name.substr(0, 15))));
            int pid = 0;
            if (pids >> pid) return gamePid_ = pid;
            std::this_thread::sleep_for(10ms);
        }
        return 0;
    }

    // The settings of the pane's terminal are those recorded before the game,
    // the game's process is gone, and nothing was saved.
    void expectCleanEnd(const std::string& status) {
        ASSERT_TRUE(waitForExit()) << paneText();
        EXPECT_EQ(readFile(folder_ / "status.txt"), status + "\n");
        EXPECT_EQ(readFile(folder_ / "after.txt"), readFile(folder_ / "before.txt"))
            << "the terminal settings were not restored";
        EXPECT_TRUE(waitUntil([&] { return !alive(gamePid_); }, 2s)) << "the game is left running";
        for (const char* name : {"TR.TXT", "TR2.TXT", "TR3.TXT"}) {
            EXPECT_FALSE(fs::exists(folder_ / name)) << name << " saved by a game broken off";
        }
    }

    void setUpOnePlayer() { type("1\rAnn\rBob\rCid\rDee\rEve\rFay\r"); }

    fs::path folder_;
    bool started_ = false;
    int gamePid_ = 0;
};

const char* const firstPrompt = "How many players (1-6):";
const char* const offerPrompt = "Which person (1 to 5) should take this job (0 for no-one)?";

// Where the game is when the fault comes.
enum class Moment { prompt, wait };

struct SignalCase {
    const char* name;
    int signal;  // 0: the break key typed
    Moment moment;
    const char* status;  // as the wrapper script sees it
};

class TerminalSignals : public TerminalFaults, public ::testing::WithParamInterface<SignalCase> {
  protected:
    void reach(Moment moment) {
        if (moment == Moment::prompt) {
            ASSERT_TRUE(waitForText(firstPrompt)) << paneText();
            type("1\rAnn\r");
            ASSERT_TRUE(waitForText("A Person's Name")) << paneText();
        } else {
            setUpOnePlayer();
            ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
            type("0\r");
            // The two-second wait after the end of the year.
            ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();
        }
    }
};

TEST_P(TerminalSignals, EndTheGameWithTheTerminalRestoredAndNothingLeft) {
    const SignalCase& c = GetParam();
    start(Start::wrapped);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GT(findGame(), 0);
    reach(c.moment);
    if (c.signal == 0)
        press("C-c");
    else
        ::kill(gamePid_, c.signal);
    expectCleanEnd(c.status);
    // The pane is back on the shell's screen, which shows nothing of the game.
    EXPECT_EQ(display("#{alternate_on}"), "0");
    EXPECT_EQ(paneText().find("Trudgemere"), std::string::npos) << paneText();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TerminalSignals,
    ::testing::Values(SignalCase{"BreakKeyAtPrompt", 0, Moment::prompt, "130"},
                      SignalCase{"BreakKeyInWait", 0, Moment::wait, "130"},
                      SignalCase{"TermAtPrompt", SIGTERM, Moment::prompt, "143"},
                      SignalCase{"TermInWait", SIGTERM, Moment::wait, "143"},
                      SignalCase{"HangUpAtPrompt", SIGHUP, Moment::prompt, "129"},
                      SignalCase{"HangUpInWait", SIGHUP, Moment::wait, "129"},
                      // The fatal signals restore the terminal, then end as they would have.
                      SignalCase{"SegmentationFaultAtPrompt", SIGSEGV, Moment::prompt, "139"},
                      SignalCase{"AbortInWait", SIGABRT, Moment::wait, "134"}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST_F(TerminalFaults, SuspendedFromAShellAndBroughtBackWithFg) {
    start(Start::interactive);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GT(findGame(), 0);
    setUpOnePlayer();
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    const std::vector<std::string> before = pane();
    EXPECT_EQ(display("#{alternate_on}"), "1");
    press("C-z");
    ASSERT_TRUE(waitUntil([&] { return processState(gamePid_) == 'T'; })) << paneText();
    ASSERT_TRUE(waitForText("READY:")) << paneText();
    EXPECT_EQ(display("#{alternate_on}"), "0") << "stopped on the alternate screen";
    type("fg\r");
    // The whole screen comes back as it was, on the alternate screen, and the
    // game takes keys again.
    ASSERT_TRUE(waitUntil([&] { return pane() == before; })) << paneText();
    EXPECT_EQ(display("#{alternate_on}"), "1");
    type("0\r");
    ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();
    press("C-c");
    ASSERT_TRUE(waitForExit()) << paneText();
    EXPECT_EQ(readFile(folder_ / "after.txt"), readFile(folder_ / "before.txt"));
    EXPECT_TRUE(waitUntil([&] { return !alive(gamePid_); }, 2s));
}

// Ctrl-Z, then bg: the game plays on in the background (here the wait at the
// end of the year, then the next year's screen) and leaves the shell's screen
// as it is; fg brings its screen back.
TEST_F(TerminalFaults, SentToTheBackgroundItLeavesTheShellsScreenAloneUntilFg) {
    start(Start::interactive);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GT(findGame(), 0);
    setUpOnePlayer();
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    type("0\r");
    ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();
    press("C-z");
    ASSERT_TRUE(waitUntil([&] { return processState(gamePid_) == 'T'; })) << paneText();
    ASSERT_TRUE(waitForText("READY:")) << paneText();
    type("bg\r");
    ASSERT_TRUE(waitUntil([&] { return processState(gamePid_) != 'T'; })) << paneText();
    ASSERT_TRUE(waitUntil([&] { return linesOf(paneText()).size() >= 4; }));
    std::this_thread::sleep_for(200ms);  // the shell's "[1]+ ... &" and prompt
    const std::vector<std::string> shell = pane();
    // The wait ends and the next year is drawn meanwhile, out of sight.
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(display("#{alternate_on}"), "0");
    EXPECT_EQ(pane(), shell) << paneText();
    // bash's fg of a job that runs on sends it no SIGCONT: the game sees for
    // itself that it is back, and takes its raw mode and its screen again.
    type("fg\r");
    ASSERT_TRUE(waitForText("Years to go after this one:  29")) << paneText();
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    EXPECT_EQ(display("#{alternate_on}"), "1");
    EXPECT_NE(run("stty -g < " + quote(display("#{pane_tty}"))), readFile(folder_ / "before.txt"))
        << "not in raw mode again";
    type("0\r");
    ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();
    press("C-c");
    ASSERT_TRUE(waitForExit()) << paneText();
    EXPECT_EQ(readFile(folder_ / "after.txt"), readFile(folder_ / "before.txt"));
    EXPECT_TRUE(waitUntil([&] { return !alive(gamePid_); }, 2s));
}

// SIGSTOP and SIGCONT from outside while the game is in the foreground: it
// cannot see the stop coming, and paints its whole screen again on the resume.
TEST_F(TerminalFaults, StoppedAndContinuedFromOutsideItPaintsItsScreenAgain) {
    start(Start::wrapped);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GT(findGame(), 0);
    setUpOnePlayer();
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    const std::vector<std::string> before = pane();
    ::kill(gamePid_, SIGSTOP);
    ASSERT_TRUE(waitUntil([&] { return processState(gamePid_) == 'T'; }));
    {
        std::ofstream tty(display("#{pane_tty}"));
        tty << "\x1b[H\x1b[2Jscribbled over" << std::flush;
    }
    ASSERT_TRUE(waitForText("scribbled over")) << paneText();
    ::kill(gamePid_, SIGCONT);
    ASSERT_TRUE(waitUntil([&] { return pane() == before; })) << paneText();
    type("0\r");
    ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();
    press("C-c");
    expectCleanEnd("130");
}

TEST_F(TerminalFaults, AWindowMadeTooSmallDuringTheYearsGetsItsScreenBackWhole) {
    start(Start::wrapped);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GT(findGame(), 0);
    setUpOnePlayer();
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    // At a prompt: shrunk, the notice; enlarged, the very same screen.
    const std::vector<std::string> atPrompt = pane();
    tmux("resize-window -t faults -x 79 -y 25");
    ASSERT_TRUE(waitForText("Trudgemere needs a window")) << paneText();
    tmux("resize-window -t faults -x 80 -y 25");
    ASSERT_TRUE(waitUntil([&] { return pane() == atPrompt; })) << paneText();

    // During a wait: shrunk and enlarged while the game goes on painting.
    type("0\r");
    ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();
    tmux("resize-window -t faults -x 40 -y 10");
    ASSERT_TRUE(waitForText("Trudgemere needs")) << paneText();
    tmux("resize-window -t faults -x 80 -y 25");
    ASSERT_TRUE(waitForText("Years to go after this one:  29", 5s)) << paneText();
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    std::this_thread::sleep_for(100ms);
    // What the pane shows after painting on from the resize must be what a
    // whole repaint of the same screen shows.
    const std::vector<std::string> painted = pane();
    tmux("resize-window -t faults -x 80 -y 23");
    ASSERT_TRUE(waitForText("Trudgemere needs a window")) << paneText();
    tmux("resize-window -t faults -x 80 -y 25");
    EXPECT_TRUE(waitUntil([&] { return pane() == painted; })) << paneText();

    press("C-c");
    expectCleanEnd("130");
}

TEST_F(TerminalFaults, StandardInputClosedMidGameEndsItAtOnce) {
    start(Start::piped);
    if (IsSkipped() || HasFatalFailure()) return;
    findGame();  // it may be gone already
    ASSERT_TRUE(waitForExit()) << paneText();
    EXPECT_NE(readFile(folder_ / "stderr.txt").find("the input ended before the game did"),
              std::string::npos)
        << readFile(folder_ / "stderr.txt");
    expectCleanEnd("1");
    // The terminal still echoes typed keys and reads lines: nothing left raw.
    EXPECT_NE(readFile(folder_ / "after.txt"), "");
}

TEST_F(TerminalFaults, OutputClosedUnderTheGameLeavesTheTerminalAsItWas) {
    start(Start::outputClosed);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GT(findGame(), 0);
    // The banner alone is more than the reader takes; the answer makes the
    // game write to the closed pipe.
    std::this_thread::sleep_for(300ms);
    type("1\r");
    std::this_thread::sleep_for(300ms);
    press("C-c");
    ASSERT_TRUE(waitForExit()) << paneText();
    EXPECT_EQ(readFile(folder_ / "after.txt"), readFile(folder_ / "before.txt"))
        << "the terminal was left in raw mode; the game ended with status "
        << readFile(folder_ / "game-status.txt");
    EXPECT_TRUE(waitUntil([&] { return !alive(gamePid_); }, 2s));
}

TEST_F(TerminalFaults, ThePaneClosedUnderTheGameEndsItWithoutATrace) {
    start(Start::wrapped);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GT(findGame(), 0);
    setUpOnePlayer();
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    // The terminal itself goes away: a hang-up, then reads that fail.
    tmux("kill-server");
    started_ = false;
    EXPECT_TRUE(waitUntil([&] { return !alive(gamePid_); }, 3s))
        << "the game outlived its terminal";
    for (const char* name : {"TR.TXT", "TR2.TXT", "TR3.TXT"})
        EXPECT_FALSE(fs::exists(folder_ / name)) << name;
}

// Output that is not a terminal gets a plain transcript: line breaks, and
// every byte of the game's texts as its glyph in UTF-8, control bytes too.
TEST(TerminalTranscript, EveryByteOfTheGameReachesAPipeAsAGlyph) {
    int input[2], output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    {
        RealTerminal terminal(input[0], output[1]);
        Screen screen;
        for (int b = 0; b < 256; ++b) screen.writeText(std::string(1, static_cast<char>(b)));
        screen.newLine();
        screen.writeText("\x1b[2J\x1b]0;title\x07");
        terminal.paint(screen);
        terminal.finish(screen, true);
    }
    ::close(output[1]);
    std::string sent;
    char buffer[4096];
    for (ssize_t count; (count = ::read(output[0], buffer, sizeof buffer)) > 0;)
        sent.append(buffer, static_cast<std::size_t>(count));
    for (int fd : {input[0], input[1], output[0]}) ::close(fd);

    ASSERT_FALSE(sent.empty());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto byte = static_cast<unsigned char>(sent[i]);
        ASSERT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7F)
            << "raw byte " << int(byte) << " at " << i;
        // No C1 control either: U+0080..U+009F is C2 80..C2 9F in UTF-8.
        ASSERT_FALSE(byte == 0xC2 && i + 1 < sent.size() &&
                     static_cast<unsigned char>(sent[i + 1]) < 0xA0)
            << "C1 control at " << i;
    }
    EXPECT_NE(sent.find("\u2190[2J"), std::string::npos) << "ESC not shown as its glyph";
}

// The settings of a terminal as `stty -g` would compare them.
bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// A pseudo-terminal for the real terminal code to take over in a child
// process; the parent keeps both ends to read the settings afterwards.
struct PseudoTerminal {
    PseudoTerminal() {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0)
            ::tcgetattr(slave, &original);
    }
    ~PseudoTerminal() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    bool restored() const {
        termios now{};
        return ::tcgetattr(slave, &now) == 0 && sameSettings(now, original);
    }
    int master = -1, slave = -1;
    termios original{};
};

// Runs `body` in a child; returns its wait status.
int inChildProcess(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(TerminalSignalFaults,
     AFileSizeLimitFailsTheSaveAndNeitherKillsTheGameNorLeavesTheTerminalRaw) {
    PseudoTerminal pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
    char folderTemplate[] = "/tmp/trudgemere-fsize-XXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
    const fs::path folder = folderTemplate;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const int status = inChildProcess([&] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        RealTerminal terminal(pty.slave, pty.slave);
        Screen screen;
        terminal.paint(screen);
        const rlimit size{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const std::string reason =
            RecordFolder(folder.string()).replace("TR.TXT", std::string(100, 'x')).reason();
        if (::write(report[1], reason.data(), reason.size()) < 0) return 5;
        terminal.finish(screen, true);
        return 0;
    });
    ::close(report[1]);
    char buffer[256] = {};
    const ssize_t got = ::read(report[0], buffer, sizeof buffer - 1);
    ::close(report[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the game was killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
        << " instead of being told the save failed";
    EXPECT_GT(got, 0) << "the save was not reported as failed";
    EXPECT_TRUE(pty.restored()) << "the terminal was left in raw mode";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename());
    EXPECT_TRUE(left.empty()) << "left behind: " << left.front();
    fs::remove_all(folder);
}

TEST(TerminalSignalFaults, AnOutputPipeClosedUnderTheGameLeavesTheTerminalAsItWas) {
    PseudoTerminal pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    ::close(output[0]);  // nobody reads the game's output any more
    const int status = inChildProcess([&] {
        RealTerminal terminal(pty.slave, output[1]);
        Screen screen;
        screen.writeText("Where the output went, nobody reads.");
        terminal.paint(screen);
        terminal.finish(screen, true);
        return 0;
    });
    ::close(output[1]);
    // Going on unseen or ending are both fair; raw mode left behind is not.
    EXPECT_TRUE(pty.restored()) << "the terminal was left in raw mode; the child "
                                << (WIFSIGNALED(status)
                                        ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                        : "exited with " + std::to_string(WEXITSTATUS(status)));
}

}  // namespace
}  // namespace trudgemere
