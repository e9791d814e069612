#include "platform/terminfo_capabilities.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "portable/colour_mode.h"
#include "testing/shell_support.h"
#include "testing/terminal_profiles.h"

namespace trudgemere {
namespace {

namespace fs = std::filesystem;
using testing::quote;
using testing::run;

// A terminfo folder of the test's own, set as $TERMINFO for as long as the
// fixture lives (the library looks there first), with entries compiled by tic.
class TerminfoCapabilities : public ::testing::Test {
  protected:
    void SetUp() override {
        char folderTemplate[] = "/tmp/trudgemere-terminfo-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        folder_ = folderTemplate;
        if (const char* old = std::getenv("TERMINFO")) oldTerminfo_ = old;
    }
    void TearDown() override {
        if (oldTerminfo_)
            ::setenv("TERMINFO", oldTerminfo_->c_str(), 1);
        else
            ::unsetenv("TERMINFO");
        fs::remove_all(folder_);
    }
    // Compiles `source` into the folder and points $TERMINFO at it.
    bool compile(const std::string& source) {
        std::ofstream(folder_ / "entries.src") << source;
        ::setenv("TERMINFO", folder_.c_str(), 1);
        return std::system(("tic -x -o " + quote(folder_.string()) + " " +
                            quote((folder_ / "entries.src").string()) + " 2>/dev/null")
                               .c_str()) == 0;
    }
    // The entry of `term` has the capability, as infocmp prints it.
    static bool infocmpLists(const std::string& term, const std::string& capability) {
        const std::string entry = run("infocmp -1 " + quote(term));
        return entry.find("\t" + capability + "=") != std::string::npos ||
               entry.find("\t" + capability + ",") != std::string::npos;
    }

