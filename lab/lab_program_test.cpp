// The trudgemere-lab program itself: its output files and the paths it
// writes them through, its determinism, its progress line and its answers to
// bad options.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "messages.h"
#include "session/journaled_game.h"
#include "testing/shell_support.h"
#include "testing/tmux_pane.h"

namespace trudgemere::lab {
namespace {

namespace fs = std::filesystem;
using trudgemere::testing::linesOf;
using trudgemere::testing::quote;
using trudgemere::testing::readFile;

struct Outcome {
    int status = -1;
    std::string out, err;
};

class LabProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        char folderTemplate[] = "/tmp/trudgemere-lab-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        folder_ = folderTemplate;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the lab in the folder, after `before` (shell words run first in the
    // same shell); standard error goes to a file, so it is not a terminal, and
    // standard output to out.txt through `output`.
    Outcome lab(const std::string& arguments, const std::string& before = "",
                const std::string& output = "> out.txt") {
        const std::string command = "cd " + quote(folder_.string()) + " || exit 1; " + before +
                                    " timeout -s KILL 120 " + quote(TRUDGEMERE_LAB_BINARY) + " " +
                                    arguments + " 2> err.txt " + output;
        const int status = std::system(("bash -c " + quote(command)).c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = readFile(folder_ / "out.txt");
        outcome.err = readFile(folder_ / "err.txt");
        fs::remove(folder_ / "out.txt");
        fs::remove(folder_ / "err.txt");
        return outcome;
    }

    std::vector<std::string> filesLeft() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

const std::string smallRun = "--players 2 --games 20 --seed 3 --strategies path,random";

bool isRoot() {
    return ::geteuid() == 0;
}

// The file's type, not following a link: 'l' link, 'p' FIFO, 'c' device, 'f'
// regular file, '-' nothing there, '?' anything else.
char typeOf(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return '-';
    if (S_ISLNK(status.st_mode)) return 'l';
    if (S_ISFIFO(status.st_mode)) return 'p';
    if (S_ISCHR(status.st_mode)) return 'c';
    return S_ISREG(status.st_mode) ? 'f' : '?';
}

// Whether the text is one well-formed JSON document, as Python's reader sees
// it; true when there is no python3 to ask.
bool isJson(const fs::path& file) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) return true;
    return std::system(("python3 -m json.tool " + quote(file.string()) + " >/dev/null").c_str()) ==
           0;
}

// The table and the total of games; the wall time and the rate differ from run to run.
std::string withoutTimings(const std::string& out) {
    std::string kept;
    for (const std::string& line : linesOf(out)) {
        if (line.rfind("wall time", 0) == 0 || line.rfind("games a second", 0) == 0) continue;
        kept += line + "\n";
    }
    return kept;
}

TEST_F(LabProgram, OneThreadAndEightGiveTheSameBytes) {
    const std::string run =
        "--players 3 --games 300 --seed 5 --strategies path,random,top-salary,never,first-free";
    const Outcome one = lab(run + " --threads 1 --svg one.svg --csv one.csv --json one.json");
    const Outcome eight =
        lab(run + " --threads 8 --svg eight.svg --csv eight.csv --json eight.json");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(eight.status, 0) << eight.err;
    EXPECT_EQ(one.err, "");
    EXPECT_EQ(eight.err, "");
    EXPECT_EQ(withoutTimings(one.out), withoutTimings(eight.out));
    EXPECT_NE(withoutTimings(one.out), one.out);
    EXPECT_EQ(readFile(folder_ / "one.svg"), readFile(folder_ / "eight.svg"));
    EXPECT_EQ(readFile(folder_ / "one.csv"), readFile(folder_ / "eight.csv"));
    EXPECT_EQ(readFile(folder_ / "one.json"), readFile(folder_ / "eight.json"));

    // The means and the spreads, then the totals, all within 80 columns.
    const std::vector<std::string> table = linesOf(one.out);
    ASSERT_EQ(table.size(), 17u) << one.out;
    EXPECT_EQ(table[0].rfind("strategy", 0), 0u);
    EXPECT_EQ(table[1].rfind("path ", 0), 0u);
    EXPECT_EQ(table[4].rfind("never ", 0), 0u);
    EXPECT_NE(table[4].find(" 180  "), std::string::npos);  // 900 seats over five strategies
    EXPECT_NE(table[4].find(" \u00B1\u00A30  "), std::string::npos);  // all zero: a point
    EXPECT_EQ(table[7].rfind("strategy", 0), 0u);
    EXPECT_EQ(table[14], "total games     300");
    for (const std::string& line : table) EXPECT_LE(columnsOf(line), 80u) << line;

    EXPECT_TRUE(isJson(folder_ / "one.json"));
    const std::string json = readFile(folder_ / "one.json");
    EXPECT_NE(json.find("\"run\": {\"players\": 3, \"games\": 300, \"seed\": 5, \"strategies\": "
                        "[\"path\", \"random\", \"top-salary\", \"never\", \"first-free\"]}"),
              std::string::npos)
        << json;

    const std::vector<std::string> rows = linesOf(readFile(folder_ / "one.csv"));
    ASSERT_EQ(rows.size(), 901u);
    EXPECT_EQ(rows[0], "game,seat,strategy,fortune,retirements,awards");
    EXPECT_EQ(rows[4].rfind("2,1,never,0,0,0", 0), 0u);  // seat 4 of the run plays never
    const std::string svg = readFile(folder_ / "one.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("Final fortunes: 300 games of 3 players, seed 5"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

    // Another seed plays other games.
    EXPECT_NE(withoutTimings(lab("--players 3 --games 300 --seed 6 --strategies path,random").out),
              withoutTimings(lab("--players 3 --games 300 --seed 5 --strategies path,random").out));
}

// One game of two players, one seat a strategy: "1 game", and no interval
// anywhere, since one fortune has no spread to tell it from.
TEST_F(LabProgram, OneGameIsOneGameAndItsMeansHaveNoInterval) {
    const Outcome outcome = lab(
        "--players 2 --games 1 --seed 3 --strategies path,random --svg one.svg --json one.json");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string svg = readFile(folder_ / "one.svg");
    EXPECT_NE(svg.find(">Final fortunes: 1 game of 2 players, seed 3</text>"), std::string::npos);
    EXPECT_NE(svg.find(">interval n/a</text>"), std::string::npos);
    EXPECT_EQ(svg.find("\u00B1\u00A30<"), std::string::npos);
    // The legend's bar only.
    const std::string bar = "<g class=\"mean-interval\">";
    EXPECT_EQ(svg.find(bar, svg.find(bar) + 1), std::string::npos);
    const std::vector<std::string> table = linesOf(outcome.out);
    ASSERT_GE(table.size(), 3u);
    for (int row : {1, 2}) EXPECT_NE(table[row].find("  n/a  "), std::string::npos) << table[row];
    const std::string json = readFile(folder_ / "one.json");
    EXPECT_NE(json.find("\"mean_95_low\": null,\n      \"mean_95_high\": null,"),
              std::string::npos);
}

TEST_F(LabProgram, BadOptionsGetOneLineAndStatusTwo) {
    for (const std::string& arguments : std::vector<std::string>{
             "--players 4 --games 10 --seed 1 --strategies never --turbo",
             "--players 4 --games 10 --seed 1 --strategies never,greedy",
             "--players 7 --games 10 --seed 1 --strategies never",
             "--players 4 --games 0 --seed 1 --strategies never",
             "--players 4 --games 10 --seed 1 --strategies never --threads 0",
             "--players 4 --games 10 --seed 1 --strategies never --svg nowhere/chart.svg",
             "--players 4 --games 10 --seed 1 --strategies never --csv .",
             "--players 4 --games 10 --seed 1 --strategies never --json " + std::string(200, 'j') +
                 "/x.json",
             "--players 4 --games 10 --seed 1 --strategies never --no-such-option-" +
                 std::string(100, 'o'),
         }) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = lab(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(linesOf(outcome.err).size(), 1u) << outcome.err;
        EXPECT_EQ(outcome.err.rfind("trudgemere-lab: ", 0), 0u) << outcome.err;
        EXPECT_LE(columnsOf(outcome.err), 81u) << outcome.err;
    }
    EXPECT_EQ(filesLeft(), std::vector<std::string>{});
    EXPECT_EQ(lab("--players 4 --games 10 --seed 1 --strategies never --turbo").err,
              "trudgemere-lab: unknown option '--turbo' (see --help)\n");
}

TEST_F(LabProgram, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    const Outcome outcome = lab(
        "--players 2 --games 10 --seed 1 --strategies path --svg chart.svg --csv nowhere/rows.csv");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "trudgemere-lab: cannot write 'nowhere/rows.csv': No such file or directory\n");
    EXPECT_EQ(filesLeft(), std::vector<std::string>{});
}

TEST_F(LabProgram, AFileThatFailsHalfWayIsRemoved) {
    // Files may grow to 16 KiB: the chart fits, the CSV of 4000 rows does not.
    const Outcome outcome = lab(
        "--players 4 --games 1000 --seed 2 --strategies path,never --svg chart.svg --csv rows.csv",
        "trap '' XFSZ; ulimit -f 16;");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "trudgemere-lab: cannot write 'rows.csv': File too large\n");
    EXPECT_NE(outcome.out.find("total games     1,000"), std::string::npos);
    EXPECT_EQ(filesLeft(), std::vector<std::string>{"chart.svg"});
}

