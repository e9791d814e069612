// The real program with files and pipes in place of a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "portable/journal_format.h"
#include "session/journaled_game.h"
#include "testing/shell_support.h"

namespace trudgemere {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        char folderTemplate[] = "/tmp/trudgemere-program-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        folder_ = folderTemplate;
    }
    void TearDown() override {
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    // Runs the game in the folder with the given input redirection; the exit
    // status (or -1 when it did not end by itself within the time-out).
    int run(const std::string& input, const std::string& environment = "") {
        const std::string command = "cd '" + folder_.string() + "' && timeout -s KILL 20 env " +
                                    environment + " '" + TRUDGEMERE_BINARY + "' " + input +
                                    " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 137) return -1;
        return WEXITSTATUS(status);
    }

    fs::path folder_;
};

TEST_F(Program, InputThatEndsEndsTheGameAtOnceSavingNothing) {
    std::ofstream(folder_ / "keys.txt") << "2\nAnn\nBob";  // the last line without its LF
    for (const char* input : {"< /dev/null", "<&-", "< keys.txt"}) {
        EXPECT_EQ(run(input), 1) << input;
        // Answers given are kept, to be carried on; with none there is nothing to keep.
        const bool answered = std::string(input) == "< keys.txt";
        EXPECT_EQ(readFile(folder_ / "err.txt"),
                  std::string("trudgemere: the input ended before the game did; nothing was "
                              "saved.\n") +
                      (answered ? "trudgemere: the game is kept in TRJOURNAL.TXT; 'trudgemere "
                                  "--resume' carries it on.\n"
                                : ""))
            << input;
        EXPECT_EQ(fs::exists(folder_ / "TRJOURNAL.TXT"), answered) << input;
        const std::string out = readFile(folder_ / "out.txt");
        EXPECT_NE(out.find("How many players (1-6):"), std::string::npos) << input;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "escape sequences in the transcript";
        EXPECT_EQ(out.back(), '\n');
        EXPECT_FALSE(fs::exists(folder_ / "TR.TXT"));
        EXPECT_FALSE(fs::exists(folder_ / "TR3.TXT"));
    }
    const std::string out = readFile(folder_ / "out.txt");
    EXPECT_NE(out.find("that is):Ann\n"), std::string::npos) << out;
    EXPECT_NE(out.find("game):Bob\n"), std::string::npos) << out;
}

