// A test fixture that runs the real game in a tmux pane of its own, in a
// temporary folder, under a shell script that records the terminal settings
// and the exit status around it and brings it back after Ctrl-Z. Every byte
// the pane receives is kept in the folder's file "pane-output.bin".
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/tmux_pane.h"

namespace trudgemere::testing {

namespace fs = std::filesystem;

// The processor time a process has used, in seconds.
inline double cpuSeconds(int pid) {
    // schedstat counts in nanoseconds; stat only in clock ticks.
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) return nanoseconds / 1e9;
    std::stringstream stat(readFile("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    for (int i = 1; i <= 13 && stat >> field; ++i) {
    }
    double user = 0, system = 0;
    stat >> user >> system;
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

class GamePane : public ::testing::Test, protected TmuxPane {
  protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1 && command -v bash >/dev/null 2>&1") !=
            0) {
            GTEST_SKIP()
                << "tmux or bash is not installed: the end-to-end terminal tests are skipped";
        }
        char folderTemplate[] = "/tmp/trudgemere-e2e-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        folder_ = folderTemplate;
    }

    // Starts the game in a pane of 80 x `rows`; `redirections` are added to its
    // command line, `environment` (NAME=value words) to its environment.
    void start(const std::string& redirections = "", const std::string& environment = "",
               int rows = 25) {
        socketPath = (folder_ / "tmux.socket").string();  // goes with the folder
        session = "e2e";
        // The shell records the terminal settings and the exit status around
        // the game. It runs the game as a job of its own (as an interactive
        // shell does, so that Ctrl-Z can stop it) and brings it back to the
        // foreground once the test creates the file "resume". The trap keeps
        // it going when the game ends by the break key.
        std::ofstream script(folder_ / "run.sh");
        script << "set -m\n"
                  "trap : INT\n"
                  "ulimit -c 0\n"
               << beforeGame << "\n"
               << (keepJournal ? "" : "rm -f TRJOURNAL*.TXT\n")
               << "stty -g > before.txt\n"
                  "env -u COLORTERM "
               << environment << " " << quote(TRUDGEMERE_BINARY) << " " << redirections
               << "\n"
                  "status=$?\n"
                  "while [ \"$status\" = 148 ]; do\n"
                  "  echo $status > stopped.txt\n"
                  "  while [ ! -e resume ]; do sleep 0.02; done\n"
                  "  rm -f resume stopped.txt\n"
                  "  fg > /dev/null\n"
                  "  status=$?\n"
                  "done\n"
                  "echo $status > status.tmp\n"
                  "stty -g > after.txt\n"
                  "mv status.tmp status.txt\n"
                  "exec sleep 120\n";  // ended by kill-server in TearDown
        script.close();
        started_ = true;
        tmux("-f /dev/null new-session -d -s e2e -x 80 -y " + std::to_string(rows) + " -c " +
             quote(folder_.string()) +
             " 'bash run.sh' \\; set-option status off \\; pipe-pane -o " +
             quote("cat > " + quote((folder_ / "pane-output.bin").string())));
    }

    void TearDown() override {
        if (started_) tmux("kill-server");
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    bool waitForExit() {
        return waitUntil([&] { return fs::exists(folder_ / "status.txt"); });
    }

    // The game's process: the child of the pane's shell.
    int gamePid() {
        const std::string shell = display("#{pane_pid}");
        std::stringstream children(readFile("/proc/" + shell + "/task/" + shell + "/children"));
        int pid = 0;
        children >> pid;
        return pid;
    }
    char processState(int pid) {
        const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        const auto close = stat.rfind(')');
        return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
    }
    std::string paneSettings() {
        std::string out = run("stty -g < " + quote(display("#{pane_tty}")));
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    // Answers the set-up: one player and six names.
    void setUpOnePlayer() { type("1\rAnn\rBob\rCid\rDee\rEve\rFay\r"); }

    // Shell commands run in the pane before the game; what they print is the
    // shell's text that the game must leave as it was.
    std::string beforeGame = "echo 'the shell was here'";
    // Each start is a new game unless this is set: the journal of the game
    // before it is removed first.
    bool keepJournal = false;
    fs::path folder_;
    bool started_ = false;
};

}  // namespace trudgemere::testing
