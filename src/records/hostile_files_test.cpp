// Record files made to hurt: labels holding escape sequences, control bytes,
// bytes 0x80..0xFF and NUL, a 10 MB line, a folder, a pipe, a device or a
// symbolic link in a record file's place. Whole games are played on a real
// folder and every byte the terminal would be sent is checked: the game shows
// such labels as glyphs, never sends a control byte of its own making, never
// writes through a link, never hangs and never crashes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/run_game.h"
#include "model/cp437.h"
#include "platform/record_folder.h"
#include "portable/screen_painter.h"
#include "testing/test_platform.h"

namespace trudgemere {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The first byte of `out` that a terminal could take as a control of its own,
// described, or "" when there is none. Allowed: the painter's own CSI
// sequences (ESC [, parameters, one of its final letters), its cursor moves
// CR, LF and backspace, and well-formed UTF-8 of printable characters (no C1
// controls, no surrogates). That the moves land where they should is the
// virtual terminal's check (src/testing/virtual_terminal.h).
std::string strayByte(const std::string& out) {
    const auto at = [&](std::size_t i) {
        return "byte " + std::to_string(i) + " of " + std::to_string(out.size());
    };
    for (std::size_t i = 0; i < out.size();) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if (byte == 0x1B) {
            if (i + 1 >= out.size() || out[i + 1] != '[')
                return "ESC not followed by [ at " + at(i);
            std::size_t j = i + 2;
            while (j < out.size() && (std::isdigit(static_cast<unsigned char>(out[j])) ||
                                      out[j] == ';' || out[j] == '?'))
                ++j;
            if (j >= out.size() ||
                std::string_view("mHGdABCDJKXSLMbrhl").find(out[j]) == std::string_view::npos) {
                return "unknown escape sequence at " + at(i);
            }
            i = j + 1;
            continue;
        }
        if (byte == '\r' || byte == '\n' || byte == '\b') {
            ++i;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F)
            return "control byte " + std::to_string(byte) + " at " + at(i);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = (byte & 0xE0) == 0xC0   ? 2
                                   : (byte & 0xF0) == 0xE0 ? 3
                                   : (byte & 0xF8) == 0xF0 ? 4
                                                           : 0;
        if (length == 0 || i + length > out.size()) return "bad UTF-8 lead at " + at(i);
        char32_t codePoint = byte & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(out[i + k]);
            if ((next & 0xC0) != 0x80) return "bad UTF-8 continuation at " + at(i + k);
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint < 0xA0 || (codePoint >= 0xD800 && codePoint < 0xE000) ||
            codePoint > 0x10FFFF) {
            return "C1 control, overlong or surrogate at " + at(i);
        }
        i += length;
    }
    return "";
}

// The scripted keyboard, with every paint also worked out by the real
// painters (16 colours and 24-bit) and the bytes kept.
class PaintedKeyboard : public testing::ScriptedKeyboard {
  public:
    void paint(Screen& screen) override {
        ScriptedKeyboard::paint(screen);
        sent += ansi.paint(screen);
        sent += trueColour.paint(screen);
    }
    ScreenPainter ansi{false};
    ScreenPainter trueColour{true};
    std::string sent;
};

// A whole one-player game on the record files of `folder`, everything it
// shows painted. True when it reached its end.
struct PaintedGame {
    explicit PaintedGame(const fs::path& folder, std::uint32_t seed = 1)
        : random({}, seed), files(folder.string()) {
        std::vector<std::string> lines{"1", "Ann", "Bob", "Cid", "Dee", "Eve", "Fay"};
        for (int i = 0; i < 31; ++i) lines.push_back(std::to_string(i % 6));
        for (int i = 0; i < 10; ++i) lines.push_back("");
        keyboard.typeLines(lines);
    }
    bool run() {
        try {
            runGame(game);
            return true;
        } catch (const InputClosed&) {
            return false;
        }
    }

    PaintedKeyboard keyboard;
    testing::VirtualClock clock;
    testing::ScriptedRandom random;
    testing::FixedCalendar calendar;
    RecordFolder files;
    testing::MemoryPrinter printer;
    Game game{Platform{keyboard, clock, random, calendar, files, printer}};
};

class HostileFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        folder = scratch / "game";
        fs::create_directory(folder);
    }
    void TearDown() override { fs::remove_all(scratch); }

    fs::path scratch, folder;
};

// Every byte value, the escape sequences a label could hide, and a NUL.
std::string hostileLabel(int which) {
    switch (which) {
        case 0:
            return "\x1b[2J\x1b]0;owned\x07\x1b[31mred\x1b"
                   "c";
        case 1: {
            std::string all;
            for (int b = 1; b < 0x80; ++b) {
                if (b != '\n' && b != '\r') all += static_cast<char>(b);
            }
            return all;
        }
        case 2: {
            std::string high;
            for (int b = 0x80; b <= 0xFF; ++b) high += static_cast<char>(b);
            return high;
        }
        case 3:
            return std::string("nul\0inside\0", 11) +
                   "\x9b"
                   "2J\x90q\x9c";
        default:
            return "\x08\x08\x08\x7f\x05\x0e\x0f\x1a\x1b";
    }
}

TEST_F(HostileFiles, LabelsOfAnyBytesAreShownAsGlyphsAndNoControlByteReachesTheTerminal) {
    std::string players, people;
    for (int i = 0; i < 20; ++i) {
        players += hostileLabel(i % 5) + "\r\n 9" + std::to_string(i) + "000 \r\n";
        people += hostileLabel((i + 2) % 5) + "\r\n 8" + std::to_string(i) + "000 \r\n";
    }
    writeFile(folder / "TR.TXT", players);
    writeFile(folder / "TR2.TXT", people);
    std::string statistics;
    for (int i = 0; i < 102; ++i) statistics += hostileLabel(i % 5) + " 12\x1b[m\r\n";
    writeFile(folder / "TR3.TXT", statistics);

    PaintedGame game(folder);
    ASSERT_TRUE(game.run());
    EXPECT_EQ(strayByte(game.keyboard.sent), "");
    // The escape sequence of the first label is on screen as its glyphs.
    std::string shown;
    appendUtf8(shown, cp437Glyph(0x1B));
    EXPECT_NE(game.keyboard.sent.find(shown + "[2J"), std::string::npos);
    // Each label went back into its file as it came (the lines stay 40).
    const std::string saved = readFile(folder / "TR.TXT");
    EXPECT_NE(saved.find(hostileLabel(0) + "\r\n"), std::string::npos);
    EXPECT_NE(saved.find(hostileLabel(3) + "\r\n"), std::string::npos);
}

// The check above sees what it must: any raw control byte, foreign escape
// sequences and C1 controls, yet takes the painter's own output.
TEST(StrayByteCheck, TellsThePaintersOwnBytesFromRawControls) {
    EXPECT_EQ(
        strayByte(
            "\x1b[0;40m\x1b[?7l\x1b[12;3HA\r\n\x1b[1;24r\x1b[S\b\x1b[4X-\x1b[9b\x1b[K\xE2\x86\x90"),
        "");
    for (const char* bad : {"a\x07", "\x1b]0;x\x07",
                            "\x1b"
                            "c",
                            "a\tb", "\x7f", "\xC2\x9B", "\x9B", "\x1b[2q"}) {
        EXPECT_NE(strayByte(bad), "") << bad;
    }
}

TEST_F(HostileFiles, AScreenOfAll256BytesPaintsNoRawControlByte) {
    for (bool trueColour : {false, true}) {
        Screen screen;
        ScreenPainter painter(trueColour);
        for (int b = 0; b < 256; ++b) {
            screen.setColour(b % 16);
            screen.moveCursor(1 + b / 80, 1 + b % 80);
            screen.writeText(std::string(1, static_cast<char>(b)));
        }
        std::string sent = painter.paint(screen);
        // Scroll the model, so that a scroll of the terminal is sent too.
        screen.moveCursor(24, 1);
        for (int i = 0; i < 3; ++i) screen.newLine();
        screen.writeText(hostileLabel(1));
        sent += painter.paint(screen);
        EXPECT_EQ(strayByte(sent), "") << (trueColour ? "24-bit" : "16 colours");
        for (int b = 1; b < 256; ++b) {
            std::string glyph;
            appendUtf8(glyph, cp437Glyph(static_cast<unsigned char>(b)));
            if (b != 0x20) {
                EXPECT_NE(sent.find(glyph), std::string::npos) << "byte " << b << " not shown";
            }
        }
    }
}