// A long run in a real terminal: the progress line comes once the run has
// taken a second and stays on its one row, shorter than the window, however
// narrow; Ctrl-C leaves no temporary file behind.
TEST_F(LabProgram, OnATerminalAProgressLineShowsAndABreakLeavesNoFile) {
    for (const int width : {20, 50, 100}) {
        SCOPED_TRACE(width);
        // A server of its own for each window, so that none meets the last one
        // as it shuts down.
        trudgemere::testing::TmuxPane pane;
        pane.socketPath = (folder_ / ("tmux-" + std::to_string(width) + ".sock")).string();
        pane.session = "lab";
        const std::string command =
            "trap '' INT; " + quote(TRUDGEMERE_LAB_BINARY) +
            " --players 4 --games 2000000 --seed 1 --strategies path --threads 2"
            " --csv rows.csv; status=$?; echo; echo ended $status; sleep 60";
        pane.tmux("new-session -d -s lab -x " + std::to_string(width) + " -y 10 -c " +
                  quote(folder_.string()) + " " + quote("sh -c " + quote(command)));
        ASSERT_TRUE(pane.waitForText(" left", std::chrono::seconds(30))) << pane.paneText();
        // Long enough for several redraws, each over the last.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        const std::vector<std::string> rows = pane.pane();
        ASSERT_FALSE(rows.empty());
        const std::string line = rows[0];
        EXPECT_NE(line.find(" left"), std::string::npos) << line;
        EXPECT_LT(line.find_last_not_of(' ') + 1, static_cast<std::size_t>(width)) << line;
        for (std::size_t r = 1; r < rows.size(); ++r)
            EXPECT_EQ(rows[r].find_first_not_of(' '), std::string::npos) << pane.paneText();
        if (width == 100) {
            EXPECT_EQ(line.rfind("[", 0), 0u) << line;
            EXPECT_NE(line.find("/2,000,000 games  "), std::string::npos) << line;
            EXPECT_NE(line.find(" games/s  "), std::string::npos) << line;
        }
        pane.press("C-c");
        EXPECT_TRUE(pane.waitForText("ended 130")) << pane.paneText();
        pane.tmux("kill-server");
        fs::remove(pane.socketPath);
        EXPECT_EQ(filesLeft(), std::vector<std::string>{});
    }
}