// The command line, GNU style: help and version on standard output with
// status 0; anything else it does not know, one line on standard error that
// names it and points to --help, status 2, and no game.
TEST_F(Program, OptionsAreReadAsGnuProgramsReadThem) {
    const struct {
        const char* arguments;
        int status;
        std::string out;  // a part of standard output
        std::string err;  // standard error, whole
    } cases[] = {
        {"--help", 0, "Usage: trudgemere [OPTION]...", ""},
        {"-h", 0, "  --resume    carry on the unfinished game", ""},
        {"--version", 0, "trudgemere 4.07\n", ""},
        {"--frobnicate", 2, "",
         "trudgemere: unknown option '--frobnicate'\nTry 'trudgemere --help' for more "
         "information.\n"},
        {"TR.TXT", 2, "",
         "trudgemere: unexpected argument 'TR.TXT'\nTry 'trudgemere --help' for more "
         "information.\n"},
        {"--seed", 2, "",
         "trudgemere: option '--seed' needs a number\nTry 'trudgemere --help' for more "
         "information.\n"},
        {"--seed=-3", 2, "",
         "trudgemere: invalid seed '-3' (a whole number from 0 to 4294967295)\nTry "
         "'trudgemere --help' for more information.\n"},
        {"--seed 4294967296", 2, "",
         "trudgemere: invalid seed '4294967296' (a whole number from 0 to 4294967295)\nTry "
         "'trudgemere --help' for more information.\n"},
        {"--resume --new", 2, "",
         "trudgemere: --resume and --new cannot both be given\nTry 'trudgemere --help' for "
         "more information.\n"},
        {"-- --help", 2, "",
         "trudgemere: unexpected argument '--help'\nTry 'trudgemere --help' for more "
         "information.\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(std::string(c.arguments) + " < /dev/null"), c.status) << c.arguments;
        EXPECT_NE(readFile(folder_ / "out.txt").find(c.out), std::string::npos) << c.arguments;
        EXPECT_EQ(readFile(folder_ / "err.txt"), c.err) << c.arguments;
        EXPECT_FALSE(fs::exists(folder_ / "TRJOURNAL.TXT")) << c.arguments;
    }
    // The help tells where the game keeps its files, in one screen.
    run("--help");
    const std::string help = readFile(folder_ / "out.txt");
    for (const char* told : {"--seed N", "--new", "--version", "TR.TXT", "TRJOURNAL.TXT"}) {
        EXPECT_NE(help.find(told), std::string::npos) << told;
    }
    EXPECT_LE(std::count(help.begin(), help.end(), '\n'), 24);
}

// The same seed and the same answers give the same game.
TEST_F(Program, ASeedGivesTheSameGameEveryTime) {
    std::ofstream(folder_ / "keys.txt") << "1\nAnn\nA\nB\nC\nD\nE\n";  // up to the first offer
    std::string first;
    for (const char* seed : {"--seed 2026", "--seed 2026", "--seed=77"}) {
        EXPECT_EQ(run(std::string(seed) + " --new < keys.txt"), 1) << seed;
        const std::string out = readFile(folder_ / "out.txt");
        if (first.empty()) first = out;
        EXPECT_EQ(out == first, std::string(seed) != "--seed=77") << seed;
    }
}

TEST_F(Program, PipedNamesAreUTF8OrCodePage437AndCutByCharacters) {
    std::ofstream(folder_ / "keys.txt")
        << "1\n"
           "Zo\xC3\xA9 \xC2\xA3"
           "5 \xC3\x89\xC3\x9C \xC3\xA7\xC3\xB1 \xE2\x82\xAC\xC3\xA5 123456\n"  // € has no place
           "\x82l\x8Ane \x9C"
           "9\n"                                          // written in code page 437
           "Bj\xC3\xB6rk Gu\xC3\xB0mundsd\xC3\xB3ttir\n"  // ð is written as d
           "\xC3"
           "Cid\n"  // a lone lead byte
           "Dee\nEve\n0\n";
    EXPECT_EQ(run("< keys.txt"), 1);
    const std::string out = readFile(folder_ / "out.txt");
    // The year's list shows the names as kept: 20 and 17 characters at most.
    EXPECT_NE(out.find("\nZo\u00e9 \u00a3"
                       "5 \u00c9\u00dc \u00e7\u00f1 \u00e5 12345\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" 1 -  \u00e9l\u00e8ne \u00a3"
                       "9  \n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" 2 -  Bj\u00f6rk Gudmundsd\u00f3t  \n"), std::string::npos) << out;
    EXPECT_NE(out.find(" 3 -  \u251c"
                       "Cid  \n"),
              std::string::npos)
        << out;  // 0xC3 is ├
}

// A journal line with its checksum.
std::string withSum(const std::string& payload) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", crc32(payload));
    return payload + " #" + digits + "\n";
}

// A journal that cannot be carried on, in each way one can be bad: one line on
// standard error says what is wrong and where the journal is kept, the file
// is kept aside byte for byte, and a new game begins and plays. A journal
// torn as it was begun is no game at all: nothing is said or kept.
TEST_F(Program, ABadJournalIsNamedInOneLineKeptAsideUntouchedAndANewGameBegins) {
    // The journal spoilt: a two-player game stopped in its set-up.
    std::ofstream(folder_ / "keys.txt") << "2\nAnn\nA1\nA2\nA3\nA4\nA5\nBo";
    ASSERT_EQ(run("--seed 5 < keys.txt"), 1);
    std::vector<std::string> lines;  // each with its LF
    {
        std::istringstream in(readFile(folder_ / "TRJOURNAL.TXT"));
        for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    }
    ASSERT_GT(lines.size(), 12u);
    const auto joined = [](const std::vector<std::string>& parts) {
        std::string text;
        for (const std::string& part : parts) text += part;
        return text;
    };
    const auto edited = [&](std::size_t line, const std::string& payload, bool replace) {
        std::vector<std::string> parts = lines;
        if (replace) parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(line) - 1);
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(line) - 1, withSum(payload));
        return joined(parts);
    };
    std::vector<std::string> flipped = lines;
    flipped[9][5] ^= 1;  // a byte of line 10, its checksum now wrong
    std::string garbage;
    for (std::uint32_t x = 1, i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        garbage += static_cast<char>(x >> 23);
    }
    std::vector<std::string> misSummed = lines;
    for (std::size_t i = 2; i < misSummed.size(); ++i) {
        char& digit = misSummed[i][misSummed[i].size() - 2];
        digit = digit == '0' ? '1' : '0';
    }
    const struct {
        const char* name;
        std::string journal;
        std::string problem;  // empty: no game at all
    } cases[] = {
        {"another version", edited(2, "version 3.99", true),
         "it was written by version 3.99 of the game"},
        {"damaged in the middle", joined(flipped), "line 10 is damaged"},
        {"binary garbage", garbage, "it is not a journal of this game"},
        {"huge", joined(lines) + std::string(largestJournal, '\n'),
         "it is larger than any game's journal"},
        {"wrong checksums", joined(misSummed), "line 3 is damaged"},
        {"a key no terminal gives", edited(9, "key 7", false), "line 9 is damaged"},
        {"another game's", edited(4, "year 2026", false),
         "it does not fit the game: the game asked for a record file where the journal holds "
         "the year (entry 1)"},
        {"torn as it was begun", lines[0].substr(0, 12), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().rfind("TRJOURNAL", 0) == 0) fs::remove(entry);
        }
        std::ofstream(folder_ / "TRJOURNAL.TXT", std::ios::binary) << c.journal;
        std::ofstream(folder_ / "keys.txt") << "1\nZed\n";
        EXPECT_EQ(run("< keys.txt"), 1);

        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("TRJOURNAL-", 0) == 0) aside.push_back(name);
        }
        const std::string notice =
            c.problem.empty() || aside.empty()
                ? ""
                : "trudgemere: the unfinished game in TRJOURNAL.TXT cannot be carried on: " +
                      c.problem + ". It is kept as " + aside[0] + ".\n";
        // The journal set aside is told first, before the game takes the screen.
        EXPECT_EQ(readFile(folder_ / "err.txt"),
                  notice +
                      "trudgemere: the input ended before the game did; nothing was saved.\n"
                      "trudgemere: the game is kept in TRJOURNAL.TXT; 'trudgemere --resume' "
                      "carries it on.\n");
        ASSERT_EQ(aside.size(), c.problem.empty() ? 0u : 1u);
        if (!aside.empty()) {
            EXPECT_TRUE(readFile(folder_ / aside[0]) == c.journal)
                << "the journal kept was changed";
        }

        // The new game's journal, and its screen.
        const Result<std::optional<UnfinishedGame>> played =
            examineJournal(readFile(folder_ / "TRJOURNAL.TXT"));
        ASSERT_TRUE(played && *played) << (played ? "no answer in it" : played.reason());
        EXPECT_EQ(describeGame((*played)->summary), "1 player (Zed), being set up");
        EXPECT_NE(readFile(folder_ / "out.txt").find("(That's you, that is):Zed\n"),
                  std::string::npos);
    }
}

