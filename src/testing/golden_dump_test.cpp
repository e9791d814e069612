// Golden dumps written, read back and compared: a difference planted in one
// of two small dumps is reported at its screen, side by side, or at its line.
#include "testing/golden_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace trudgemere::testing {
namespace {

// One screen of a fixture: `text` written at row 5, column 11, in `colour`.
struct Shown {
    ScreenKind kind;
    std::string text;
    // Colour 7 is also what cells nobody wrote to show in these dumps, so a default fixture's
    // colour rows are 80 sevens.
    int colour = 7;
};

// The second text is 23 characters long, so written from column 11 it leaves the cursor at column
// 34. The tests below change this screen and rely on those numbers.
const std::vector<Shown> threeScreens = {{ScreenKind::paint, "Welcome"},
                                         {ScreenKind::prompt, "How many players (1-6):"},
                                         {ScreenKind::paint, "Goodbye"}};

// The dump of a game that showed `screens`, then left `transcript` and, when
// `file` is set, a record file of that name.
std::string dumpOf(const std::vector<Shown>& screens, std::string_view transcript = "one\ntwo\n",
                   const std::string& file = "") {
    // The line is fixed text: it says 3 screens even when the caller passes four. The screen
    // counts the tests expect in a report are those of the screens read back, not this number.
    std::string dump =
        "game 9 players 2 screens 3 digest 0123456789abcdef files 0123456789abcdef\n";
    int number = 0;
    for (const Shown& shown : screens) {
        // A fresh screen each time keeps one fixture's text from showing through in the next, so
        // only row 5 holds text.
        Screen screen;
        screen.moveCursor(5, 11);
        screen.setColour(shown.colour);
        screen.writeText(shown.text);
        appendDumpScreen(dump, ++number, shown.kind, screen);
    }
    appendDumpSection(dump, "end", "end");
    appendDumpSection(dump, "transcript", transcript);
    if (!file.empty()) appendDumpSection(dump, "file " + file, "1\n");
    return dump;
}

// A dump that cannot be read fails the test with the reader's error but does not stop it: the
// caller gets an empty dump. EXPECT is needed here because gtest's ASSERT macros work only in
// functions that return void.
GoldenDump read(const std::string& text) {
    std::string error;
    const std::optional<GoldenDump> dump = readDump(text, error);
    EXPECT_TRUE(dump.has_value()) << error;
    return dump.value_or(GoldenDump{});
}

// Both texts go through the reader first, so a difference that writing or reading loses would be
// missing from the report and fail the test.
std::string difference(const std::string& expected, const std::string& actual) {
    return dumpDifference(read(expected), read(actual));
}

// Text padded with blanks to a screen row's width.
std::string row(const std::string& text) {
    // The length is counted in bytes, so the text must be ASCII and at most 80 long.
    return text + std::string(80 - text.size(), ' ');
}

// Text that starts at column `column` of a row (from 1).
std::string at(int column, const std::string& text) {
    // For column 24 and "^" this gives 23 blanks, the caret and 56 blanks.
    return row(std::string(column - 1, ' ') + text);
}

// Splits at LFs, but unlike appendDumpSection a closing LF adds no empty last line: "one\ntwo\n"
// gives two lines here and three in a dump's part.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // Without a further LF, end is npos and the count is far too large; substr cuts it to what
        // is left.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

int countStarting(const std::string& report, const std::string& start) {
    int count = 0;
    for (const std::string& line : linesOf(report)) count += line.starts_with(start) ? 1 : 0;
    return count;
}

// Whether the report holds the line, whole.
::testing::AssertionResult hasLine(const std::string& report, const std::string& line) {
    // Whole lines are compared, so a row's padding and its closing "|" must match too. A failure
    // prints the full report, since the missing line alone would not show what came instead.
    const std::vector<std::string> lines = linesOf(report);
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no line\n" << line << "\nin\n" << report;
}

TEST(GoldenDump, ReadsBackWhatWasWritten) {
    Screen screen;
    // The blank after \xBB also ends the hex escape, which would otherwise take in any hex digit
    // that followed. Seven characters are written in all, hence cursor column 8 and 73 untouched
    // cells.
    screen.writeText("\xC9\xCD\xBB ok");  // a box's corner and edge, then ASCII
    screen.setColour(14);
    screen.writeText("!");
    std::string dump = "game 1 players 1 screens 1 digest 0 files 0\n";
    appendDumpScreen(dump, 1, ScreenKind::prompt, screen);
    appendDumpSection(dump, "listing", "a\r\nb\r\n");
    appendDumpSection(dump, "transcript", "");

    const GoldenDump back = read(dump);
    // ASSERT, because the lines after it index the first screen and would read past the end of an
    // empty vector.
    ASSERT_EQ(back.screens.size(), 1u);
    EXPECT_EQ(back.screens[0].kind, ScreenKind::prompt);
    EXPECT_EQ(back.screens[0].cursorColumn, 8);
    EXPECT_EQ(back.screens[0].text[0], "╔═╗ ok!" + std::string(73, ' '));
    EXPECT_EQ(back.screens[0].colours[0], std::string(6, '7') + "E" + std::string(73, '7'));
    ASSERT_EQ(back.sections.size(), 2u);
    EXPECT_EQ(back.sections[0].title, "listing");
    // The bytes split at LF into "a\r", "b\r" and an empty piece; each CR comes back as its glyph,
    // a note.
    EXPECT_EQ(back.sections[0].lines, (std::vector<std::string>{"a♪", "b♪", ""}));
    EXPECT_TRUE(back.sections[1].lines.empty());
    EXPECT_EQ(dumpDifference(back, back), "");
}

TEST(GoldenDump, APlantedChangeIsShownAtItsScreenSideBySide) {
    std::vector<Shown> changed = threeScreens;
    // The changed letter is the 14th of the text, so it stands in column 11 + 13 = 24, where the
    // caret is expected. The length stays the same, so the cursors agree.
    changed[1].text = "How many playars (1-6):";
    const std::string report = difference(dumpOf(threeScreens), dumpOf(changed));

    EXPECT_EQ(linesOf(report)[0], "differs: the screens from screen 2");
    EXPECT_TRUE(hasLine(
        report,
        "screen 2 is the first that differs (expected has 3 screens, actual 3): a line prompt"));
    // The cursor line is there even when both cursors agree.
    EXPECT_TRUE(hasLine(report, "cursor: expected row 5 column 34, actual row 5 column 34"));
    EXPECT_TRUE(hasLine(report, "   |" + row("expected") + "|" + row("actual") + "|"));
    // A row that agrees has a blank where a differing row has its star.
    EXPECT_TRUE(hasLine(report, " 4 |" + row("") + "|" + row("") + "|"));
    EXPECT_TRUE(hasLine(report, " 5*|" + at(11, "How many players (1-6):") + "|" +
                                    at(11, "How many playars (1-6):") + "|"));
    const std::string colours = std::string(80, '7');
    // The colour line follows a marked row even if only its text differs.
    EXPECT_TRUE(hasLine(report, "  c|" + colours + "|" + colours + "|"));
    EXPECT_TRUE(hasLine(report, "  ^|" + at(24, "^") + "|" + at(24, "^") + "|"));
    // One caret line means one marked row, and the check for row 25 shows that the report goes on
    // to the last row.
    EXPECT_EQ(countStarting(report, "  ^|"), 1) << report;
    EXPECT_EQ(countStarting(report, "25 |"), 1) << report;
}

struct ScreenCase {
    const char* name;
    Shown changed;  // in place of the second screen
    std::vector<std::string> lines;
};

TEST(GoldenDump, AColourACursorOrAKindAloneIsADifference) {
    const std::string text = "How many players (1-6):";
    // Each case changes one thing. The colour row is 10 + 23 + 47 = 80 digits, with sixes under
    // the text alone. The added blank looks like an untouched cell but moves the cursor from 34 to
    // 35. The kind is not part of foldScreen's digest, so that case passes only if kinds are
    // compared by themselves.
    const ScreenCase cases[] = {
        {"colour",
         {ScreenKind::prompt, text, 6},
         {" 5*|" + at(11, text) + "|" + at(11, text) + "|",
          "  c|" + std::string(80, '7') + "|" + std::string(10, '7') + std::string(23, '6') +
              std::string(47, '7') + "|"}},
        {"cursor",
         {ScreenKind::prompt, text + " "},
         {"cursor: expected row 5 column 34, actual row 5 column 35"}},
        {"kind",
         {ScreenKind::paint, text},
         {"screen 2 is the first that differs (expected has 3 screens, actual 3): a line prompt "
          "in expected, a paint in actual"}},
    };
    for (const ScreenCase& c : cases) {
        std::vector<Shown> changed = threeScreens;
        changed[1] = c.changed;
        const std::string report = difference(dumpOf(threeScreens), dumpOf(changed));
        EXPECT_EQ(linesOf(report)[0], "differs: the screens from screen 2") << c.name;
        for (const std::string& line : c.lines) EXPECT_TRUE(hasLine(report, line)) << c.name;
    }
}

TEST(GoldenDump, CellsThatLookAlikeStillDiffer) {
    std::vector<Shown> changed = threeScreens;
    // The length must be given: built from the pointer alone, the string would end at the 0x00 and
    // hold 23 characters, not 24.
    changed[1].text = std::string("How many players (1-6):\0", 24);  // a 0x00 looks like a blank
    std::vector<Shown> blank = threeScreens;
    // The blank brings this text to 24 characters as well, so the cursors agree and the screens'
    // own digests are all that tells them apart.
    blank[1].text += " ";
    const std::string report = difference(dumpOf(blank), dumpOf(changed));
    EXPECT_TRUE(hasLine(report,
                        "no row shows the difference: the cells differ in bytes that look alike "
                        "(a 0x00 cell shows as a blank)"));
    EXPECT_EQ(countStarting(report, "  ^|"), 0) << report;
}

TEST(GoldenDump, AScreenOnlyOneDumpHasIsTheFirstDifference) {
    std::vector<Shown> longer = threeScreens;
    longer.push_back({ScreenKind::paint, "Again"});
    const std::string report = difference(dumpOf(threeScreens), dumpOf(longer));
    EXPECT_TRUE(hasLine(report,
                        "screen 4 is the first that differs (expected has 3 screens, actual 4): "
                        "only actual has it, a paint"));
    EXPECT_TRUE(hasLine(report, "cursor: expected none, actual row 5 column 16"));
    // Row 5 has no star although the sides look different: with no expected screen there is
    // nothing to compare, and the left side is left blank.
    EXPECT_TRUE(hasLine(report, " 5 |" + row("") + "|" + at(11, "Again") + "|"));
}

TEST(GoldenDump, WhenTheScreensAgreeTheFirstDifferingLineIsShown) {
    const std::string report = difference(dumpOf(threeScreens, "one\ntwo\nthree\n"),
                                          dumpOf(threeScreens, "one\ntwo\nthrice\n", "TR.TXT"));
    EXPECT_EQ(report,
              "differs: the transcript from line 3; record file TR.TXT only in actual\n"
              "the transcript differs from line 3 (lines: expected 4, actual 4)\n"
              "  line 2   |two\n"
              "  expected |three\n"
              "  actual   |thrice\n");

    const std::string shorter = difference(dumpOf(threeScreens, "one\n"), dumpOf(threeScreens, ""));
    EXPECT_EQ(shorter,
              "differs: the transcript from line 1\n"
              "the transcript differs from line 1 (lines: expected 2, actual 0)\n"
              "  expected |one\n"
              "  actual   (no line 1)\n");
}

TEST(GoldenDump, AnUnreadableDumpIsNamedByItsLine) {
    const std::string good = dumpOf(threeScreens);
    const std::string rowCut = good.substr(0, good.find(" 3|")) + " 3|short|7\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"== screen 1\n", "line 1: not a golden game's digest line (\"game <seed> ...\")"},
        {rowCut, "line 5: not row 3 of screen 1 (\"<row>|<80 characters>|<80 colours>\")"},
        {good + "stray\n", "line " + std::to_string(linesOf(good).size() + 1) +
                               ": neither a screen nor a part of what the game left"},
        {good + "== listing (2 lines)\n|a\n",
         "line " + std::to_string(linesOf(good).size() + 2) + ": not line 2 of listing"},
    };
    // The good dump has 1 + 3 * 26 + 2 + 4 = 85 lines, so the stray line is 86. The listing's
    // heading is 86 and its "|a" is 87; the missing second line has no number of its own, so the
    // error carries that of the last line there is.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readDump(c.text, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace trudgemere::testing
