#include "console/decimal_number.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace trudgemere::decimal_reading {

namespace {

// The digits of a number, with at most one point among them, as scanned from
// `at`: where they end, how many there are, and the first 7 of them as a whole
// number with how many of those follow the point.
struct Digits {
    std::size_t end = 0;
    long count = 0, whole = 0, decimals = 0;
};

Digits scanDigits(std::string_view text, std::size_t at) {
    Digits digits;
    const auto take = [&](bool afterPoint) {
        for (; at < text.size() && isDigit(text[at]); ++at) {
            if (++digits.count > 7) continue;
            digits.whole = digits.whole * 10 + (text[at] - '0');
            digits.decimals += afterPoint;
        }
    };
    take(false);
    if (at < text.size() && text[at] == '.') {
        ++at;
        take(true);
    }
    digits.end = at;
    return digits;
}

// Where the first significant digit of `digits` (digits with at most one
// point) stands against the point: 1 for 5.0, 0 for .5, -2 for .005, 0 when
// all are zeros. With the exponent it tells a huge number from a tiny one.
long long magnitudeOf(std::string_view digits) {
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = digits.find_first_not_of("0.");
    if (first == std::string_view::npos) return 0;
    return first < point ? static_cast<long long>(point - first)
                         : -static_cast<long long>(first - point - 1);
}

}  // namespace

// Scanned by hand and converted with from_chars, straight from the text, so
// that the result does not depend on the locale. Never inlined: the common
// whole numbers are read before it, and its string would otherwise give every
// read a larger stack frame.
[[gnu::noinline]] float otherDecimal(std::string_view text) {
    std::size_t start = 0;
    bool negative = false;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
        negative = text[start++] == '-';
    }
    const Digits digits = scanDigits(text, start);
    if (digits.count == 0) return 0;
    const std::size_t i = digits.end;
    const bool exponentFollows =
        i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd');
    if (digits.count <= 7 && !exponentFollows) {
        // A plain number of at most 7 digits, as every record file the game
        // writes holds: the whole number and the power of ten are both floats
        // exactly, so one division rounded from double to float is the
        // correctly rounded value that from_chars gives, at a fraction of its cost.
        static constexpr double powersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
        const double exact = static_cast<double>(digits.whole) / powersOfTen[digits.decimals];
        const float value = static_cast<float>(exact);
        return negative ? -value : value;
    }
    long long magnitude = magnitudeOf(text.substr(start, i - start));
    std::size_t end = i;
    bool fortranExponent = false;  // written with D, which from_chars does not read
    if (exponentFollows) {
        // The exponent counts only when digits follow its letter and sign.
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        const std::size_t digitsStart = j;
        long long power = 0;
        while (j < text.size() && isDigit(text[j])) {
            power = std::min(power * 10 + (text[j] - '0'), 1000000LL);
            ++j;
        }
        if (j > digitsStart) {
            end = j;
            fortranExponent = text[i] == 'D' || text[i] == 'd';
            magnitude += negativeExponent ? -power : power;
        }
    }
    std::string_view number = text.substr(start, end - start);
    std::string spelled;
    if (fortranExponent) {
        spelled = number;
        spelled[i - start] = 'e';
        number = spelled;
    }
    float value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small underflows to 0; too large (a huge exponent or hundreds of
        // digits) is held at the largest float.
        value = magnitude > 0 ? FLT_MAX : 0;
    } else if (result.ec != std::errc{}) {
        value = 0;
    }
    if (std::isinf(value)) value = FLT_MAX;
    return negative ? -value : value;
}

}  // namespace trudgemere::decimal_reading