TEST_F(HostileFiles, ATenMegabyteLineIsReadInBoundedMemoryAndCut) {
    std::string big(10u << 20, 'A');
    big[5] = '\0';
    writeFile(folder / "TR2.TXT", big + "\r\n 5 \r\n" + big + "\n\n");
    writeFile(folder / "TR.TXT", std::string(10u << 20, '\n'));
    PaintedGame game(folder);
    ASSERT_TRUE(game.run());
    EXPECT_EQ(strayByte(game.keyboard.sent), "");
    // Saved again whole: 40 lines each, the long labels cut to 64 KiB.
    for (const char* name : {"TR.TXT", "TR2.TXT"}) {
        const std::string saved = readFile(folder / name);
        EXPECT_LT(saved.size(), 40u * (64 * 1024 + 2));
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = saved.find("\r\n", at)) != std::string::npos; at += 2)
            ++lines;
        EXPECT_EQ(lines, 40u) << name;
    }
    EXPECT_NE(readFile(folder / "TR2.TXT").find(big.substr(0, 64 * 1024) + "\r\n"),
              std::string::npos);
}

TEST_F(HostileFiles, AFolderPipeOrDeviceInAFilesPlaceIsNamedAndLeftAlone) {
    fs::create_directory(folder / "TR.TXT");
    writeFile(folder / "TR.TXT" / "inside", "kept");
    ASSERT_EQ(::mkfifo((folder / "TR2.TXT").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "TR3.TXT");

    PaintedGame game(folder);
    ASSERT_TRUE(game.run());  // no hang on the pipe, no endless read of the device
    const std::string_view transcript = game.game.screen.transcript();
    for (const char* name : {"TR.TXT", "TR2.TXT", "TR3.TXT"}) {
        EXPECT_NE(transcript.find(std::string("Could not read ") + name), std::string::npos)
            << name;
        EXPECT_NE(transcript.find(std::string("Could not save ") + name), std::string::npos)
            << name;
    }
    EXPECT_TRUE(fs::is_directory(folder / "TR.TXT"));
    EXPECT_EQ(readFile(folder / "TR.TXT" / "inside"), "kept");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder / "TR2.TXT")));
    EXPECT_TRUE(fs::is_symlink(folder / "TR3.TXT"));
    EXPECT_EQ(strayByte(game.keyboard.sent), "");
    // Nothing else was made in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 3);
}

TEST_F(HostileFiles, ASymbolicLinkIsReplacedAndItsTargetOutsideTheFolderNeverWritten) {
    const fs::path outside = scratch / "outside";
    fs::create_directory(outside);
    std::string table;
    for (int i = 0; i < 20; ++i)
        table += "Target " + std::to_string(i) + "\r\n " + std::to_string(90000 - i) + " \r\n";
    writeFile(outside / "players.txt", table);
    ::chmod((outside / "players.txt").c_str(), 0600);
    fs::create_symlink("../outside/players.txt", folder / "TR.TXT");
    fs::create_symlink(outside / "missing.txt", folder / "TR2.TXT");  // dangling
    fs::create_symlink("../outside", folder / "TR3.TXT");             // to a folder

    PaintedGame game(folder);
    ASSERT_TRUE(game.run());
    EXPECT_EQ(readFile(outside / "players.txt"), table);
    EXPECT_FALSE(fs::exists(outside / "missing.txt"));
    // The readable link was read (its labels are in the new table) and replaced
    // by a regular file; the dangling one reads as missing and is replaced too.
    for (const char* name : {"TR.TXT", "TR2.TXT"}) {
        EXPECT_FALSE(fs::is_symlink(folder / name)) << name;
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    EXPECT_NE(readFile(folder / "TR.TXT").find("Target 0\r\n"), std::string::npos);
    // The link to a folder cannot be read, so it is not saved over.
    EXPECT_TRUE(fs::is_symlink(folder / "TR3.TXT"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(outside))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"players.txt"});
}