// "-", and any path to the file standard output is open on, write there in
// place of the table; the link that led there is left as it was.
TEST_F(LabProgram, StandardOutputTakesAFileInPlaceOfTheTable) {
    ASSERT_EQ(lab(smallRun + " --csv plain.csv").status, 0);
    const std::string csv = readFile(folder_ / "plain.csv");
    const Outcome dash = lab(smallRun + " --csv -");
    EXPECT_EQ(dash.status, 0);
    EXPECT_EQ(dash.err, "");
    EXPECT_EQ(dash.out, csv);

    const Outcome json = lab(smallRun + " --json -");
    EXPECT_EQ(json.status, 0);
    std::ofstream(folder_ / "stdout.json") << json.out;
    EXPECT_TRUE(isJson(folder_ / "stdout.json")) << json.out;

    // As root, a link like /dev/stdout in the folder stands in for it, so
    // that nothing of the system's /dev is at stake.
    const std::string standardOutput = isRoot() ? "stdout-link" : "/dev/stdout";
    if (isRoot()) fs::create_symlink("/proc/self/fd/1", folder_ / "stdout-link");
    for (const std::string output : {"> out.txt", "| cat > out.txt"}) {
        SCOPED_TRACE(output);
        const Outcome through = lab(smallRun + " --csv " + standardOutput, "", output);
        EXPECT_EQ(through.status, 0);
        EXPECT_EQ(through.err, "");
        EXPECT_EQ(through.out, csv);
    }
    const Outcome both = lab(smallRun + " --csv - --json " + standardOutput);
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err, "trudgemere-lab: --csv and --json both write to standard output\n");
    if (isRoot()) {
        EXPECT_EQ(typeOf(folder_ / "stdout-link"), 'l');
        EXPECT_EQ(fs::read_symlink(folder_ / "stdout-link"), "/proc/self/fd/1");
    }
}

