// The golden games' screens as text a person can read: what
// `trudgemere_golden --show` prints for one game. The digest of a screen is
// defined here too, so that the digests and the dumps cannot disagree about
// what a screen holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace trudgemere::testing {

// 64-bit FNV-1a: small, fixed and the same on every machine.
class Digest {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            value_ ^= static_cast<unsigned char>(c);
            value_ *= 0x100000001B3ull;
        }
    }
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

}  // namespace trudgemere::testing
