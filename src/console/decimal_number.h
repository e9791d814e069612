// Reading a decimal number from the start of a text: the one reader of the
// typed number answers and of the numbers in the record files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace trudgemere {

// The longest beginning of `text` that reads as a decimal number: an optional
// sign, digits with at most one point among them, then an exponent (E or D in
// either case, an optional sign and digits) when digits follow its letter;
// what follows is ignored, and no blank is skipped first. Rounded once to the
// nearest float, never through a double, and the same in every locale. 0 when
// the text begins with no number; beyond a float's range it is held at the
// largest float, and a number too small for one is 0; either keeps its sign,
// so "-0" and "-1e-50" are -0.
float leadingDecimal(std::string_view text);

namespace decimal_reading {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number at the start of `text` when it is a whole number of at most 7
// digits, with an optional sign, that no point, exponent or further digit
// continues: every count the game writes and nearly every typed answer. Read
// in one short loop, inline, and exact as a float; nullopt for any other text.
inline std::optional<float> shortWholeNumber(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
    const char* const digits = at;
    // An eighth digit rules it out. Measured from the end, not added to the
    // start: an empty text may have no bytes at all to point into.
    const char* const limit = digits + std::min<std::ptrdiff_t>(end - digits, 8);
    std::uint32_t whole = 0;
    for (; at < limit && isDigit(*at); ++at)
        whole = whole * 10 + static_cast<std::uint32_t>(*at - '0');
    const auto count = at - digits;
    // The space the game writes after every number is looked for first.
    const bool continued =
        at < end && *at != ' ' &&
        (isDigit(*at) || *at == '.' || *at == 'E' || *at == 'e' || *at == 'D' || *at == 'd');
    if (count == 0 || count > 7 || continued) return std::nullopt;
    const float value = static_cast<float>(whole);
    return negative ? -value : value;
}

// leadingDecimal for any text that shortWholeNumber does not read.
float otherDecimal(std::string_view text);

}  // namespace decimal_reading

inline float leadingDecimal(std::string_view text) {
    if (const std::optional<float> whole = decimal_reading::shortWholeNumber(text)) return *whole;
    return decimal_reading::otherDecimal(text);
}

}  // namespace trudgemere
