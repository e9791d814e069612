// The golden games' screens as text a person can read: what
// `trudgemere_golden --show` prints for one game, how that text is read back,
// and where two such dumps of one game first part (the report of a failing
// golden check). The digest of a screen is defined here too, so that the
// digests and the dumps cannot disagree about what a screen holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/screen.h"

namespace trudgemere::testing {

// 64-bit FNV-1a: small, fixed and the same on every machine.
class Digest {
  public:
    // Folds the bytes in.
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            value_ ^= static_cast<unsigned char>(c);
            value_ *= 0x100000001B3ull;
        }
    }
    // Folds the number in as its decimal digits and a ";".
    void add(int number) { add(std::to_string(number) + ";"); }
    // The value as 16 lower-case hex digits.
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
        return text;
    }

  private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// Folds what the screen shows into the digest: the text and colours of rows
// 1..25, then the cursor's row and column.
void foldScreen(Digest& digest, const Screen& screen);

// The two points at which a golden game's screen is taken: a paint (the game
// waits) or the game asking for a line.
enum class ScreenKind { paint, prompt };

// Appends screen `number` of a game to a dump: the line
// "== screen <number> <paint|prompt> cursor <row>,<column> cells <hex>", then
// rows 1..25, each "<row, two wide>|<its 80 characters as UTF-8>|<its 80
// colours, a hex digit each>". `cells` is foldScreen's digest of this screen
// alone: two screens with it apart differ even where their rows look alike
// (a 0x00 cell shows as a blank).
void appendDumpScreen(std::string& dump, int number, ScreenKind kind, const Screen& screen);

// Appends a part of what a game leaves behind: "== <title> (<n> lines)", then
// each line of the code page 437 `bytes` as "|" and its UTF-8. The lines are
// the pieces between LFs, so no bytes make no lines and a closing LF makes an
// empty last one; a CR shows as its glyph.
void appendDumpSection(std::string& dump, std::string_view title, std::string_view bytes);

// One screen of a dump, read back.
struct DumpScreen {
    int number = 0;
    ScreenKind kind = ScreenKind::paint;
    int cursorRow = 0;
    int cursorColumn = 0;
    std::string cells;                 // the screen's own digest, hex
    std::vector<std::string> text;     // rows 1..25 at 0..24, UTF-8, 80 characters each
    std::vector<std::string> colours;  // the same rows' colours, 80 hex digits each
};

// One part of a dump after the screens ("end", "transcript", "file NAME" ...).
struct DumpSection {
    std::string title;
    std::vector<std::string> lines;  // UTF-8, without their leading "|"
};

// A golden game's dump: its digest line, its screens in order, then its parts.
struct GoldenDump {
    std::string digestLine;  // "game <seed> players <n> screens ...", as goldenDigests has it
    std::vector<DumpScreen> screens;
    std::vector<DumpSection> sections;
};

// Reads a dump made of a digest line, appendDumpScreen's and
// appendDumpSection's text. nullopt, with `error` set to "line <n>: <why>",
// when the text is not such a dump.
std::optional<GoldenDump> readDump(std::string_view text, std::string& error);

// Where the actual dump of a game first parts from the expected one, for a
// person to read: a line naming every part that differs and where, then the
// first differing screen side by side (expected left, actual right, 80
// columns each; differing rows marked, with their colours and the differing
// cells under them; both cursors), or, when all the screens agree, the first
// differing line of the first part that differs. "" when the dumps agree.
std::string dumpDifference(const GoldenDump& expected, const GoldenDump& actual);

}  // namespace trudgemere::testing
