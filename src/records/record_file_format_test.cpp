#include "records/record_file_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <string>

#include "console/line_input.h"
#include "console/number_format.h"

namespace trudgemere {
namespace {

TEST(RecordFileFormat, ANumberIsTheTextUpToASpaceCommaOrLineEnd) {
    const struct {
        std::string line;
        float value;
    } cases[] = {
        {" 833 ", 833},
        {"833", 833},
        {"-3 ", -3},
        {"+7", 7},
        {" .5 ", .5f},
        {" 12.5 ", 12.5f},
        {" 1.234568E+07 ", 12345680},
        {"2.5e-1", .25f},
        {"2D2", 200},
        {"1234567e1", 12345670},  // a whole number that an exponent continues
        {"-0012D1", -120},
        {"12 34", 12},
        {"5,6", 5},
        {"   1e3,5", 1000},
        {"12abc", 12},  // the number ends where the text stops being one
        {"1E", 1},      // an exponent letter without digits is not part of it
        {"1E+", 1},
        {"", 0},
        {"     ", 0},
        {"abc", 0},
        {"- 5", 0},  // the sign alone is the text before the space
        {",5", 0},
        {".", 0},
        {"nan", 0},
        {"inf", 0},
        {std::string("\0\xFF\x9C", 3), 0},
        {" 1E+99 ", FLT_MAX},  // beyond a float: held at the largest one
        {"-1E+99", -FLT_MAX},
        {"1E-99", 0},
        {"1E999999999999999999", FLT_MAX},
        {std::string(250, '9'), FLT_MAX},
        {"0." + std::string(400, '0') + "1", 0},  // too small for a double, not huge
        {"-." + std::string(400, '0') + "1E+5", -0.0f},
        // Just above the half-way point between 1 and the next float: rounded
        // once from the digits it is the next float, through a double it was 1.
        {"1.00000005960464477539062500000001", 1.00000012f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readNumber(c.line), c.value) << "line \"" << c.line << "\"";
    }
    // A missing line: a text with no bytes behind it at all.
    EXPECT_EQ(readNumber(std::string_view()), 0);
}

// The record files and the typed answers read a number with the one reader:
// after the blanks each skips, they agree on every edge of it.
TEST(RecordFileFormat, ANumberReadsAsTheTypedAnswerReadsIt) {
    const std::string texts[] = {
        "",
        "-",
        "+",
        ".",
        "-0",
        "-0.0",
        "7.",
        ".5",
        "-.0",
        "9999999",
        "16777217",
        "99999999",
        "1e",
        "2e+",
        "1D2",
        "1d-2",
        "1E+07",
        "1234567e1",
        "12x",
        "5 6",
        "4,5",
        "3.4028236e38",
        "1e39",
        "-1e39",
        "1E999999999999999999",
        "1e-45",
        "7e-46",
        "-1e-50",
        "-1D-400",
        std::string(250, '9'),
        "0." + std::string(400, '0') + "1",
        "1.00000005960464477539062500000001",
        " 833 ",
        "   -3",
        std::string("2.5\0"
                    "1",
                    5),
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(readNumber(text)),
                  std::bit_cast<std::uint32_t>(numberAnswer(text)))
            << "\"" << text << "\"";
    }
    // What is the typed answer's alone: tabs skipped, and &H, &O and &B.
    EXPECT_EQ(readNumber("\t5"), 0);
    EXPECT_EQ(readNumber("&H10"), 0);
}

TEST(RecordFileFormat, NumbersWrittenInThePlainFormatReadBackTheSame) {
    for (float value :
         {0.0f, 833.0f, -3.0f, .5f, 12.5f, 1234567.0f, 9999999.0f, 1e7f, -0.25f, 3e-5f}) {
        EXPECT_EQ(readNumber(formatNumber(value)), value) << formatNumber(value);
    }
}

TEST(RecordFileFormat, ALabelLosesOnlyItsLeadingSpaces) {
    EXPECT_EQ(readLabel("  Ann (2026)  "), "Ann (2026)  ");
    EXPECT_EQ(readLabel(" Deacon Bo, \"the\" best"), "Deacon Bo, \"the\" best");
    EXPECT_EQ(readLabel("    "), "");
    EXPECT_EQ(readLabel(std::string("\0a", 2)), std::string("\0a", 2));
    // Found within the line, the same labels.
    for (const std::string& line : std::vector<std::string>{"  Ann (2026)  ", "    ", "", "x",
                                                            std::string(40, ' ') + "long label"}) {
        EXPECT_EQ(labelIn(line), readLabel(line)) << line;
    }
}

TEST(RecordFileFormat, LinesEndInCrLfAndALabelCannotSplitItsLine) {
    RecordFileBytes bytes(4, 0);  // room for numbers only: the labels make it grow
    bytes.addNumber(5);
    bytes.addLabel("one\ntwo\rthree\x9C");
    bytes.addNumber(-1.5e-38f);
    bytes.addLabel("");
    bytes.addLabel(std::string(100, 'x'));
    EXPECT_EQ(bytes.take(),
              " 5 \r\none two three\x9C\r\n-1.5E-38 \r\n\r\n" + std::string(100, 'x') + "\r\n");
    EXPECT_EQ(writableLabel("one\ntwo\rthree\x9C"), "one two three\x9C");
}

}  // namespace
}  // namespace trudgemere
