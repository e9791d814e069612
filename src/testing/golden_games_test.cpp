// The seeded games still show and store exactly what the stored digests say.
// After a change that alters screens or record files on purpose, remake them
// with `make golden` (see golden/README.md) and commit golden/screens.txt.
// When a game differs, the failure shows where: the first screen that is not
// as stored, beside the stored one, or the first line of what it left.
#include "testing/golden_games.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/shell_support.h"

namespace trudgemere::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> storedDigests() {
    std::ifstream file(std::string(TRUDGEMERE_SOURCE_DIR) + "/golden/screens.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// A field of a digest line ("screens", "digest" ...): the word after its name.
std::string fieldOf(const std::string& line, const std::string& name) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (word == name && words >> word) return word;
    }
    return "";
}

// What the stored and the present digest lines of a game tell by themselves.
std::string whatTheLinesTell(const std::string& stored, const std::string& now) {
    std::string out;
    if (fieldOf(stored, "players") != fieldOf(now, "players")) {
        out += "  it has " + fieldOf(now, "players") + " players, not " +
               fieldOf(stored, "players") + "\n";
    }
    if (fieldOf(stored, "screens") != fieldOf(now, "screens")) {
        out += "  it has " + fieldOf(now, "screens") + " screens, not " +
               fieldOf(stored, "screens") + "\n";
    }
    out += fieldOf(stored, "digest") != fieldOf(now, "digest")
               ? "  its screens, end, transcript or listing differ\n"
               : "  its screens, end, transcript and listing are as stored\n";
    out += fieldOf(stored, "files") != fieldOf(now, "files") ? "  its record files differ\n"
                                                             : "  its record files are as stored\n";
    return out;
}

// Why golden game `seed` is not as stored, for a person to read. The stored
// side is that game as the commit that made golden/screens.txt shows it
// (scripts/golden-expected builds that commit's trudgemere_golden once and
// keeps it in the build folder); the other is this build's. Both dumps are
// left in BUILD/golden-expected/ for a look in full. When the stored side
// cannot be had, says why and what the digest lines alone tell.
std::string explainDifference(int seed, const std::string& stored, const std::string& now) {
    const std::string game = std::to_string(seed);
    const std::string after =
        seed == 1 ? "the first game" : "played after games 1 to " + std::to_string(seed - 1);
    std::string out = "golden game " + game + " (" + after +
                      ") is not as golden/screens.txt holds it:\n  stored: " + stored +
                      "\n  now:    " + now + "\n" + whatTheLinesTell(stored, now);
    const fs::path folder = fs::path(TRUDGEMERE_BUILD_DIR) / "golden-expected";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const fs::path nowFile = folder / ("game-" + game + "-now.txt");
    const fs::path storedFile = folder / ("game-" + game + "-stored.txt");
    const fs::path notesFile = folder / ("game-" + game + "-stored-notes.txt");
    const GoldenShow actual = showGoldenGame(seed);
    std::ofstream(nowFile, std::ios::binary) << actual.dump;

    const std::string command =
        quote(std::string(TRUDGEMERE_SOURCE_DIR) + "/scripts/golden-expected") + " " +
        quote(TRUDGEMERE_BUILD_DIR) + " " + game;
    const int status = std::system(
        (command + " > " + quote(storedFile) + " 2> " + quote(notesFile) + " < /dev/null").c_str());
    out += readFile(notesFile);
    const std::string compare = "diff " + storedFile.string() + " " + nowFile.string() + "\n";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        out += "the stored screens cannot be shown (see above): only the lines tell what differs\n";
        out += "this build's game " + game + ", screen by screen: " + nowFile.string() + "\n";
        out += "to compare by hand once that is mended: " + command + " > " + storedFile.string() +
               " && " + compare;
        out +=
            "or build trudgemere_golden at the commit that last changed golden/screens.txt and "
            "run `trudgemere_golden --show " +
            game + "` there\n";
        return out;
    }
    std::string error;
    const std::optional<GoldenDump> expected = readDump(readFile(storedFile), error);
    if (!expected) {
        return out + "the stored screens in " + storedFile.string() + " cannot be read: " + error +
               "\nthis build's: " + nowFile.string() + "\n";
    }
    if (expected->digestLine != stored) {
        out += "beware: that commit plays it as \"" + expected->digestLine +
               "\", not as stored, so its screens may not be the stored ones\n";
    }
    const std::string difference = dumpDifference(*expected, *readDump(actual.dump, error));
    out += difference.empty() ? "the two dumps show no difference\n"
                              : "expected: as stored; actual: this build\n" + difference;
    return out + "both in full: " + compare;
}

