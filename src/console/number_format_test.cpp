#include "console/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace trudgemere {
namespace {

TEST(FormatNumber, PlainNumberExamples) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {30, " 30 "},
        {0, " 0 "},
        {4.07f, " 4.07 "},
        {-3, "-3 "},
        {0.5f, " .5 "},
        {12.5f, " 12.5 "},
        {9999999, " 9999999 "},
        {10000000, " 1E+07 "},
        {12345678, " 1.234568E+07 "},
        {44.333333f, " 44.33333 "},
        {1064, " 1064 "},
        {-0.25f, "-.25 "},
        {1234567.5f, " 1234568 "},  // a half rounds away from zero...
        {1234568.5f, " 1234569 "},  // ...also where the digit before it is even
        {-1234568.5f, "-1234569 "},
        {9999999.5f, " 1E+07 "},  // rounding carries into an eighth digit
        {0.0000001f, " .0000001 "},
        {0.00000001f, " 1E-08 "},
        {0.00000012f, " 1.2E-07 "},
        {1.5e-30f, " 1.5E-30 "},
        {3e38f, " 3E+38 "},
        {123.4567891f, " 123.4568 "},
        {0.1f, " .1 "},
        {100, " 100 "},
        {-1.2345678e-38f, "-1.234568E-38 "},  // as long as a float's text gets
        {std::numeric_limits<float>::quiet_NaN(), " NaN "},
        {-std::numeric_limits<float>::infinity(), "-Inf "},
        {-0.0f, " 0 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
        char room[longestNumber];
        EXPECT_EQ(std::string(room, writeNumber(room, c.value)), c.text) << c.value;
    }
}

// A double that no float holds is rounded once, on its exact value; one that a
// float holds prints as that float.
TEST(FormatNumber, DoublesAreRoundedOnceFromTheirExactValue) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {869.99999999999989, " 870 "},      // (214.8148 / 7.407407) * 30 worked in double
        {919.9999389648438, " 919.9999 "},  // a float: as the float prints
        {870.0000610351562, " 870.0001 "},  // the float next above 870
        {57.636363636363633, " 57.63636 "},
        {0.1, " .1 "},
        {-2.5e-8, "-2.5E-08 "},
        {33554445, " 3.355445E+07 "},  // exactly half: away from zero, not to even
        {1e39, " 1E+39 "},             // beyond every float
        {1e-50, " 1E-50 "},            // below every float
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
    for (float f : {0.1f, 4.07f, 44.333333f, -1234568.5f, 3e38f, 1.5e-30f, 1e-45f}) {
        EXPECT_EQ(formatNumber(static_cast<double>(f)), formatNumber(f)) << f;
    }
}

// Small whole numbers are written as their digits, not rounded: each reads as
// the rounding that serves every value writes it, about every change in the
// count of digits, at the shortcut's edges and beyond them, with either sign.
TEST(FormatNumber, SmallWholeNumbersReadAsTheirRounding) {
    std::vector<float> values{0.0f, -0.0f, 9999999, 1e7f, 10000001, 16777216};
    for (int n = -1100; n <= 1100; ++n) values.push_back(static_cast<float>(n));
    for (float power = 1; power <= 1e7f; power *= 10) {
        for (const float near : {power - 1, power, power + 1, 2 * power}) values.push_back(near);
    }
    for (const float value : std::vector<float>(values)) values.push_back(-value);
    for (const float value : values) {
        char shortcut[longestNumber], rounded[longestNumber];
        const std::string expected(rounded, writeRoundedNumber(rounded, value));
        EXPECT_EQ(std::string(shortcut, writeNumber(shortcut, value)), expected) << value;
        NumberText room;
        EXPECT_EQ(formatNumber(static_cast<double>(value), room), expected) << value;
    }
}

TEST(FormatMoney, FieldsAndOverflow) {
    const struct {
        MoneyField field;
        float thousands;
        const char* text;
    } cases[] = {
        {MoneyField::narrow, 25, " 25,000"},
        {MoneyField::narrow, 112, "112,000"},
        {MoneyField::narrow, 0, "      0"},
        {MoneyField::narrow, 1000, "%1,000,000"},
        {MoneyField::wide, 0, "        0"},
        {MoneyField::wide, 25, "   25,000"},
        {MoneyField::wide, 1234.567f, "1,234,567"},
        {MoneyField::wide, 12345, "%12,345,000"},
        {MoneyField::wide, 1, "    1,000"},
        {MoneyField::wide, 0.0005f, "        1"},  // half a pound rounds up
        {MoneyField::earnings, 25, " \x9C   25,000"},
        {MoneyField::earnings, 12345, " \x9C%12,345,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatMoney(c.field, c.thousands), c.text) << c.thousands;
}

// Rounding to whole pounds without std::round, and the leading group of one,
// two or three digits, checked where they could go wrong: just either side of
// a half, negatives that round to zero, and amounts where a double is whole.
TEST(FormatMoney, RoundsHalvesAwayFromZeroAtEveryMagnitude) {
    const struct {
        MoneyField field;
        double thousands;
        std::string text;
    } cases[] = {
        {MoneyField::wide, 0.0004999, "        0"},
        {MoneyField::wide, 0.49999999999999994e-3, "        0"},
        {MoneyField::wide, 0.0025, "        3"},  // 2.5 pounds
        {MoneyField::wide, 0.0125, "       13"},
        {MoneyField::wide, 0.1235, "      124"},
        {MoneyField::wide, 1.2345, "    1,235"},
        {MoneyField::wide, -0.0004, "        0"},  // no sign on a nought
        {MoneyField::wide, -0.0005, "       -1"},
        {MoneyField::narrow, -12.3455, "-12,346"},
        {MoneyField::narrow, -123.4, "%-123,400"},
        {MoneyField::wide, 0x1p52 / 1000, "%4,503,599,627,370,496"},
        {MoneyField::wide, 999999999999999.875, "%999,999,999,999,999,872"},
        {MoneyField::wide, 1e15, "%1,000,000,000,000,000,000"},  // past the digit path
        {MoneyField::wide, -1e15, "%-1,000,000,000,000,000,000"},
        {MoneyField::earnings, -1e15, " \x9C%-1,000,000,000,000,000,000"},
        {MoneyField::narrow, std::numeric_limits<double>::infinity(), "    Inf"},
        {MoneyField::narrow, -std::numeric_limits<double>::infinity(), "    Inf"},  // no sign
        {MoneyField::earnings, std::numeric_limits<double>::quiet_NaN(), " \x9C      NaN"},
        {MoneyField::narrow, std::numeric_limits<double>::quiet_NaN(), "    NaN"},
        {MoneyField::earnings, -std::numeric_limits<double>::max() / 1000,
         " \x9C%-" +
             std::string(
                 "179,769,313,486,231,550,856,124,328,384,506,240,234,343,437,157,459,335,924,404,"
                 "872,448,581,845,754,556,114,388,470,639,943,126,220,321,960,804,027,157,371,570,"
                 "809,852,884,964,511,743,044,087,662,767,600,909,594,331,927,728,237,078,876,188,"
                 "760,579,532,563,768,698,654,064,825,262,115,771,015,791,463,983,014,857,704,008,"
                 "123,419,459,386,245,141,723,703,148,097,529,108,423,358,883,457,665,451,722,744,"
                 "025,579,520")},  // the widest field of all
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMoney(c.field, c.thousands), c.text) << c.thousands;
    }
}

}  // namespace
}  // namespace trudgemere
