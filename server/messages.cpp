/*
 * Sorts one frame into a message by its first word. Binary and oversized frames are turned away
 * first, then a bare ping is matched whole. What is left is split at its first space, and each
 * verb checks the rest by its own rule.
 */
#include "messages.h"

#include "tokens.h"

namespace trudgemere::server {

namespace {

bool isToken(std::string_view text) {
    if (text.size() != tokenDigits) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

PageMessage parsePageMessage(bool text, std::string_view frame) {
    if (!text) return Refused{"a binary frame"};
    if (frame.size() > maxMessage) return Refused{"a message over the size allowed"};
    if (frame == "ping") return Ping{};
    const auto space = frame.find(' ');
    if (space == frame.npos) return Refused{"a message that is not known"};
    const std::string_view verb = frame.substr(0, space);
    const std::string_view rest = frame.substr(space + 1);
    if (verb == "keys") {
        if (rest.empty()) return Refused{"keys without a key"};
        return TypedKeys{rest};
    }
    if (verb == "join") {
        if (!isToken(rest)) return Refused{"a join without a token"};
        return JoinRoom{rest};
    }
    if (verb == "make") {
        // The size is tested first, so rest[0] is never read from an empty rest; "12" stops there
        // too, and '4' - '0' gives 4.
        if (rest.size() != 1 || rest[0] < '1' || rest[0] > '6') {
            return Refused{"a room for other than 1 to 6 players"};
        }
        return MakeRoom{rest[0] - '0'};
    }
    return Refused{"a message that is not known"};
}

}  // namespace trudgemere::server
