// The real game in two real terminals besides tmux, their screens read back:
// GNU screen, run inside a tmux pane, whose hardcopy command writes out its
// window's text, and xterm on a virtual X display (Xvfb), whose print-screen
// writes its text and whose window is photographed. GNU screen takes
// neither the repeat nor erasing in the current background, so the status
// screen's separator shows whether the game went by its terminfo entry.
// Each test skips when its terminal is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testing/game_pane.h"

namespace trudgemere {
namespace {

using testing::linesOf;
using testing::quote;
using testing::readFile;
using testing::run;
using testing::TmuxPane;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const offerPrompt = "Which person (1 to 5) should take this job (0 for no-one)?";
const std::string separator(80, '-');

bool installed(const std::string& command) {
    return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// The rows of a screen as text, without the blanks that end them, and no
// more than 24 (row 25 is never painted).
std::vector<std::string> screenRows(const std::string& text) {
    std::vector<std::string> rows = linesOf(text);
    rows.resize(24);
    for (auto& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    return rows;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += row + "\n";
    return text;
}

// The game seeded alike in each terminal, with one player and six names:
// the same screens wherever it is painted.
const char* const seededGame = "--seed 5 --new";
const char* const setUpKeys = "1\rAnn\rBob\rCid\rDee\rEve\rFay\r";

class OtherTerminals : public testing::GamePane {
  protected:
    void TearDown() override {
        for (const std::string& command : cleanUps_) run(command);
        GamePane::TearDown();
    }

    // The first status screen of the seeded game in a tmux pane of its own,
    // with TERM=xterm-256color: tmux does all that entry lists that the game
    // uses, so the game sends its whole set there.
    std::vector<std::string> statusScreenInTmux() {
        start(seededGame, "TERM=xterm-256color");
        type(setUpKeys);
        EXPECT_TRUE(waitForText(offerPrompt)) << paneText();
        return screenRows(paneText());
    }

    // Shell commands that end what a test started, run before the folder goes.
    std::vector<std::string> cleanUps_;
};

// GNU screen writes its hardcopy in Latin-1; the pound sign is the only
// character above ASCII on the screens compared.
std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

TEST_F(OtherTerminals, GnuScreenShowsTheStatusScreenAsTmuxDoes) {
    if (!installed("screen")) GTEST_SKIP() << "GNU screen is not installed (package screen)";
    const std::vector<std::string> expected = statusScreenInTmux();
    ASSERT_NE(std::find(expected.begin(), expected.end(), separator), expected.end())
        << joined(expected);

    // GNU screen in a tmux pane of 80 x 25, in a folder of its own (record
    // files and journal apart from the other game), its sessions' sockets
    // in a private folder.
    const fs::path home = folder_ / "in-screen";
    const fs::path sockets = folder_ / "screens";
    fs::create_directories(home);
    fs::create_directory(sockets);
    ::chmod(sockets.c_str(), 0700);
    std::ofstream(folder_ / "screenrc") << "startup_message off\ndefutf8 on\nterm screen\n";
    const std::string screen =
        "env -u STY SCREENDIR=" + quote(sockets.string()) + " timeout 10 screen";
    TmuxPane outer;
    outer.socketPath = (folder_ / "outer.socket").string();
    outer.session = "outer";
    cleanUps_.push_back(screen + " -S game -X quit");
    cleanUps_.push_back("env -u TMUX timeout 10 tmux -S " + quote(outer.socketPath) +
                        " kill-server");
    outer.tmux("-f /dev/null new-session -d -s outer -x 80 -y 25 -c " + quote(home.string()) + " " +
               quote("env -u STY SCREENDIR=" + quote(sockets.string()) + " screen -U -c " +
                     quote((folder_ / "screenrc").string()) + " -S game env -u COLORTERM " +
                     quote(TRUDGEMERE_BINARY) + " " + seededGame) +
               " \\; set-option status off");
    ASSERT_TRUE(outer.waitForText("How many players")) << outer.paneText();
    outer.type(setUpKeys);

    const fs::path hardcopy = folder_ / "hardcopy.txt";
    std::vector<std::string> shown;
    const bool reached = TmuxPane::waitUntil([&] {
        fs::remove(hardcopy);
        run(screen + " -S game -X hardcopy " + quote(hardcopy.string()));
        shown = screenRows(latin1ToUtf8(readFile(hardcopy)));
        return joined(shown).find(offerPrompt) != std::string::npos;
    });
    ASSERT_TRUE(reached) << joined(shown);
    EXPECT_EQ(joined(shown), joined(expected));
    EXPECT_NE(std::find(shown.begin(), shown.end(), separator), shown.end()) << joined(shown);
    // And as GNU screen shows its window on its own terminal, once it has.
    EXPECT_TRUE(TmuxPane::waitUntil([&] {
        return joined(screenRows(outer.paneText())) == joined(expected);
    })) << outer.paneText();
}

// A picture in xwd's format (a header of big-endian 32-bit fields, the colour
// map, then the pixels row by row), as far as telling lit pixels from black.
struct Picture {
    int width = 0, height = 0;
    std::vector<bool> lit;  // row by row

    static std::optional<Picture> read(const std::string& bytes) {
        const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        const auto field = [&](int i) {
            const std::size_t at = static_cast<std::size_t>(i) * 4;
            return std::uint32_t{byteAt(at)} << 24 | std::uint32_t{byteAt(at + 1)} << 16 |
                   std::uint32_t{byteAt(at + 2)} << 8 | byteAt(at + 3);
        };
        if (bytes.size() < 100 || field(1) != 7 || field(11) != 32) return std::nullopt;
        Picture picture;
        picture.width = static_cast<int>(field(4));
        picture.height = static_cast<int>(field(5));
        const bool leastFirst = field(7) == 0;
        const std::uint32_t colours = field(14) | field(15) | field(16);
        const std::size_t start = field(0) + std::size_t{field(19)} * 12, line = field(12);
        if (bytes.size() < start + line * static_cast<std::size_t>(picture.height))
            return std::nullopt;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::size_t at =
                    start + line * static_cast<std::size_t>(y) + 4 * static_cast<std::size_t>(x);
                std::uint32_t pixel = 0;
                for (int k = 0; k < 4; ++k)
                    pixel |= std::uint32_t{byteAt(at + static_cast<std::size_t>(k))}
                             << (leastFirst ? 8 * k : 24 - 8 * k);
                picture.lit.push_back((pixel & colours) != 0);
            }
        }
        return picture;
    }

    // How many of the 80 cells of `row` (1 to 25) of a window of 80 x 25 have
    // a lit pixel.
    int litCells(int row) const {
        const int cellWidth = width / 80, cellHeight = height / 25;
        const int left = (width - 80 * cellWidth) / 2, top = (height - 25 * cellHeight) / 2;
        int count = 0;
        for (int column = 0; column < 80; ++column) {
            bool any = false;
            for (int y = top + (row - 1) * cellHeight; y < top + row * cellHeight; ++y) {
                for (int x = left + column * cellWidth; x < left + (column + 1) * cellWidth; ++x)
                    any = any || lit[static_cast<std::size_t>(y * width + x)];
            }
            count += any;
        }
        return count;
    }
};

// "" when each of the 24 rows of the picture lights exactly as many cells as
// `rows` (the same screen's text) has glyphs that are not blank, and the
// cursor's, just after the text of the last row that has any; else the first
// row that does not.
std::string pixelsAgainstText(const Picture& picture, const std::vector<std::string>& rows) {
    int cursorRow = 0;
    for (int row = 1; row <= 24; ++row)
        if (!rows[static_cast<std::size_t>(row - 1)].empty()) cursorRow = row;
    for (int row = 1; row <= 24; ++row) {
        int glyphs = row == cursorRow;
        for (const char c : rows[static_cast<std::size_t>(row - 1)])
            glyphs += c != ' ' && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (picture.litCells(row) != glyphs) {
            return "row " + std::to_string(row) + " lights " +
                   std::to_string(picture.litCells(row)) + " cells for " + std::to_string(glyphs) +
                   ": " + rows[static_cast<std::size_t>(row - 1)];
        }
    }
    return "";
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// xterm on a display of its own, running the seeded game with its keys from
// a named pipe (read as lines), so that nothing needs typing into X.
class Xterm {
  public:
    Xterm(const fs::path& folder, bool fastClock) : folder_(folder) {
        fs::create_directories(folder);
        const fs::path display = folder / "display.txt";
        xvfb_ = firstLine(run("Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -wr 3>" +
                              quote(display.string()) + " >/dev/null 2>&1 & echo $!"));
        if (!TmuxPane::waitUntil([&] { return !readFile(display).empty(); })) return;
        display_ = ":" + firstLine(readFile(display));
        std::ofstream(folder / "run.sh")
            << "tty > tty.txt\n"
               "echo \"$WINDOWID\" > window.txt\n"
               "exec 3<>keys\n"  // held open: the game's input never ends
               "env -u COLORTERM ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\" "
            << (fastClock ? "faketime -f '+0 x100' " : "") << quote(TRUDGEMERE_BINARY) << " "
            << seededGame
            << " < keys\n"
               "echo $? > status.txt\n"
               "exec sleep 120\n";
        ::mkfifo((folder / "keys").c_str(), 0600);
        // The print-screen's text goes to print.txt, whole once it is there.
        xterm_ = firstLine(
            run("cd " + quote(folder.string()) + " && xterm -display " + display_ +
                " -geometry 80x25+0+0 -b 0 +sb -tn xterm-256color"
                " -xrm 'XTerm*printerCommand: cat > print.tmp && mv print.tmp print.txt'"
                " -xrm 'XTerm*printAttributes: 0' -xrm 'XTerm*printerAutoClose: true'"
                " -xrm 'XTerm*printerExtent: true' -e sh run.sh >/dev/null 2>&1 & echo $!"));
        if (!TmuxPane::waitUntil([&] {
                return !readFile(folder / "window.txt").empty() &&
                       !readFile(folder / "tty.txt").empty();
            })) {
            return;
        }
        keys_.open(folder / "keys");  // the shell holds the pipe open, so this does not wait
    }
    ~Xterm() {
        if (!xterm_.empty()) run("kill " + xterm_);
        if (!xvfb_.empty()) run("kill " + xvfb_);
    }
    bool started() const { return keys_.is_open(); }

    void type(const std::string& lines) { keys_ << lines << std::flush; }
    // The screen's text, from xterm's print-screen (MC, ESC [ i, written to
    // the window's terminal as the game's own output is).
    std::string printScreen() {
        fs::remove(folder_ / "print.txt");
        const std::string tty = firstLine(readFile(folder_ / "tty.txt"));
        const int fd = ::open(tty.c_str(), O_WRONLY | O_NOCTTY);
        if (fd < 0) return "";
        const bool sent = ::write(fd, "\x1b[i", 3) == 3;
        ::close(fd);
        if (!sent || !TmuxPane::waitUntil([&] { return fs::exists(folder_ / "print.txt"); }, 2s))
            return "";
        return readFile(folder_ / "print.txt");
    }
    bool waitForScreen(const std::function<bool(const std::string&)>& condition,
                       std::chrono::milliseconds timeout, std::string& text) {
        return TmuxPane::waitUntil(
            [&] {
                text = printScreen();
                return condition(text);
            },
            timeout);
    }
    // A photograph of the window; kept as PNG in the build's folder
    // "screenshots" for a look, where netpbm is installed.
    std::optional<Picture> photograph(const std::string& name) {
        const fs::path xwd = folder_ / (name + ".xwd");
        run("xwd -display " + display_ + " -id " + firstLine(readFile(folder_ / "window.txt")) +
            " -silent -out " + quote(xwd.string()));
        if (installed("xwdtopnm") && installed("pnmtopng")) {
            const fs::path shots = fs::path(TRUDGEMERE_BUILD_DIR) / "screenshots";
            fs::create_directories(shots);
            run("xwdtopnm " + quote(xwd.string()) + " 2>/dev/null | pnmtopng > " +
                quote((shots / (name + ".png")).string()));
        }
        return Picture::read(readFile(xwd));
    }
    std::string status() const { return readFile(folder_ / "status.txt"); }

  private:
    fs::path folder_;
    std::string xvfb_, xterm_, display_;
    std::ofstream keys_;
};

TEST_F(OtherTerminals, XtermShowsTheStatusScreenAndTheFinalResults) {
    for (const char* command : {"Xvfb", "xterm", "xwd"}) {
        if (!installed(command))
            GTEST_SKIP() << command << " is not installed (packages xvfb, xterm, x11-apps)";
    }
    const std::vector<std::string> expected = statusScreenInTmux();
    const bool fastClock = installed("faketime");
    Xterm xterm(folder_ / "in-xterm", fastClock);
    ASSERT_TRUE(xterm.started()) << "xterm did not start";
    xterm.type("1\nAnn\nBob\nCid\nDee\nEve\nFay\n");
    std::string text;
    ASSERT_TRUE(xterm.waitForScreen(
        [](const std::string& t) { return t.find(offerPrompt) != std::string::npos; }, 10s, text))
        << text;
    const std::vector<std::string> shown = screenRows(text);
    EXPECT_EQ(joined(shown), joined(expected));
    const auto separatorRow = std::find(shown.begin(), shown.end(), separator) - shown.begin() + 1;
    ASSERT_LE(separatorRow, 24) << text;

    // The pixels: a dash in each of the separator's 80 cells, and every row
    // lit where its text has glyphs.
    const auto status = xterm.photograph("xterm-status-screen");
    ASSERT_TRUE(status) << "no photograph of the window";
    EXPECT_EQ(status->litCells(static_cast<int>(separatorRow)), 80);
    EXPECT_EQ(pixelsAgainstText(*status, shown), "");

    if (!fastClock) GTEST_SKIP() << "faketime is not installed: the final results are not reached";
    // Every offer turned down, the 31 years at a hundred times the speed.
    std::string offers;
    for (int year = 0; year < 31; ++year) offers += "0\n";
    xterm.type(offers);
    ASSERT_TRUE(xterm.waitForScreen(
        [](const std::string& t) {
            return t.find("Press RETURN") != std::string::npos &&
                   t.find(offerPrompt) == std::string::npos;
        },
        60s, text))
        << text;
    const std::vector<std::string> rows = screenRows(text);
    EXPECT_EQ(rows[0].rfind("Ann  \xC2\xA3", 0), 0u) << text;  // name, two blanks, the pound sign
    const auto results = xterm.photograph("xterm-final-results");
    ASSERT_TRUE(results) << "no photograph of the window";
    EXPECT_EQ(pixelsAgainstText(*results, rows), "");
    xterm.type("\n\n\n\n\n\n\n");
    EXPECT_TRUE(TmuxPane::waitUntil([&] { return xterm.status() == "0\n"; }, 30s))
        << xterm.printScreen();
}

}  // namespace
}  // namespace trudgemere
