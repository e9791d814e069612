// Code page 437, the character set of the game's texts, and its bridge to
// UTF-8: every byte has a glyph (control bytes included), and keyboard input in
// UTF-8 is turned back into the bytes that code page 437 can hold, a letter it
// lacks spelt with the letters it has.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trudgemere {

// The Unicode character shown for a code page 437 byte. The control bytes
// 0x01..0x1F and 0x7F are their PC glyphs (☺ ... ▼, ⌂); 0x00 shows as a blank.
char32_t cp437Glyph(unsigned char byte);

// The code page 437 byte for a Unicode character, or nullopt when the code page
// has none. Plain ASCII 0x20..0x7E maps to itself.
std::optional<unsigned char> cp437FromCodePoint(char32_t codePoint);

// The code page 437 bytes that stand for a Unicode character in typed or piped
// text: its own byte where the code page has it; else, for a letter it lacks,
// the code page 437 letters that stand for it in a name (Ł as L, ő as o, ǘ as
// ü, œ as oe: cp437_letters.cpp); else none. At most three bytes, valid for
// the program's life.
std::string_view cp437Spelling(char32_t codePoint);

// Appends the UTF-8 encoding of a Unicode character.
void appendUtf8(std::string& out, char32_t codePoint);

// The code page 437 bytes as UTF-8 glyphs: no byte becomes a control character.
std::string toUtf8(std::string_view cp437);

// One step of reading UTF-8 from the front of some bytes: a whole character
// (`length` bytes), the start of one that needs more bytes, or a malformed
// sequence: a byte that cannot start a character, an overlong or out-of-range
// form (`length` 1), or a character cut short by a byte that does not
// continue it (`length`: the bytes before that one).
struct Utf8Step {
    enum class Kind { character, unfinished, malformed };
    Kind kind;
    char32_t codePoint = 0;
    std::size_t length = 0;
};
Utf8Step decodeUtf8Step(std::string_view bytes);

// UTF-8 text as code page 437 bytes, as typed text is read: each character
// as cp437Spelling gives it (nothing where it gives none), and a byte that is
// not part of valid UTF-8 as the code page 437 byte it is.
std::string fromUtf8(std::string_view utf8);

}  // namespace trudgemere
