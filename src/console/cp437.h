// Code page 437, the character set of the game's texts, and its bridge to
// UTF-8: every byte has a glyph (control bytes included), and keyboard input in
// UTF-8 is turned back into the bytes that code page 437 can hold.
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

// Appends the UTF-8 encoding of a Unicode character.
void appendUtf8(std::string& out, char32_t codePoint);

// The code page 437 bytes as UTF-8 glyphs: no byte becomes a control character.
std::string toUtf8(std::string_view cp437);

// UTF-8 text as code page 437 bytes; characters the code page cannot hold and
// malformed sequences are dropped.
std::string fromUtf8(std::string_view utf8);

}  // namespace trudgemere