    fs::path folder_;
    std::optional<std::string> oldTerminfo_;
};

// Each profile the painter is tested against is what the reader finds in the
// machine's entry, and agrees with infocmp's listing of the same entry.
TEST_F(TerminfoCapabilities, TheProfilesAreWhatTheEntriesList) {
    if (std::system("command -v infocmp >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "infocmp is not installed (package ncurses-bin)";
    int found = 0;
    for (const auto& profile : testing::terminalProfiles) {
        SCOPED_TRACE(profile.term);
        if (run("infocmp " + quote(profile.term)).empty()) continue;  // no entry on this machine
        ++found;
        const TerminalCapabilities read = terminfoCapabilities(profile.term);
        EXPECT_EQ(read, profile.capabilities);
        EXPECT_EQ(read.repeat, infocmpLists(profile.term, "rep"));
        EXPECT_EQ(read.eraseCharacters, infocmpLists(profile.term, "ech"));
        EXPECT_EQ(read.backColourErase, infocmpLists(profile.term, "bce"));
        EXPECT_EQ(read.scrollUpDown,
                  infocmpLists(profile.term, "indn") && infocmpLists(profile.term, "rin"));
        EXPECT_EQ(read.insertDeleteLines,
                  infocmpLists(profile.term, "il") && infocmpLists(profile.term, "dl"));
        EXPECT_EQ(read.columnRowAddress,
                  infocmpLists(profile.term, "hpa") && infocmpLists(profile.term, "vpa"));
        EXPECT_EQ(read.scrollRegion, infocmpLists(profile.term, "csr"));
    }
    std::printf("[ figures  ] %d of the profiles' entries found on this machine\n", found);
}

TEST_F(TerminfoCapabilities, NoEntryGivesThePlainVt100) {
    EXPECT_EQ(terminfoCapabilities(nullptr), TerminalCapabilities::vt100());
    EXPECT_EQ(terminfoCapabilities(""), TerminalCapabilities::vt100());
    EXPECT_EQ(terminfoCapabilities("no-such-terminal-anywhere"), TerminalCapabilities::vt100());
}

// The colours an entry says its terminal shows decide whether it gets any.
TEST_F(TerminfoCapabilities, AnEntryWithoutColoursGetsNone) {
    const struct {
        const char* term;
        int colours;
        ColourMode mode;
    } cases[] = {
        {"vt100", 0, ColourMode::none},
        {"xterm", 8, ColourMode::ansi16},
        {"xterm-256color", 256, ColourMode::palette256},
        {"no-such-terminal-anywhere", -1, ColourMode::ansi16},
        {nullptr, -1, ColourMode::ansi16},
    };
    for (const auto& c : cases) {
        const char* name = c.term ? c.term : "(none)";
        EXPECT_EQ(terminfoColours(c.term), c.colours) << name;
        EXPECT_EQ(colourModeFor(nullptr, c.term, nullptr, terminfoColours(c.term)), c.mode) << name;
    }
    // 24-bit colour announced by the terminal itself holds over its entry.
    EXPECT_EQ(colourModeFor("truecolor", "vt100", nullptr, 0), ColourMode::trueColour);
}

// A capability counts only as the very sequence the painter sends; padding
// is left aside, and an entry of the player's own (in $TERMINFO) is read.
TEST_F(TerminfoCapabilities, OnlyTheSequencesThePainterSendsCount) {
    ASSERT_TRUE(
        compile("everything-padded|the painter's sequences with padding,\n"
                "\tbce, csr=\\E[%i%p1%d;%p2%dr$<5>, dl=\\E[%p1%dM, ech=\\E[%p1%dX$<2>,\n"
                "\thpa=\\E[%i%p1%dG, il=\\E[%p1%dL, indn=\\E[%p1%dS, rep=%p1%c\\E[%p2%{1}%-%db,\n"
                "\trin=\\E[%p1%dT, vpa=\\E[%i%p1%dd,\n"
                "other-sequences|the same capabilities sent otherwise,\n"
                "\tcsr=\\E[%p1%d;%p2%dr, dl=\\E[%p1%dM, ech=\\E[%p1%d@, hpa=\\E[%i%p1%dG,\n"
                "\til=\\E[%p1%dL, indn=\\E[%p1%dS, rep=%p1%c\\E[%p2%db, rin=\\E[%p1%dV,\n"
                "\tvpa=\\E[%i%p1%dd,\n"
                "halves|a column move without the row move, lines inserted but not deleted,\n"
                "\tcsr=\\E[%i%p1%d;%p2%dr, hpa=\\E[%i%p1%dG, il=\\E[%p1%dL, indn=\\E[%p1%dS,\n"));
    EXPECT_EQ(terminfoCapabilities("everything-padded"), TerminalCapabilities::all());
    // csr without %i counts rows from 0, rep without the decrement repeats
    // once too often, "@" inserts where "X" erases, "V" is not a scroll.
    TerminalCapabilities other;
    other.scrollRegion = false;
    other.columnRowAddress = true;
    other.insertDeleteLines = true;
    EXPECT_EQ(terminfoCapabilities("other-sequences"), other);
    EXPECT_EQ(terminfoCapabilities("halves"), TerminalCapabilities::vt100());
}

// The entry the README gives players inside tmux: tmux-256color with what
// tmux does beyond it, which is then everything the painter can use.
TEST_F(TerminfoCapabilities, TheReadmesEntryForTmuxGivesTheWholeSet) {
    if (run("infocmp tmux-256color").empty()) GTEST_SKIP() << "no tmux-256color entry here";
    const std::string readme = testing::readFile(TRUDGEMERE_SOURCE_DIR "/README.md");
    const auto start = readme.find("    tmux-256color-full|");
    ASSERT_NE(start, std::string::npos);
    std::string source;
    for (const auto& line :
         testing::linesOf(readme.substr(start, readme.find("EOF", start) - start)))
        source += line.substr(4) + "\n";  // the README's indent of a code block
    ASSERT_TRUE(compile(source)) << source;
    EXPECT_EQ(terminfoCapabilities("tmux-256color-full"), TerminalCapabilities::all());
}

}  // namespace
}  // namespace trudgemere
