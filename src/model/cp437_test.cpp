#include "model/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "model/cp437_letters.h"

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
    EXPECT_EQ(fromUtf8("a€b中c😀d"), "abcd");  // characters the code page lacks
    // Bytes that are not UTF-8 (cut short, invalid, stray) are code page 437.
    EXPECT_EQ(fromUtf8("x\xE2\x82y\xFFz\x80"), "x\xE2\x82y\xFFz\x80");
    EXPECT_EQ(fromUtf8("Łukasz Őrs Ødegård Đorđe"),
              "Lukasz Ors Odeg\x86"
              "rd Dorde");
}

TEST(Cp437, ALetterTheCodePageLacksIsSpeltWithTheLettersItHas) {
    const struct {
        const char* letter;  // UTF-8
        const char* spelling;
    } cases[] = {
        {"é", "\x82"},              // its own byte
        {"ß", "\xE1"}, {"Ł", "L"},  // a stroke, no decomposition: the letter its name gives
        {"ł", "l"},    {"Ø", "O"},  {"Đ", "D"}, {"ı", "i"},  // dotless
        {"š", "s"},                                          // a mark the code page has on no s
        {"ő", "o"},                                          // a mark it has on no letter
        {"Ő", "O"},    {"Â", "A"},   // the case kept, though the code page has â
        {"ǘ", "\x81"},               // ü, the first of its marks kept
        {"ế", "\x88"},               // ê
        {"ǿ", "o"},                  // ø with acute: through ø
        {"ἀ", "\xE0"},               // Greek alpha with a breathing mark: α
        {"ẞ", "\xE1"},               // the code page's own ß
        {"Œ", "OE"},                 // by hand
        {"Þ", "Th"},   {"ĳ", "ij"},  // a ligature, letter by letter
        {"ﬃ", "ffi"},  {"Ａ", "A"},  // full width
        {"€", ""},                   // no letter
        {"ə", ""},                   // a letter with no base
        {"中", ""},
    };
    for (const auto& c : cases) {
        const Utf8Step step = decodeUtf8Step(c.letter);
        ASSERT_EQ(step.kind, Utf8Step::Kind::character) << c.letter;
        EXPECT_EQ(cp437Spelling(step.codePoint), c.spelling) << c.letter;
    }
}

// The generated table holds only letters the code page lacks, in order, each
// spelt with printable bytes, so a lookup finds each and none spells a control.
TEST(Cp437, TheTableOfLettersIsInOrderAndSpellsOnlyPrintableBytes) {
    ASSERT_GT(cp437LetterCount, 500u);
    for (std::size_t i = 0; i < cp437LetterCount; ++i) {
        const Cp437Letter& letter = cp437Letters[i];
        const auto code = static_cast<std::uint32_t>(letter.codePoint);
        if (i > 0) {
            EXPECT_LT(cp437Letters[i - 1].codePoint, letter.codePoint) << code;
        }
        EXPECT_FALSE(cp437FromCodePoint(letter.codePoint).has_value()) << code;
        const std::string_view spelling = cp437Spelling(letter.codePoint);
        EXPECT_FALSE(spelling.empty()) << code;
        for (char c : spelling) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << code;
        }
    }
}

}  // namespace
}  // namespace trudgemere