// Many games one after another in one folder, each record file damaged in a
// random way between games: cut short, bytes changed or inserted (control
// bytes, CR, LF, NUL), a long line added, deleted, a folder or a link put in
// its place. Every game must reach its end and paint nothing but glyphs and
// its own controls; afterwards each file the game could read is whole again,
// and what it could not read (a folder) is left exactly as it was.
TEST_F(HostileFiles, GamesOnRecordFilesDamagedBetweenEveryGameAlwaysEndWithWholeFiles) {
    const char* const names[] = {"TR.TXT", "TR2.TXT", "TR3.TXT"};
    const std::size_t lines[] = {40, 40, 102};
    const fs::path outside = scratch / "outside.txt";
    std::mt19937 damage(2026);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(damage() % n); };
    int damaged = 0;
    for (int game = 0; game < 120; ++game) {
        bool folderInPlace[3] = {};
        for (int f = 0; f < 3; ++f) {
            const fs::path file = folder / names[f];
            std::string bytes = readFile(file);
            switch (below(9)) {
                case 0:
                    bytes.resize(below(bytes.size() + 1));
                    break;
                case 1:
                    for (int k = 0; k < 8 && !bytes.empty(); ++k)
                        bytes[below(bytes.size())] = static_cast<char>(damage());
                    break;
                case 2:
                    for (int k = 0; k < 8; ++k) {
                        const char inserted[] = {'\r', '\n', '\0', '\x1b', '\x7f', '-', 'E', '9'};
                        bytes.insert(below(bytes.size() + 1), 1, inserted[below(8)]);
                    }
                    break;
                case 3:
                    bytes.insert(below(bytes.size() + 1), std::string(100000 + below(1000), 'x'));
                    break;
                case 4:
                    bytes.clear();
                    break;
                case 5:
                    fs::remove(file);
                    continue;
                case 6:
                    fs::remove(file);
                    fs::create_directory(file);
                    folderInPlace[f] = true;
                    continue;
                case 7:
                    writeFile(outside, bytes);
                    fs::remove(file);
                    fs::create_symlink(outside, file);
                    continue;
                default:
                    continue;  // left as the last game saved it
            }
            writeFile(file, bytes);
            ++damaged;
        }
        const std::string outsideBefore = readFile(outside);

        PaintedGame played(folder, static_cast<std::uint32_t>(game + 1));
        ASSERT_TRUE(played.run()) << "game " << game;
        ASSERT_EQ(strayByte(played.keyboard.sent), "") << "game " << game;
        ASSERT_EQ(readFile(outside), outsideBefore) << "game " << game << " wrote through a link";
        for (int f = 0; f < 3; ++f) {
            const fs::path file = folder / names[f];
            if (folderInPlace[f]) {
                EXPECT_TRUE(fs::is_directory(fs::symlink_status(file))) << names[f];
                fs::remove(file);
                continue;
            }
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)))
                << "game " << game << ": " << names[f];
            const std::string saved = readFile(file);
            std::size_t count = 0;
            for (std::size_t at = 0; (at = saved.find("\r\n", at)) != std::string::npos; at += 2)
                ++count;
            EXPECT_EQ(count, lines[f]) << "game " << game << ": " << names[f];
            EXPECT_TRUE(saved.size() >= 2 && saved.compare(saved.size() - 2, 2, "\r\n") == 0)
                << names[f];
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename();
            EXPECT_TRUE(name == names[0] || name == names[1] || name == names[2])
                << "game " << game << " left " << name << " behind";
        }
    }
    EXPECT_GT(damaged, 100);
}

}  // namespace
}  // namespace trudgemere