// The input ends at each "Press RETURN" of the end sequence in turn, after
// none, some or all of the record files were saved: the program says which.
class ProgramEnd : public Program, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramEnd, InputEndingInTheEndSequenceNamesExactlyTheFilesSaved) {
    const std::string library = testing::fakeTimeLibrary();
    if (library.empty()) GTEST_SKIP() << "libfaketime is not installed (package faketime)";
    const int returns = GetParam();  // the "Press RETURN" answers given
    std::ofstream(folder_ / "clock") << "@2026-01-01 10:00:00 x50\n";
    std::ofstream keys(folder_ / "keys.txt");
    keys << "1\nAnn\nBob\nCid\nDee\nEve\nFay\n";
    for (int year = 0; year < 31; ++year) keys << "0\n";
    for (int answer = 0; answer < returns; ++answer) keys << "\n";
    keys.close();
    const int status = run("< keys.txt", testing::fakeTimeEnvironment(library, folder_ / "clock"));

    std::vector<std::string> onDisk;
    for (const char* name : {"TR.TXT", "TR2.TXT", "TR3.TXT"}) {
        if (fs::exists(folder_ / name)) onDisk.push_back(name);
    }
    // The players' table is saved after the results, the people's table and
    // the statistics after the players' table is shown; the end has 7 prompts.
    const std::vector<std::vector<std::string>> expected = {
        {}, {"TR.TXT"}, {"TR.TXT", "TR2.TXT", "TR3.TXT"}};
    EXPECT_EQ(onDisk, expected[std::min(returns, 2)]);
    if (returns == 7) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readFile(folder_ / "err.txt"), "");
        return;
    }
    EXPECT_EQ(status, 1);
    std::string named = "nothing was saved";
    if (onDisk.size() == 1) named = onDisk[0] + " was saved";
    if (onDisk.size() == 3)
        named = onDisk[0] + ", " + onDisk[1] + " and " + onDisk[2] + " were saved";
    EXPECT_EQ(readFile(folder_ / "err.txt"),
              "trudgemere: the input ended before the game did; " + named +
                  ".\ntrudgemere: the game is kept in TRJOURNAL.TXT; 'trudgemere --resume' "
                  "carries it on.\n");
}

INSTANTIATE_TEST_SUITE_P(EveryPrompt, ProgramEnd, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "After" + std::to_string(info.param) + "Returns";
                         });

}  // namespace
}  // namespace trudgemere