TEST(GoldenGames, EveryScreenAndRecordFileIsAsStored) {
    const std::vector<std::string> stored = storedDigests();
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(goldenGameCount))
        << "golden/screens.txt is missing or short: run `make golden`";
    const std::vector<std::string> now = goldenDigests();
    std::vector<int> differing;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (now[i] != stored[i]) differing.push_back(static_cast<int>(i) + 1);
    }
    if (differing.empty()) return;
    std::string games;
    for (std::size_t i = 0; i < differing.size() && i < 20; ++i) {
        games += (i == 0 ? "" : ", ") + std::to_string(differing[i]);
    }
    if (differing.size() > 20) games += ", ...";
    const int first = differing.front();
    ADD_FAILURE() << differing.size() << " of the " << goldenGameCount
                  << " golden games are not as stored (games " << games << ")\n"
                  << explainDifference(first, stored[first - 1], now[first - 1]);
}

// A game's show is played in the sequence (game 2 after game 1) and holds each
// screen its digest counts; asked for one screen, it holds that one alone.
TEST(GoldenGames, AShowIsOfTheGameItsDigestLineCounts) {
    const std::string line = goldenDigests(2)[1];
    const GoldenShow show = showGoldenGame(2);
    ASSERT_EQ(show.dump.substr(0, show.dump.find('\n')), line);
    EXPECT_NE(line.find(" screens " + std::to_string(show.screens) + " "), std::string::npos);
    int screens = 0;
    for (std::size_t at = 0; (at = show.dump.find("\n== screen ", at)) != std::string::npos; ++at) {
        ++screens;
    }
    EXPECT_EQ(screens, show.screens);

    const std::size_t seventh = show.dump.find("\n== screen 7 ") + 1;
    const std::size_t eighth = show.dump.find("\n== screen 8 ") + 1;
    EXPECT_EQ(showGoldenGame(2, 7).dump, line + "\n" + show.dump.substr(seventh, eighth - seventh));
}

struct Refusal {
    const char* arguments;
    const char* error;
};

// trudgemere_golden names a bad argument in one line and exits with status 2.
TEST(GoldenGames, TheToolRefusesBadArgumentsInOneLine) {
    const Refusal refusals[] = {
        {"0", "the game count must be a whole number from 1, not '0'"},
        {"12x", "the game count must be a whole number from 1, not '12x'"},
        {"3 4", "unexpected argument '4'"},
        {"--shwo 3", "unknown option '--shwo'"},
        {"--show", "--show needs a game number"},
        {"--show -1", "--show needs a game number from 1, not '-1'"},
        {"--show 3 --show 4", "--show is given twice"},
        {"--screen 2", "--screen goes with --show"},
        {"--show 1 --screen x", "--screen needs a screen number from 1, not 'x'"},
        {"5 --show 1", "the game count '5' does not go with --show"},
        {"--show 1 --screen 100000", "--screen 100000: game 1 has 313 screens"},
    };
    const std::string errors = ::testing::TempDir() + "golden-refusal.txt";
    for (const Refusal& refusal : refusals) {
        const int status = std::system((quote(TRUDGEMERE_GOLDEN_BINARY) + " " + refusal.arguments +
                                        " > /dev/null 2> " + quote(errors))
                                           .c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << refusal.arguments;
        EXPECT_EQ(readFile(errors), std::string("trudgemere_golden: ") + refusal.error + "\n")
            << refusal.arguments;
    }
}

}  // namespace
}  // namespace trudgemere::testing
