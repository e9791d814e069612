#include "console/number_format.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trudgemere {

namespace {

constexpr int significantDigits = 7;

// The value's magnitude rounded to 7 significant digits, halves away from zero:
// the digits (trailing zeros dropped) and the decimal exponent of the first one.
struct Rounded {
    std::string digits;
    int exponent = 0;
};

// Digits printed after the first: enough for every digit of the exact binary
// value, so the decision at the eighth digit is exact (glibc prints the exact
// value). A float has at most 112 significant digits, and so has a double from
// 2^-140 up to 10^150 at most 151; a double has at most 767.
constexpr int floatDigits = 150;
constexpr int doubleDigits = 770;

Rounded roundToSignificant(double magnitude, int printedDigits = floatDigits) {
    // "d.ddd...e+x": the first digit, the point, the rest and the exponent.
    char buffer[doubleDigits + 30];
    std::snprintf(buffer, sizeof buffer, "%.*e", printedDigits, magnitude);
    char mantissa[significantDigits + 1];
    mantissa[0] = buffer[0];
    std::memcpy(mantissa + 1, buffer + 2, significantDigits);
    Rounded result{std::string(mantissa, significantDigits), std::atoi(buffer + 3 + printedDigits)};
    if (mantissa[significantDigits] >= '5') {
        int i = significantDigits - 1;
        for (; i >= 0 && result.digits[i] == '9'; --i) result.digits[i] = '0';
        if (i >= 0) {
            ++result.digits[i];
        } else {
            result.digits = "1" + result.digits.substr(0, significantDigits - 1);
            ++result.exponent;
        }
    }
    while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
    return result;
}

std::string fixedForm(const Rounded& r) {
    const int length = static_cast<int>(r.digits.size());
    if (r.exponent < 0) return "." + std::string(-r.exponent - 1, '0') + r.digits;
    const int whole = r.exponent + 1;
    if (length <= whole) return r.digits + std::string(whole - length, '0');
    return r.digits.substr(0, whole) + "." + r.digits.substr(whole);
}

std::string scientificForm(const Rounded& r) {
    std::string text = r.digits.substr(0, 1);
    if (r.digits.size() > 1) text += "." + r.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", r.exponent < 0 ? '-' : '+',
                  std::abs(r.exponent));
    return text + exponent;
}

// The fixed form when it needs at most 7 digits before or after the point,
// else the exponent form.
std::string shownForm(const Rounded& r) {
    const int length = static_cast<int>(r.digits.size());
    const bool fitsFixed = r.exponent < significantDigits &&
                           (r.exponent >= 0 || length - r.exponent - 1 <= significantDigits);
    return fitsFixed ? fixedForm(r) : scientificForm(r);
}

