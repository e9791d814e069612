// The real program as a new player first meets it: a window of 80 x 24, the
// alternate screen, the colours a terminal announces, a keypad left in
// application mode, a pipe on output with the keys typed on the terminal, and
// a clock set back during a wait. Each runs the game in a tmux pane.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "testing/game_pane.h"
#include "testing/virtual_terminal.h"

namespace trudgemere {
namespace {

using testing::cpuSeconds;
using testing::fakeTimeEnvironment;
using testing::fakeTimeLibrary;
using testing::quote;
using testing::readFile;
using testing::run;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using FirstContact = testing::GamePane;

const char* const firstPrompt = "How many players (1-6):";
const char* const offerPrompt = "Which person (1 to 5) should take this job (0 for no-one)?";

TEST_F(FirstContact, AWholeGameIn80x24NeverPaintsRow25AndLeavesTheClosingScreenOnTheShells) {
    const std::string library = fakeTimeLibrary();
    if (library.empty()) GTEST_SKIP() << "libfaketime is not installed (package faketime)";
    std::ofstream(folder_ / "clock")
        << "@2026-01-01 10:00:00 x20\n";  // the waits twenty times faster
    start("", fakeTimeEnvironment(library, folder_ / "clock") + " TERM=xterm-256color", 24);
    ASSERT_TRUE(waitForText(firstPrompt)) << paneText();
    EXPECT_EQ(display("#{alternate_on}"), "1");
    EXPECT_EQ(paneText().find("needs a window"), std::string::npos) << paneText();
    // One player, 31 offers turned down, then every "Press RETURN" of the end.
    type("1\rAnn\rBob\rCid\rDee\rEve\rFay\r");
    for (int year = 0; year < 31; ++year) type("0\r");
    ASSERT_TRUE(waitForText("** Final year **", 60s)) << paneText();
    EXPECT_EQ(display("#{alternate_on}"), "1");
    ASSERT_TRUE(waitForText("Press RETURN", 30s)) << paneText();
    for (int prompt = 0; prompt < 7; ++prompt) type("\r");
    ASSERT_TRUE(waitForExit()) << paneText();
    EXPECT_EQ(readFile(folder_ / "status.txt"), "0\n");
    EXPECT_EQ(readFile(folder_ / "after.txt"), readFile(folder_ / "before.txt"));

    // The shell's screen: its own text, then the closing screen drawn again.
    EXPECT_EQ(display("#{alternate_on}"), "0");
    const std::string text = paneText();
    const auto shell = text.find("the shell was here");
    const auto thanks = text.find("Thanks for playing Trudgemere - I hope you enjoyed it.");
    const auto finish = text.find("Press RETURN to finish");
    EXPECT_TRUE(shell != std::string::npos && shell < thanks && thanks < finish &&
                finish != std::string::npos)
        << text;
    EXPECT_EQ(text.find("Years to go"), std::string::npos) << "a game screen was left behind\n"
                                                           << text;
    for (const char* name : {"TR.TXT", "TR2.TXT", "TR3.TXT"})
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;

    // Every byte the pane got, replayed: no cursor ever below row 24 and no
    // scroll of the whole window while the game was on the alternate screen.
    const std::string sent = readFile(folder_ / "pane-output.bin");
    ASSERT_GT(sent.size(), 10000u);
    const std::string game = sent.substr(sent.find("\x1b[?1049h") + 8);
    testing::VirtualTerminal window(24, 80);
    window.feed(game.substr(0, game.find("\x1b[r\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l")));
    EXPECT_EQ(window.faults(), std::vector<std::string>{});
}

// The foreground in force where `text` starts in tmux's capture with colours:
// the last foreground sequence before it (tmux sends one only when it changes).
std::string foregroundAt(const std::string& capture, const std::string& text) {
    const std::size_t at = capture.find(text);
    std::string last = "(text not found)";
    if (at == std::string::npos) return last;
    for (std::size_t sgr = capture.find("\x1b[", 0); sgr < at;
         sgr = capture.find("\x1b[", sgr + 1)) {
        const std::string codes = capture.substr(sgr + 2, capture.find('m', sgr) - sgr - 2);
        if (codes.rfind("38;", 0) == 0 ||
            (codes.size() == 2 && (codes[0] == '3' || codes[0] == '9') && codes[1] != '8' &&
             codes[1] != '9')) {
            last = "\x1b[" + codes + "m";
        }
    }
    return last;
}

TEST_F(FirstContact, ColoursAsTheTerminalAnnouncesThem) {
    // Brown (colour 6, the introduction) and light green (10, the name prompt).
    const struct {
        const char* environment;
        const char* brown;
        const char* lightGreen;
    } cases[] = {
        {"TERM=xterm-256color", "\x1b[38;5;130m", "\x1b[38;5;83m"},
        {"TERM=xterm", "\x1b[33m", "\x1b[92m"},
        {"TERM=xterm COLORTERM=truecolor", "\x1b[38;2;170;85;0m", "\x1b[38;2;85;255;85m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        if (started_) tmux("kill-server");
        start("", c.environment);
        const auto screen = [&] {
            std::string text;
            for (const auto& line : pane(true)) text += line + "\n";
            return text;
        };
        ASSERT_TRUE(waitForText(firstPrompt)) << paneText();
        EXPECT_EQ(foregroundAt(screen(), "1) Each player"), c.brown) << screen();
        type("1\r");
        ASSERT_TRUE(waitForText("Human Player's Name")) << paneText();
        EXPECT_EQ(foregroundAt(screen(), "Human Player's Name"), c.lightGreen) << screen();
    }
}

// NO_COLOR asks for no colours: the screen is drawn, in the terminal's own
// colours. TERM=dumb names a terminal that can neither move its cursor nor
// colour text: it gets the plain transcript, without a single escape.
TEST_F(FirstContact, PlainTextWhereThePlayerAsksForIt) {
    const struct {
        const char* environment;
        bool drawn;
    } cases[] = {
        {"TERM=xterm-256color COLORTERM=truecolor NO_COLOR=1", true},
        {"TERM=dumb", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        if (started_) tmux("kill-server");
        fs::remove(folder_ / "pane-output.bin");
        start("", c.environment);
        ASSERT_TRUE(waitForText(firstPrompt)) << paneText();
        type("1\r");
        ASSERT_TRUE(waitForText("Human Player's Name")) << paneText();
        const std::string sent = readFile(folder_ / "pane-output.bin");
        const std::string game = sent.substr(sent.find("the shell was here") + 18);
        // Every SGR sequence sent only resets to the terminal's own colours.
        for (std::size_t at = game.find("\x1b["); at != std::string::npos;
             at = game.find("\x1b[", at + 1)) {
            const std::size_t end = game.find_first_not_of("0123456789;?", at + 2);
            if (end == std::string::npos || game[end] != 'm') continue;
            const std::string codes = game.substr(at + 2, end - at - 2);
            EXPECT_TRUE(codes.empty() || codes == "0" || codes == "49") << "colour sent: " << codes;
        }
        EXPECT_EQ(game.find("\x1b[?1049h") != std::string::npos, c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(game.find('\x1b'), std::string::npos) << "an escape sent";
        }
    }
}

TEST_F(FirstContact, KeypadKeysInApplicationModeAreTheirDigitsOperatorsAndEnter) {
    beforeGame = "printf '\\033='";  // as a program before the game may leave it
    start();
    ASSERT_TRUE(waitForText(firstPrompt)) << paneText();
    EXPECT_EQ(display("#{keypad_flag}"), "1");
    press("KP3");
    ASSERT_TRUE(waitForText(std::string(firstPrompt) + "3")) << paneText();
    press("BSpace KP1 KPEnter");
    ASSERT_TRUE(waitForText("Human Player's Name (That's you, that is):")) << paneText();
    press("KP* KP+ KP- KP. KP/ KP0 KP2 KP4 KP5 KP6 KP7 KP8 KP9");
    EXPECT_TRUE(waitForText("(That's you, that is):*+-./0245678")) << paneText();
    press("KPEnter");
    EXPECT_TRUE(waitForText("A Person's Name")) << paneText();
}

TEST_F(FirstContact, APipeOnOutputShowsEachPromptBeforeReadingAndEchoesTheTyping) {
    start("| tee transcript.txt");
    ASSERT_TRUE(waitForText(firstPrompt)) << paneText();
    type("1");
    ASSERT_TRUE(waitForText(std::string(firstPrompt) + "1")) << paneText();
    type("\rAnm");
    ASSERT_TRUE(waitForText("(That's you, that is):Anm")) << paneText();
    press("BSpace");
    type("n\r");
    ASSERT_TRUE(waitForText("A Person's Name (That's one of your peeps for this game):"))
        << paneText();
    press("C-c");
    ASSERT_TRUE(waitForExit()) << paneText();
    EXPECT_EQ(readFile(folder_ / "after.txt"), readFile(folder_ / "before.txt"));
    // Each answer once on the terminal, as taken, and in the transcript.
    const std::string text = paneText();
    const std::string answered = "Human Player's Name (That's you, that is):Ann\n";
    EXPECT_NE(text.find(answered), std::string::npos) << text;
    EXPECT_EQ(text.find("Ann", text.find(answered) + answered.size()), std::string::npos) << text;
    const std::string transcript = readFile(folder_ / "transcript.txt");
    EXPECT_NE(transcript.find(std::string(firstPrompt) + "1\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find(answered), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("Anm"), std::string::npos) << transcript;
}

// An answer typed past column 80 goes into the transcript a row at a time;
// taken back over the wrap, it comes again as kept on the next line, in the
// transcript and on the terminal, which show nothing the game did not keep.
TEST_F(FirstContact, AnAnswerEditedBackOverItsWrapShowsAsKeptInATranscript) {
    const std::string prompt = "Human Player's Name (That's you, that is):";
    const std::string row = std::string(80 - prompt.size(), 'a');  // the rest of the row
    start("| tee transcript.txt");
    ASSERT_TRUE(waitForText(firstPrompt)) << paneText();
    type("1\r");
    ASSERT_TRUE(waitForText(prompt)) << paneText();
    // The row first, then the rest once tee has shown it: typed ahead of the
    // pipe's reader, the echo may come before the row it follows.
    type(row);
    ASSERT_TRUE(waitForText(prompt + row + "\n")) << paneText();
    type("bb");
    ASSERT_TRUE(waitForText(prompt + row + "\nbb\n")) << paneText();
    press("BSpace BSpace BSpace BSpace");
    type("XY\r");
    ASSERT_TRUE(waitForText("A Person's Name")) << paneText();
    press("C-c");
    ASSERT_TRUE(waitForExit()) << paneText();
    const std::string kept = row.substr(2) + "XY";  // what the game took
    const std::string answered = prompt + row + "\n" + kept + "\n";
    EXPECT_NE(readFile(folder_ / "transcript.txt").find(answered), std::string::npos)
        << readFile(folder_ / "transcript.txt");
    EXPECT_NE(paneText().find(answered), std::string::npos) << paneText();
}

TEST_F(FirstContact, AClockSetBackDuringAWaitIsSeenAtOnceAndTheWaitStartsOver) {
    const std::string library = fakeTimeLibrary();
    if (library.empty()) GTEST_SKIP() << "libfaketime is not installed (package faketime)";
    const fs::path clock = folder_ / "clock";
    std::ofstream(clock) << "@2026-01-01 10:00:00\n";
    start("", fakeTimeEnvironment(library, clock));
    type("1\rAnn\rBob\rCid\rDee\rEve\rFay\r");
    ASSERT_TRUE(waitForText(offerPrompt)) << paneText();
    type("0\r");
    ASSERT_TRUE(waitForText("That is the end of the year.")) << paneText();  // a two-second wait
    const int pid = gamePid();
    const double cpuBefore = cpuSeconds(pid);
    const auto setBack = std::chrono::steady_clock::now();
    // Ten minutes back, written whole: the game may look at the file any time.
    std::ofstream(folder_ / "clock.new") << "@2026-01-01 09:50:00\n";
    fs::rename(folder_ / "clock.new", clock);
    ASSERT_TRUE(waitForText("Timing Error! Game continues.", 3s)) << paneText();
    const auto seen = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitForText("Years to go after this one:  29", 5s)) << paneText();
    const auto over = std::chrono::steady_clock::now();
    const double toMessage = std::chrono::duration<double>(seen - setBack).count();
    const double waitedAgain = std::chrono::duration<double>(over - seen).count();
    const double cpu = cpuSeconds(pid) - cpuBefore;
    std::printf(
        "[ figures  ] clock set back: message after %.3f s, then a wait of %.3f s, %.4f s of "
        "processor\n",
        toMessage, waitedAgain, cpu);
    EXPECT_LT(toMessage, 1.0) << "the clock was not looked at every quarter second";
    EXPECT_GT(waitedAgain, 1.9) << "the wait did not start over";
    EXPECT_LT(waitedAgain, 3.0);
    EXPECT_LT(cpu, 0.05);
    press("C-c");
    EXPECT_TRUE(waitForExit());
}

}  // namespace
}  // namespace trudgemere
