// The keyboard decoder on any bytes, split into reads at any points but
// between an ESC and the printable character of a key typed with Alt: every
// split must give exactly the keys of the unsplit bytes, and every character
// key must be one the line editor may take (no control byte but Tab).
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "portable/key_decoder.h"

using namespace trudgemere;

namespace {

std::vector<Key> drain(KeyDecoder& decoder) {
    std::vector<Key> keys;
    while (const auto key = decoder.nextKey()) keys.push_back(*key);
    return keys;
}

bool same(const std::vector<Key>& a, const std::vector<Key>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].character != b[i].character) return false;
    }
    return true;
}

void checkKeys(const std::vector<Key>& keys, std::size_t bytes) {
    // Every key uses at least one byte.
    if (keys.size() > bytes) std::abort();
    for (const Key& key : keys) {
        if (key.kind == Key::Kind::character) {
            if (key.character != '\t' && (key.character < 0x20 || key.character == 0x7F))
                std::abort();
        } else if (key.character != 0) {
            std::abort();
        }
    }
}

}  // namespace

// The first two bytes choose where the rest is cut: a small generator gives
// the length of each read (0 to 15 bytes; a read of 0 bytes feeds nothing).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::uint32_t state = static_cast<std::uint32_t>(data[0] << 8 | data[1]) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    KeyDecoder whole;
    whole.feed(bytes);
    std::vector<Key> wholeKeys = drain(whole);
    const bool wholeWaiting = whole.waitingForMore();
    whole.timeOut();
    if (whole.waitingForMore()) std::abort();
    for (const Key& key : drain(whole)) wholeKeys.push_back(key);
    checkKeys(wholeKeys, bytes.size());

    KeyDecoder split;
    std::vector<Key> splitKeys;
    std::size_t at = 0;
    while (at < bytes.size()) {
        state = state * 1103515245u + 12345u;
        std::size_t length = (state >> 16) % 16;
        // A read never ends between an ESC and a printable character other
        // than "[": together they are a key typed with Alt, parted the Esc key
        // and that character, and the keys rightly differ.
        if (const std::size_t end = at + length; length > 0 && end < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[end]);
            if (bytes[end - 1] == '\x1b' && next >= 0x20 && next < 0x7F && next != '[') ++length;
        }
        const std::string_view piece = bytes.substr(at, length);
        split.feed(piece);
        at += piece.size();
        // Keys are taken as they come, as the terminal does between reads.
        for (const Key& key : drain(split)) splitKeys.push_back(key);
    }
    if (split.waitingForMore() != wholeWaiting) std::abort();
    split.timeOut();
    for (const Key& key : drain(split)) splitKeys.push_back(key);
    if (!same(wholeKeys, splitKeys)) std::abort();
    return 0;
}