std::string groupThousands(const std::string& digits) {
    std::string grouped;
    const int length = static_cast<int>(digits.size());
    for (int i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// "000" to "999": the three digits of each whole number below a thousand.
constexpr auto threeDigits = [] {
    std::array<char, 3000> table{};
    for (int n = 0; n < 1000; ++n) {
        table[static_cast<std::size_t>(3 * n)] = static_cast<char>('0' + n / 100);
        table[static_cast<std::size_t>(3 * n + 1)] = static_cast<char>('0' + n / 10 % 10);
        table[static_cast<std::size_t>(3 * n + 2)] = static_cast<char>('0' + n % 10);
    }
    return table;
}();

// Writes the decimal digits of `value` (grouped by commas when `grouped`)
// so that they end just before `end`; returns where they start. Three digits
// at a time, from a table: money fields are printed thousands of times a game.
// Inline in both its callers, each of which passes `grouped` as a constant.
inline char* writeDigits(char* end, std::uint64_t value, bool grouped) {
    while (value >= 1000) {
        const std::uint64_t rest = value / 1000;  // one division for both parts
        end -= 3;
        std::memcpy(end, &threeDigits[static_cast<std::size_t>(3 * (value - 1000 * rest))], 3);
        if (grouped) *--end = ',';
        value = rest;
    }
    // The leading group, below a thousand: the last one, two or three
    // characters of its entry in the table, each a move of fixed size.
    const char* entry = &threeDigits[static_cast<std::size_t>(3 * value)];
    if (value >= 100) {
        end -= 3;
        std::memcpy(end, entry, 3);
    } else if (value >= 10) {
        end -= 2;
        std::memcpy(end, entry + 1, 2);
    } else {
        *--end = entry[2];
    }
    return end;
}

// Whole amounts below this are written digit by digit; larger ones (only
// ever from absurd inputs) through printf.
constexpr double wholeLimit = 1e18;

// How many decimal digits a whole number below ten million has.
int digitCount(std::uint32_t value) {
    if (value < 1000) return value < 10 ? 1 : value < 100 ? 2 : 3;
    return value < 10000 ? 4 : value < 100000 ? 5 : value < 1000000 ? 6 : 7;
}

// Small whole numbers, nearly every number the game prints, need no
// rounding: their digits are written directly, not through the exact rounding
// of writeRoundedNumber (some 12,000 instructions each: without the shortcut
// the engine benchmark takes seven times the instructions). The test
// FormatNumber.SmallWholeNumbersReadAsTheirRounding holds the two to the same
// text. A float or a double: each such number is a float.
inline char* writeSmallWhole(char* out, double value) {
    if (value == 0) {  // -0 too: no sign
        std::memcpy(out, " 0 ", 3);
        return out + 3;
    }
    *out++ = value < 0 ? '-' : ' ';
    const auto whole = static_cast<std::uint32_t>(std::fabs(value));
    char* const end = out + digitCount(whole);
    writeDigits(end, whole, false);
    *end = ' ';
    return end + 1;
}

// The plain number format of a value other than a float (the double result
// of an expression), rounded from every digit of its exact value: its sign,
// its shown form and a blank, at `out`; `printedDigits` as for
// roundToSignificant. Returns where the text ends.
char* writeRounded(char* out, double value, int printedDigits) {
    *out++ = value < 0 ? '-' : ' ';
    const std::string shown = shownForm(roundToSignificant(std::fabs(value), printedDigits));
    std::memcpy(out, shown.data(), shown.size());
    out += shown.size();
    *out++ = ' ';
    return out;
}

// The width a money field pads its amount to (the earnings field's " £" aside).
std::size_t fieldWidth(MoneyField field) {
    return field == MoneyField::narrow ? 7 : 9;
}

// The amount's text for amounts of 10^18 pounds and more, or not finite,
// written through printf so that it ends just before `end`; returns where it
// starts. Never inlined, so that the usual amounts' path keeps a small stack
// frame.
[[gnu::noinline]] char* writeWiderAmount(char* end, double exact) {
    const double pounds = std::round(exact);
    std::string text;
    if (!std::isfinite(pounds)) {
        text = std::isnan(pounds) ? "NaN" : "Inf";
    } else {
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.0f", std::fabs(pounds));
        text = (pounds < 0 ? "-" : "") + groupThousands(digits);
    }
    char* const start = end - text.size();
    std::memcpy(start, text.data(), text.size());
    return start;
}

}  // namespace

std::string formatNumber(float value) {
    char text[longestNumber];
    return std::string(text, writeNumber(text, value));
}

char* writeNumber(char* out, float value) {
    if (isSmallWhole(value)) return writeSmallWhole(out, value);
    return writeRoundedNumber(out, value);
}

char* writeRoundedNumber(char* out, float value) {
    if (std::isnan(value)) {
        std::memcpy(out, " NaN ", 5);
        return out + 5;
    }
    if (std::isinf(value)) {
        std::memcpy(out, value < 0 ? "-Inf " : " Inf ", 5);
        return out + 5;
    }
    return writeRounded(out, value, floatDigits);
}

std::string formatNumber(double value) {
    NumberText room;
    return std::string(formatNumber(value, room));
}

std::string_view formatNumber(double value, NumberText& room) {
    char* const text = room.text;
    if (isSmallWhole(value)) return std::string_view(text, writeSmallWhole(text, value) - text);
    // Every value a float holds, and so every stored value, prints as that float.
    const bool heldByFloat =
        !std::isfinite(value) ||
        (std::fabs(value) <= FLT_MAX && static_cast<double>(static_cast<float>(value)) == value);
    if (heldByFloat) {
        return std::string_view(text, writeRoundedNumber(text, static_cast<float>(value)) - text);
    }
    // Neither zero nor a whole number below ten million: those are floats.
    const double magnitude = std::fabs(value);
    const bool usual = magnitude >= 0x1p-140 && magnitude < 1e150;
    return std::string_view(text,
                            writeRounded(text, value, usual ? floatDigits : doubleDigits) - text);
}

std::string formatMoney(MoneyField field, double thousands) {
    MoneyText room;
    return std::string(formatMoney(field, thousands, room));
}

std::string_view formatMoney(MoneyField field, double thousands, MoneyText& room) {
    const double exact = static_cast<double>(thousands) * 1000.0;
    const double magnitude = std::fabs(exact);
    char* const end = room.text + sizeof room.text;
    // The blanks that right-align a short amount, there before its text.
    std::memset(end - 16, ' ', 16);
    char* start;
    // Amounts below 10^18 (not NaN) are rounded here rather than by
    // std::round, a call of its own: the conversion to a whole number is
    // exact and so is the fraction it leaves.
    if (magnitude < wholeLimit) {
        std::uint64_t pounds = static_cast<std::uint64_t>(magnitude);
        if (magnitude - static_cast<double>(pounds) >= 0.5) ++pounds;  // halves away from zero
        start = writeDigits(end, pounds, true);
        if (exact < 0 && pounds != 0) *--start = '-';
    } else {
        start = writeWiderAmount(end, exact);
    }
    const std::size_t width = fieldWidth(field);
    const auto length = static_cast<std::size_t>(end - start);
    if (length > width) *--start = '%';
    if (length < width) start = end - width;
    if (field == MoneyField::earnings) {
        *--start = poundSign;
        *--start = ' ';
    }
    return std::string_view(start, static_cast<std::size_t>(end - start));
}

}  // namespace trudgemere
