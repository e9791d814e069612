#include "model/cp437.h"

#include <gtest/gtest.h>

namespace trudgemere {
namespace {

TEST(Cp437, GlyphsOfTheWholeCodePage) {
    const struct {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0x00, " "}, {0x01, "☺"}, {0x02, "☻"}, {0x07, "•"},      {0x0A, "◙"}, {0x0D, "♪"},
        {0x1B, "←"}, {0x1F, "▼"}, {0x20, " "}, {'A', "A"},       {0x7E, "~"}, {0x7F, "⌂"},
        {0x80, "Ç"}, {0x9C, "£"}, {0xB0, "░"}, {0xC9, "╔"},      {0xDB, "█"}, {0xE1, "ß"},
        {0xE3, "π"}, {0xF8, "°"}, {0xFE, "■"}, {0xFF, "\u00A0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
    }
    EXPECT_EQ(toUtf8("Salary \x9C"
                     "25"),
              "Salary £25");
}

TEST(Cp437, NoByteBecomesAControlCharacter) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = toUtf8(all);
    for (unsigned char c : utf8) {
        EXPECT_FALSE(c < 0x20 || c == 0x7F) << int(c);
    }
    // C1 controls (U+0080..U+009F) would be two-byte sequences starting C2 8x/9x.
    EXPECT_EQ(utf8.find("\xC2\x80"), std::string::npos);
    EXPECT_EQ(utf8.find("\xC2\x9B"), std::string::npos);
}

TEST(Cp437, EveryPrintableByteComesBackFromItsGlyph) {
    for (int b = 0x01; b < 256; ++b) {
        const auto back = cp437FromCodePoint(cp437Glyph(static_cast<unsigned char>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
    EXPECT_EQ(cp437FromCodePoint(U' '), 0x20);  // never 0x00, which also shows as a blank
}

TEST(Cp437, Utf8InputKeepsWhatTheCodePageHolds) {
    EXPECT_EQ(fromUtf8("£5 Ça"),
              "\x9C"
              "5 \x80"
              "a");
    EXPECT_EQ(fromUtf8("a€b中c😀d"), "abcd");            // characters the code page lacks
    EXPECT_EQ(fromUtf8("x\xE2\x82y\xFFz\x80"), "xyz");  // cut short, invalid, stray
}

}  // namespace
}  // namespace trudgemere