// A link to a regular file: the file it leads to (relative to the link's
// folder) is replaced whole, keeping its permissions, and the link stays a
// link. A link to nothing is refused rather than followed.
TEST_F(LabProgram, ALinkToAFileHasItsFileReplacedAndStaysALink) {
    ASSERT_EQ(lab(smallRun + " --csv plain.csv").status, 0);
    fs::create_directories(folder_ / "data");
    fs::create_directories(folder_ / "links");
    std::ofstream(folder_ / "data" / "rows.csv") << "old rows\n";
    fs::permissions(folder_ / "data" / "rows.csv",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("../data/rows.csv", folder_ / "links" / "rows.csv");

    const Outcome outcome = lab(smallRun + " --csv links/rows.csv");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(typeOf(folder_ / "links" / "rows.csv"), 'l');
    EXPECT_EQ(fs::read_symlink(folder_ / "links" / "rows.csv"), "../data/rows.csv");
    EXPECT_EQ(readFile(folder_ / "data" / "rows.csv"), readFile(folder_ / "plain.csv"));
    EXPECT_EQ(fs::status(folder_ / "data" / "rows.csv").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (const char* folder : {"data", "links"}) {
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / folder), {}), 1) << folder;
    }

    const Outcome twice = lab(smallRun + " --csv data/rows.csv --svg links/rows.csv");
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.err, "trudgemere-lab: --csv and --svg both name 'links/rows.csv'\n");
    // Two names of one new file, too.
    const Outcome fresh = lab(smallRun + " --csv data/new.csv --svg links/../data/new.csv");
    EXPECT_EQ(fresh.status, 2);
    EXPECT_EQ(fresh.err, "trudgemere-lab: --csv and --svg both name 'links/../data/new.csv'\n");
    EXPECT_EQ(typeOf(folder_ / "data" / "new.csv"), '-');

    fs::create_symlink("missing.csv", folder_ / "dangling.csv");
    const Outcome dangling = lab(smallRun + " --csv dangling.csv");
    EXPECT_EQ(dangling.status, 2);
    EXPECT_EQ(dangling.err,
              "trudgemere-lab: cannot write 'dangling.csv': it is a dangling symbolic link\n");
    EXPECT_EQ(typeOf(folder_ / "dangling.csv"), 'l');
    EXPECT_EQ(typeOf(folder_ / "missing.csv"), '-');
}

