// The game's two ways of writing numbers: the plain number format and the
// money fields. Pure text functions; the console prints what they return.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trudgemere {

// A sign position (" " or "-"), the value to 7 significant digits (halves away
// from zero, no zero before the point, exponent form "1.234568E+07" beyond 7
// digits before or after the point), then one trailing space.
std::string formatNumber(float value);
// True for the whole numbers of up to seven digits. Those are written as
// their digits; every other value is rounded from every digit of its exact
// value, which takes some 12,000 instructions.
inline bool isSmallWhole(double value) {
    // Below 10^7 the conversion to a whole number is exact for a whole value.
    return std::fabs(value) < 1e7 && value == static_cast<double>(static_cast<std::int32_t>(value));
}
// The longest text formatNumber(float) gives: a sign, seven digits and a
// point, an exponent such as "E-38" and the trailing space.
inline constexpr std::size_t longestNumber = 14;
// Writes formatNumber(value) at `out`, which has room for longestNumber
// characters, without making a string; returns where the text ends.
char* writeNumber(char* out, float value);
// The same text made the one way that serves every value, by rounding the
// exact value (writeNumber takes a shortcut for whole numbers).
char* writeRoundedNumber(char* out, float value);
// The same format for a value worked out in double and printed without being
// stored: rounded once, on its exact binary value, to 7 significant digits. A
// value that a float holds prints exactly as formatNumber(float) prints it.
std::string formatNumber(double value);
// Room for one number, so that printing one allocates nothing: a double's
// text has one more digit of exponent than a float's.
struct NumberText {
    char text[longestNumber + 1];
};
// The same text, valid while `room` lives and is not reused.
std::string_view formatNumber(double value, NumberText& room);

enum class MoneyField {
    wide,      // "#,###,###"   9 characters: fortunes, scores, the average
    narrow,    // "###,###"     7 characters: salaries, prizes, rewards
    earnings,  // " £#,###,###" a space, the pound sign, then the wide field
};

// `thousands` × 1000 pounds, rounded to whole pounds (halves away from zero),
// grouped by commas and right-aligned in the field; a result wider than the
// field is written whole after a "%". Code page 437 (the pound sign is 0x9C).
// Takes a double so that a printed expression is not rounded to float first;
// a float amount prints the same either way.
std::string formatMoney(MoneyField field, double thousands);

// Room for one money field, so that printing one allocates nothing: the
// widest is the largest double's 309 digits, their commas, a sign, "%" and " £".
struct MoneyText {
    char text[432];
};
// The same field as formatMoney, valid while `room` lives and is not reused.
std::string_view formatMoney(MoneyField field, double thousands, MoneyText& room);

inline constexpr char poundSign = '\x9C';

}  // namespace trudgemere
