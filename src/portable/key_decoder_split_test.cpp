// Hostile keyboard input found by fuzzing: the keys of a byte stream must not
// depend on where the stream was cut into reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "portable/key_decoder.h"

namespace trudgemere {
namespace {

std::string keysOf(KeyDecoder& decoder) {
    std::string out;
    while (const auto key = decoder.nextKey()) {
        switch (key->kind) {
            case Key::Kind::enter:
                out += "<E>";
                break;
            case Key::Kind::backspace:
                out += "<B>";
                break;
            case Key::Kind::left:
                out += "<L>";
                break;
            case Key::Kind::escape:
                out += "<X>";
                break;
            case Key::Kind::character:
                out += static_cast<char>(key->character);
                break;
        }
    }
    return out;
}

// The bytes fed in reads of `piece` bytes each (all at once for 0), keys
// taken after every read, then the escape wait run out. A read that would end
// between an ESC and a printable character other than "[" takes that
// character too: parted, the two are other keys (Esc, then the character,
// where together they are the character typed with Alt).
std::string decodeInPieces(const std::string& bytes, std::size_t piece) {
    KeyDecoder decoder;
    std::string keys;
    if (piece == 0) piece = bytes.size();
    for (std::size_t at = 0, end = 0; at < bytes.size(); at = end) {
        end = std::min(at + piece, bytes.size());
        const auto next = end < bytes.size() ? static_cast<unsigned char>(bytes[end]) : 0;
        if (bytes[end - 1] == '\x1b' && next >= 0x20 && next < 0x7F && next != '[') ++end;
        decoder.feed(std::string_view(bytes).substr(at, end - at));
        keys += keysOf(decoder);
    }
    decoder.timeOut();
    return keys + keysOf(decoder);
}

TEST(KeyDecoderSplits, EveryCutGivesTheKeysOfTheWholeStream) {
    const std::vector<std::string> streams = {
        "1\rAnn\r\n\x1b[D\x1bOD\x7f\x08\t",
        "\xC2\xA3x\xE2\x96\x91\xC3\x28\xE2\x82\r",
        "\x1b[1;5D\x1b[200~paste\x1b[201~\x1bx\x1b\x1b[D",
        // An unknown sequence longer than any key, with its final byte: found
        // by the key decoder fuzz target. Read whole it was dropped as one
        // sequence; read in pieces the runaway rule cut it at 32 bytes and its
        // tail came out as typed digits.
        "\x1b[" + std::string(40, '9') + "D\r",
        "\x1b[" + std::string(31, ';') + "A\r",
    };
    for (const std::string& stream : streams) {
        const std::string whole = decodeInPieces(stream, 0);
        for (std::size_t piece = 1; piece <= 16; ++piece) {
            EXPECT_EQ(decodeInPieces(stream, piece), whole)
                << "reads of " << piece << " bytes, stream of " << stream.size() << " bytes";
        }
    }
}

}  // namespace
}  // namespace trudgemere
