#include "console/decimal_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/line_input.h"

namespace trudgemere {
namespace {

// The bits of a float, so that -0 and 0 are told apart.
std::uint32_t bitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Every edge of the reader, through the reader itself and through the typed
// answer (none of these texts starts with a blank or an &, which only the
// answer reads).
TEST(LeadingDecimal, EdgeCases) {
    const float smallest = std::nextafter(0.0f, 1.0f);
    const struct {
        std::string text;
        float value;
    } cases[] = {
        // Signs, and what is not yet a number.
        {"", 0},
        {"+", 0},
        {"-", 0},
        {".", 0},
        {"-.", 0},
        {"+-5", 0},
        {"x5", 0},
        {"-0", -0.0f},
        {"+0", 0},
        {"-0.0", -0.0f},
        {"-.0", -0.0f},
        {"-0e5", -0.0f},
        // The whole numbers read without rounding, and the first that round.
        {"0006", 6},
        {"9999999", 9999999},
        {"-9999999", -9999999},
        {"+0000012", 12},
        {"16777217", 16777216},
        {"99999999", 100000000},
        {"00000001", 1},
        // Points, and what ends a number.
        {"5.", 5},
        {".5", .5f},
        {"+.5", .5f},
        {"1234.567", 1234.567f},
        {"0.1", .1f},
        {"12x", 12},
        {"5 6", 5},
        {"4,5", 4},
        {"1.2.3", 1.2f},
        {std::string("5\0"
                     "3",
                     3),
         5},
        // Exponents, E or D in either case, counted only with digits.
        {"1e1", 10},
        {"1E+07", 1e7f},
        {"1D2", 100},
        {"1d-2", .01f},
        {"2.5e-1", .25f},
        {"1234567e1", 12345670},
        {"-0012D1", -120},
        {"1e", 1},
        {"2e+", 2},
        {"3D-", 3},
        {"1.5E-1x", .15f},
        {"7e2.5", 700},
        // The edges of a float's range: held at the largest float above it,
        // at zero of its sign below it; the smallest steps kept in between.
        {"3.4028235e38", FLT_MAX},
        {"3.4028236e38", FLT_MAX},
        {"1e39", FLT_MAX},
        {"-1e39", -FLT_MAX},
        {"1e400", FLT_MAX},
        {"1E999999999999999999", FLT_MAX},
        {std::string(250, '9'), FLT_MAX},
        {"-" + std::string(250, '9') + ".5", -FLT_MAX},
        {"1e-45", smallest},
        {"8e-46", smallest},
        {"7e-46", 0},
        {"1e-50", 0},
        {"-1e-50", -0.0f},
        {"1e-400", 0},
        {"-1D-400", -0.0f},
        {"0." + std::string(400, '0') + "1", 0},
        {"-." + std::string(400, '0') + "1E+5", -0.0f},
        {"0.000000000000000000000000000000000000000000001e84", FLT_MAX},  // 1e39
        // Rounded once from the digits, on either side of the half-way point
        // between 1 and the next float.
        {"1.00000005960464477539062500000001", std::nextafter(1.0f, 2.0f)},
        {"1.00000005960464477539062499999999", 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bitsOf(leadingDecimal(c.text)), bitsOf(c.value)) << "\"" << c.text << "\"";
        EXPECT_EQ(bitsOf(numberAnswer(c.text)), bitsOf(c.value)) << "answer \"" << c.text << "\"";
    }
}

// The reader skips nothing and knows no &H, &O or &B: those are the typed
// answer's, which skips spaces and tabs (a record file skips only spaces).
TEST(LeadingDecimal, BlanksAndRadixPrefixesAreTheCallers) {
    EXPECT_EQ(leadingDecimal(" 5"), 0);
    EXPECT_EQ(leadingDecimal("\t5"), 0);
    EXPECT_EQ(leadingDecimal("&H10"), 0);
    EXPECT_EQ(numberAnswer(" 5"), 5);
    EXPECT_EQ(numberAnswer("\t5"), 5);
    EXPECT_EQ(numberAnswer("&H10"), 16);
}

// Plain numbers of up to 7 digits are read without from_chars: every one must
// still come out as the correctly rounded float that from_chars gives, at the
// edges of that shortcut (7 and 8 digits, every number of decimals) and for
// random digits.
TEST(LeadingDecimal, PlainNumbersReadAsFromCharsReadsThem) {
    const auto fromChars = [](const std::string& digits) {
        float value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return value;
    };
    std::vector<std::string> texts = {
        "9999999",    "16777217", "16777216", "0.1",       ".3333333", "3.333333",  "0.0000001",
        "1234.567",   "8388609",  "99999999", "0000001.5", "9.999999", "33554433.", "1.0000001",
        "0.00000001", "00000001", "0",        "1234567",   "0000007"};
    std::mt19937 generator(11);
    for (int round = 0; round < 20000; ++round) {
        std::string text = std::to_string(generator() % 100000000);
        text.insert(generator() % (text.size() + 1), ".");
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(leadingDecimal(text + " "), fromChars(text)) << text;
        EXPECT_EQ(leadingDecimal("-" + text), -fromChars(text)) << text;
    }
}

}  // namespace
}  // namespace trudgemere
