#include "portable/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "portable/line_keys.h"

namespace trudgemere {
namespace {

// Keys written compactly: a character as itself, then E Enter, B Backspace,
// L Left, X Esc in angle brackets, e.g. "ab<E>".
std::string describe(const Key& key) {
    switch (key.kind) {
        case Key::Kind::enter:
            return "<E>";
        case Key::Kind::backspace:
            return "<B>";
        case Key::Kind::left:
            return "<L>";
        case Key::Kind::escape:
            return "<X>";
        case Key::Kind::character:
            return std::string(1, static_cast<char>(key.character));
    }
    return "?";
}

template <typename Source>
std::string drain(Source& source) {
    std::string out;
    while (const auto key = source.nextKey()) out += describe(*key);
    return out;
}

// Feeds the bytes in pieces cut at the given points, then lets the escape wait
// run out.
std::string decode(std::string_view bytes, const std::vector<std::size_t>& cuts = {}) {
    KeyDecoder decoder;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        decoder.feed(bytes.substr(from, cut - from));
        from = cut;
    }
    decoder.feed(bytes.substr(from));
    decoder.timeOut();
    return drain(decoder);
}

const struct {
    const char* name;
    std::string bytes;
    std::string keys;
} cases[] = {
    {"plain text", "Ann 3", "Ann 3"},
    {"CR, LF and CR LF are one Enter each", "a\rb\nc\r\nd\n\re", "a<E>b<E>c<E>d<E><E>e"},
    {"Backspace is DEL or BS",
     "ab\x7F"
     "c\x08",
     "ab<B>c<B>"},
    {"Left in both forms", "x\x1b[Dy\x1bODz", "x<L>y<L>z"},
    {"lone Esc at the end", "ab\x1b", "ab<X>"},
    {"Esc before Enter", "ab\x1b\r", "ab<X><E>"},
    {"two Escs", "\x1b\x1b", "<X><X>"},
    {"other arrows and function keys dropped whole", "a\x1b[A\x1b[B\x1b[C\x1b[1;5D\x1b[15~\x1bOPb",
     "ab"},
    {"Esc before editing keys", "a\x1b\x7F\x1b\x1bOD", "a<X><B><X><L>"},
    // ESC and a printable character in one read are that key typed with Alt
    // (xterm and GNOME Terminal send Alt+b so): neither is a key of the game.
    // ESC O with no letter after it is Alt+O.
    {"Alt with a letter, a digit or a sign",
     "a\x1b"
     "b1\x1bX2\x1b"
     "33\x1b.\x1b \x1bO4",
     "a1234"},
    {"keypad digits in application mode",
     "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy", "0123456789"},
    {"keypad operators and Enter in application mode",
     "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX\x1bOM", "*+,-./=<E>"},
    {"keypad Enter after a CR is a second Enter", "2\r\x1bOM", "2<E><E>"},
    {"a sequence broken off by a control byte", "a\x1b[1\rb", "a<E>b"},
    {"Tab is a character, other control bytes dropped",
     "a\tb\x01\x02\x7"
     "c\x1a",
     "a\tbc"},
    {"UTF-8 into code page 437",
     "\xC2\xA3"
     "5\xC3\x87",
     "\x9C"
     "5\x80"},
    {"characters it lacks are dropped",
     "a\xE2\x82\xAC"
     "b\xF0\x9F\x98\x80"
     "c",
     "abc"},
    {"control glyphs typed as characters are dropped",
     "a\xE2\x99\xAA"
     "b",
     "ab"},
    // The rule of lines from a pipe: a byte that is not UTF-8 is the code page
    // 437 character it is, so text in code page 437 reads as it was written.
    {"bytes that are not UTF-8 are code page 437",
     "a\x80\xFF"
     "b\xC3"
     "c\xC0\xAF\xED\xA0\x80"
     "d\xE2\x82",
     "a\x80\xFF"
     "b\xC3"
     "c\xC0\xAF\xED\xA0\x80"
     "d\xE2\x82"},
};

TEST(KeyDecoder, DecodesTheKeysOfTheLineEditor) {
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

// A cut between an ESC and a printable character other than "[" parts Alt
// and that character into Esc and the character: other bytes.
bool cutPartsAlt(std::string_view bytes, std::size_t cut) {
    const auto next = static_cast<unsigned char>(bytes[cut]);
    return bytes[cut - 1] == '\x1b' && next >= 0x20 && next < 0x7F && next != '[';
}

TEST(KeyDecoder, AnySplitAcrossReadsGivesTheSameKeys) {
    std::mt19937 random(7);
    for (const auto& c : cases) {
        // Every single cut point, then random sets of cuts.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            if (cutPartsAlt(c.bytes, cut)) continue;
            EXPECT_EQ(decode(c.bytes, {cut}), c.keys) << c.name << " cut at " << cut;
        }
        for (int round = 0; round < 50; ++round) {
            std::vector<std::size_t> cuts;
            for (std::size_t i = 1; i < c.bytes.size(); ++i) {
                if (random() % 3 == 0 && !cutPartsAlt(c.bytes, i)) cuts.push_back(i);
            }
            EXPECT_EQ(decode(c.bytes, cuts), c.keys) << c.name;
        }
    }
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceBeforeDeciding) {
    KeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_TRUE(decoder.waitingForMore());
    EXPECT_FALSE(decoder.nextKey().has_value());
    decoder.feed("[");
    EXPECT_FALSE(decoder.nextKey().has_value());
    decoder.feed("D");
    EXPECT_FALSE(decoder.waitingForMore());
    EXPECT_EQ(drain(decoder), "<L>");

    // An unfinished sequence that times out is dropped, not turned into keys.
    decoder.feed("\x1b[1;");
    decoder.timeOut();
    decoder.feed("z");
    EXPECT_EQ(drain(decoder), "z");
}

// Whether an ESC is Alt or the Esc key hangs on the read it came in: Esc is
// the key when the wait for more ran out or the next byte came in a later read.
TEST(KeyDecoder, AnEscOnItsOwnInAReadIsEscWhateverFollows) {
    const struct {
        const char* name;
        std::vector<std::string> reads;  // each fed in turn; "" lets the wait run out
        std::string keys;
    } reads[] = {
        {"Alt in one read",
         {"ab\x1b"
          "c"},
         "ab"},
        {"Esc, then a letter in the next read", {"ab\x1b", "c"}, "ab<X>c"},
        {"Esc, the wait run out, then a letter", {"\x1b", "", "c"}, "<X>c"},
        {"Esc, then Alt in the next read",
         {"\x1b",
          "\x1b"
          "c"},
         "<X>"},
        {"Esc and Alt in one read",
         {"\x1b\x1b"
          "c"},
         "<X>"},
        {"Esc, then the rest of a sequence in the next read", {"\x1b", "[D"}, "<L>"},
        {"Alt+O split after the O", {"\x1bO", "1"}, "1"},
        {"Esc, then O and a digit", {"\x1b", "O1"}, "<X>O1"},
    };
    for (const auto& c : reads) {
        KeyDecoder decoder;
        std::string keys;
        for (const std::string& read : c.reads) {
            if (read.empty())
                decoder.timeOut();
            else
                decoder.feed(read);
            keys += drain(decoder);
        }
        decoder.timeOut();
        EXPECT_EQ(keys + drain(decoder), c.keys) << c.name;
    }
}

TEST(KeyDecoder, ArbitraryBytesNeverHoldMoreThanASequence) {
    std::mt19937 random(11);
    KeyDecoder decoder;
    for (int i = 0; i < 20000; ++i) {
        std::string chunk;
        const int length = 1 + static_cast<int>(random() % 16);
        for (int j = 0; j < length; ++j) {
            // Biased towards the interesting bytes.
            const unsigned pick = random() % 8;
            chunk += static_cast<char>(pick == 0 ? 0x1B : pick == 1 ? '[' : random() % 256);
        }
        decoder.feed(chunk);
        if (random() % 4 == 0) decoder.timeOut();
        while (const auto key = decoder.nextKey()) {
            if (key->kind == Key::Kind::character) {
                EXPECT_TRUE(key->character == '\t' ||
                            (key->character >= 0x20 && key->character != 0x7F));
            }
        }
    }
    // A runaway parameter string is dropped up to its final byte without being
    // held whole.
    decoder.timeOut();
    const std::string runaway = "\x1b[" + std::string(1000, '1') + "xz";
    std::string keys;
    for (char c : runaway) {
        decoder.feed(std::string_view(&c, 1));
        keys += drain(decoder);
    }
    EXPECT_EQ(keys, "z");
}

const struct {
    const char* name;
    std::string bytes;
    std::string keys;
} pipeLines[] = {
    {"characters the code page has",
     "Zo\xC3\xA9 \xC2\xA3"
     "5\n",
     "Zo\x82 \x9C"
     "5<E>"},
    {"characters it lacks are dropped",
     "a\xE2\x82\xAC"
     "b\xF0\x9F\x98\x80"
     "c\n",
     "abc<E>"},
    {"letters it lacks are spelt with those it has",
     "\xC5\x81ukasz \xC5\x93\xC3\xB8\n",  // Łukasz œø
     "Lukasz oeo<E>"},
    {"a file in code page 437",
     "Zo\x82 \x9C"
     "5\n",
     "Zo\x82 \x9C"
     "5<E>"},
    {"a lead byte without its continuation",
     "\xC3"
     "x\xE2\x82"
     "y\n",
     "\xC3"
     "x\xE2\x82"
     "y<E>"},
    {"overlong forms and surrogates", "\xC0\xAF\xED\xA0\x80\n", "\xC0\xAF\xED\xA0\x80<E>"},
    {"control characters stay out, in either form",
     "a\x01\xE2\x98\xBA"
     "b\n",
     "ab<E>"},
};

TEST(LineKeys, UTF8FromAPipeAsTypedKeysAndOtherBytesAsCodePage437) {
    for (const auto& c : pipeLines) {
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            LineKeys keys;
            keys.feed(std::string_view(c.bytes).substr(0, cut));
            keys.feed(std::string_view(c.bytes).substr(cut));
            keys.finish();
            EXPECT_EQ(drain(keys), c.keys) << c.name << ", cut at " << cut;
        }
    }
    // A character cut short by the end of the input is read byte by byte.
    LineKeys keys;
    keys.feed("ab\xC3");
    EXPECT_EQ(drain(keys), "ab");
    keys.finish();
    EXPECT_EQ(drain(keys), "\xC3<E>");
}

// One rule for every byte whichever way it comes: typed on a terminal, a line
// gives the keys it gives from a pipe.
TEST(KeyDecoder, ReadsEveryLineAsAPipeDoes) {
    for (const auto& c : pipeLines) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(LineKeys, LinesFromAFileOrPipe) {
    LineKeys keys;
    keys.feed(
        "1\nAnn\r\nB\x01o\x7F"
        "b\tx\n\n\x9C"
        "5");
    EXPECT_EQ(drain(keys),
              "1<E>Ann<E>Bob\tx<E><E>\x9C"
              "5");
    keys.finish();  // the last line had no LF
    EXPECT_EQ(drain(keys), "<E>");
    keys.finish();
    EXPECT_EQ(drain(keys), "");
}

}  // namespace
}  // namespace trudgemere
