/*
 * Turns bytes into a first-in, first-out queue of keys, tracking unfinished lines across calls.
 */
#include "platform/line_keys.h"

namespace trudgemere {

void LineKeys::feed(std::string_view bytes) {
    for (char c : bytes) {
        // Where char is signed, 0x82 would be negative and fail the 0x20 test below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            keys_.push_back({Key::Kind::enter, 0});
            lineOpen_ = false;
        } else if (byte == '\t' || (byte >= 0x20 && byte != 0x7F)) {
            keys_.push_back({Key::Kind::character, byte});
            lineOpen_ = true;
        }
    }
}

void LineKeys::finish() {
    if (lineOpen_) keys_.push_back({Key::Kind::enter, 0});
    // A second call then adds no further Enter.
    lineOpen_ = false;
}

std::optional<Key> LineKeys::nextKey() {
    // Empty means none queued now; a later feed may add more.
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace trudgemere
