// The letters that code page 437 lacks and the code page 437 letters that
// stand for each of them in a name (cp437_letters.cpp, made by
// tools/cp437_letters.py). Read through cp437Spelling in cp437.h.
#pragma once

#include <cstddef>

namespace trudgemere {

struct Cp437Letter {
    char32_t codePoint;
    unsigned char spelling[3];  // code page 437 bytes; unused ones are 0
};

// In rising order of code point.
extern const Cp437Letter cp437Letters[];
extern const std::size_t cp437LetterCount;

}  // namespace trudgemere
