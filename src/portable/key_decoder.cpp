#include "portable/key_decoder.h"

#include <algorithm>

#include "model/cp437.h"

namespace trudgemere {

namespace {

constexpr unsigned char escape = 0x1B;
// An escape sequence longer than this is no key of any terminal: it is dropped.
constexpr std::size_t longestSequence = 32;

bool isCsiParameter(unsigned char c) {
    return c >= 0x20 && c <= 0x3F;
}
bool isCsiFinal(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

// A character the line editor may take: a printable code page 437 byte or Tab.
bool isTypable(unsigned char byte) {
    return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// What a keypad key sends after ESC O in application keypad mode, as the
// character it stands for: "j".."y" are * + , - . / and the digits 0..9, "X" is =.
char keypadCharacter(char final) {
    if (final >= 'j' && final <= 'y') return "*+,-./0123456789"[final - 'j'];
    return final == 'X' ? '=' : 0;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
    fromEarlierReads_ = pending_.size();
    pending_.append(bytes);
    while (!pending_.empty()) {
        const std::size_t used = decodeOne();
        if (used == 0) break;
        pending_.erase(0, used);
        fromEarlierReads_ -= std::min(used, fromEarlierReads_);
    }
}

void KeyDecoder::timeOut() {
    if (!pending_.empty() && static_cast<unsigned char>(pending_[0]) != escape) {
        // A UTF-8 character that never got its last bytes: each byte is a code
        // page 437 character, as from a pipe at its end.
        for (char byte : pending_) pushTyped(static_cast<unsigned char>(byte));
    } else if (pending_.size() == 1) {
        push({Key::Kind::escape, 0});
    }
    pending_.clear();
    inRunawaySequence_ = false;
}

std::optional<Key> KeyDecoder::nextKey() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::push(Key key) {
    afterCarriageReturn_ = false;
    keys_.push_back(key);
}

void KeyDecoder::pushTyped(unsigned char byte) {
    if (isTypable(byte))
        push({Key::Kind::character, byte});
    else
        afterCarriageReturn_ = false;
}

std::size_t KeyDecoder::decodeOne() {
    const auto byte = static_cast<unsigned char>(pending_[0]);
    if (inRunawaySequence_) {
        // The rest of an over-long sequence goes up to and with its final byte,
        // the same however the sequence was cut into reads.
        if (isCsiParameter(byte)) return 1;
        inRunawaySequence_ = false;
        if (isCsiFinal(byte)) return 1;
    }
    if (byte == escape) return decodeEscape();
    if (byte >= 0x80) return decodeUtf8();
    if (byte == '\r') {
        push({Key::Kind::enter, 0});
        afterCarriageReturn_ = true;
    } else if (byte == '\n') {
        if (afterCarriageReturn_)
            afterCarriageReturn_ = false;
        else
            push({Key::Kind::enter, 0});
    } else if (byte == 0x7F || byte == 0x08) {
        push({Key::Kind::backspace, 0});
    } else {
        pushTyped(byte);  // another control byte is dropped
    }
    return 1;
}

std::size_t KeyDecoder::decodeEscape() {
    if (pending_.size() < 2) return 0;
    const auto second = static_cast<unsigned char>(pending_[1]);
    if (second == '[') {
        std::size_t i = 2;
        while (i < pending_.size() && isCsiParameter(static_cast<unsigned char>(pending_[i]))) ++i;
        if (i == pending_.size()) {
            if (i < longestSequence) return 0;
            // Longer than any key: what came is dropped, and so is the rest of
            // it as it comes, without holding it all.
            afterCarriageReturn_ = false;
            inRunawaySequence_ = true;
            return i;
        }
        const auto last = static_cast<unsigned char>(pending_[i]);
        if (!isCsiFinal(last)) {
            afterCarriageReturn_ = false;
            return i;  // broken off by some other byte: drop what came, decode that byte
        }
        if (i == 2 && last == 'D')
            push({Key::Kind::left, 0});
        else
            afterCarriageReturn_ = false;
        return i + 1;
    }
    // ESC O with a letter is a key of the keypad or the cursor block.
    if (second == 'O' && (pending_.size() < 3 || isLetter(pending_[2]))) {
        if (pending_.size() < 3) return 0;
        const char final = pending_[2];
        if (final == 'D') {
            push({Key::Kind::left, 0});
        } else if (final == 'M') {
            push({Key::Kind::enter, 0});  // keypad Enter
        } else if (const char typed = keypadCharacter(final); typed != 0) {
            push({Key::Kind::character, static_cast<unsigned char>(typed)});
        } else {
            afterCarriageReturn_ = false;
        }
        return 3;
    }
    // ESC and a printable character sent together are that character typed
    // with Alt (as xterm and GNOME Terminal send Alt+a): no key of the game,
    // so neither is taken. The two came together when one read brought them
    // both; an ESC that had waited for the next read was the Esc key.
    if (second >= 0x20 && second < 0x7F && fromEarlierReads_ != 1) return 2;
    // ESC then anything else is the Esc key on its own, followed by that key.
    push({Key::Kind::escape, 0});
    return 1;
}

std::size_t KeyDecoder::decodeUtf8() {
    afterCarriageReturn_ = false;
    const Utf8Step step = decodeUtf8Step(pending_);
    if (step.kind == Utf8Step::Kind::unfinished) return 0;
    if (step.kind == Utf8Step::Kind::malformed) {
        // Not UTF-8: the byte is a code page 437 character, as from a pipe.
        pushTyped(static_cast<unsigned char>(pending_[0]));
        return 1;
    }
    for (char byte : cp437Spelling(step.codePoint)) pushTyped(static_cast<unsigned char>(byte));
    return step.length;
}

}  // namespace trudgemere