// A FIFO gets the bytes in place, for the reader at its other end; a device,
// named or behind a link, is written and never replaced. As root the device
// is reached only through a link in the folder.
TEST_F(LabProgram, AFifoAndADeviceAreWrittenInPlace) {
    ASSERT_EQ(lab(smallRun + " --csv plain.csv").status, 0);
    ASSERT_EQ(::mkfifo((folder_ / "rows.fifo").c_str(), 0600), 0);
    const Outcome fifo =
        lab(smallRun + " --csv rows.fifo", "timeout 60 cat rows.fifo > got.csv & reader=$!;",
            "> out.txt; status=$?; wait $reader; exit $status");
    EXPECT_EQ(fifo.status, 0) << fifo.err;
    EXPECT_EQ(readFile(folder_ / "got.csv"), readFile(folder_ / "plain.csv"));
    EXPECT_EQ(typeOf(folder_ / "rows.fifo"), 'p');

    fs::create_symlink("/dev/null", folder_ / "null-link");
    std::vector<std::string> devices{"null-link"};
    if (!isRoot()) devices.push_back("/dev/null");
    for (const std::string& device : devices) {
        SCOPED_TRACE(device);
        // Two files cannot share one device either.
        const Outcome two = lab(smallRun + " --svg " + device + " --json " + device);
        EXPECT_EQ(two.status, 2);
        EXPECT_EQ(two.err, "trudgemere-lab: --svg and --json both name '" + device + "'\n");
        const Outcome one = lab(smallRun + " --svg " + device);
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_NE(one.out.find("total games"), std::string::npos);
    }
    EXPECT_EQ(typeOf(folder_ / "null-link"), 'l');
    EXPECT_EQ(fs::read_symlink(folder_ / "null-link"), "/dev/null");
    EXPECT_EQ(typeOf("/dev/null"), 'c');
    std::vector<std::string> left = filesLeft();
    EXPECT_EQ(left, (std::vector<std::string>{"got.csv", "null-link", "plain.csv", "rows.fifo"}));
}

// A value may start with "-" (it is the next argument whatever it is), but
// after "--" nothing is an option, and the lab takes no other arguments.
TEST_F(LabProgram, APathMayStartWithADashButDoesNotFollowTheEndOfOptions) {
    const Outcome named = lab(smallRun + " --csv -rows.csv");
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(typeOf(folder_ / "-rows.csv"), 'f');
    fs::remove(folder_ / "-rows.csv");

    const Outcome after = lab(smallRun + " -- -rows.csv");
    EXPECT_EQ(after.status, 2);
    EXPECT_EQ(after.out, "");
    EXPECT_EQ(after.err, "trudgemere-lab: unexpected argument '-rows.csv' (see --help)\n");
    EXPECT_EQ(lab(smallRun + " --csv=-rows.csv --").status, 0);
    EXPECT_EQ(filesLeft(), std::vector<std::string>{"-rows.csv"});
}

TEST_F(LabProgram, HelpListsEveryOptionAndStrategyInEightyColumns) {
    const Outcome outcome = lab("--help");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    for (const char* name : {"never", "first-free", "random", "top-salary", "path"}) {
        EXPECT_NE(outcome.out.find(std::string("  ") + name + " "), std::string::npos) << name;
    }
    for (const char* option :
         {"--players N", "--games G", "--seed S", "--strategies A,B", "--threads T", "--svg FILE",
          "--csv FILE", "--json FILE", "-h, --help", "--version", "  --  "}) {
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
    }
    for (const std::string& line : linesOf(outcome.out)) EXPECT_LE(columnsOf(line), 80u) << line;
    EXPECT_EQ(lab("-h").out, outcome.out);
}

TEST_F(LabProgram, VersionNamesTheGamesVersionAndTheLicence) {
    const Outcome outcome = lab("--version");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const std::vector<std::string> lines = linesOf(outcome.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "trudgemere-lab " + programVersion());
    EXPECT_EQ(lines.back(), "Released under the MIT (Expat) licence.");
    // Nothing is played, whatever else is given.
    EXPECT_EQ(lab(smallRun + " --csv rows.csv --version").out, outcome.out);
    EXPECT_EQ(filesLeft(), std::vector<std::string>{});
}

}  // namespace
}  // namespace trudgemere::lab
