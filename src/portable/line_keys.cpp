/*
 * Turns piped bytes into queued keys. Fed bytes collect in `pending_`, get decoded into code page
 * 437 characters and wait in `keys_` until drawn. The input's end must be announced after the last
 * bytes, or a split character and the last Enter stay out.
 */
#include "portable/line_keys.h"

#include "model/cp437.h"

namespace trudgemere {

void LineKeys::take(unsigned char byte) {
    if (byte == '\n') {
        keys_.push_back({Key::Kind::enter, 0});
        lineOpen_ = false;
    } else if (byte == '\t' || (byte >= 0x20 && byte != 0x7F)) {
        keys_.push_back({Key::Kind::character, byte});
        lineOpen_ = true;
    }
}

void LineKeys::decode(bool atEnd) {
    std::string_view bytes = pending_;
    while (!bytes.empty()) {
        const Utf8Step step = decodeUtf8Step(bytes);
        if (step.kind == Utf8Step::Kind::unfinished && !atEnd) break;
        if (step.kind == Utf8Step::Kind::character) {
            if (step.codePoint < 0x80) {
                take(static_cast<unsigned char>(step.codePoint));
            } else {
                for (char byte : cp437Spelling(step.codePoint))
                    take(static_cast<unsigned char>(byte));
            }
            bytes.remove_prefix(step.length);
        } else {
            // Only one byte goes, so in C3 78 the x is still decoded afresh.
            take(static_cast<unsigned char>(bytes[0]));  // not UTF-8: a code page 437 byte
            bytes.remove_prefix(1);
        }
    }
    // `bytes` views `pending_`, so the erase waits until the loop is done.
    pending_.erase(0, pending_.size() - bytes.size());
}

void LineKeys::feed(std::string_view bytes) {
    pending_.append(bytes);
    decode(false);
}

void LineKeys::finish() {
    decode(true);
    // Empty input or a repeated call adds no Enter.
    if (lineOpen_) keys_.push_back({Key::Kind::enter, 0});
    lineOpen_ = false;
}

std::optional<Key> LineKeys::nextKey() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace trudgemere
