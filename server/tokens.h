// The secrets of the rooms: seat and watcher tokens of 192 random bits and the
// rooms' ids, from the system's random source, and their comparison in time
// that does not depend on where two tokens differ.
#pragma once

#include <string>
#include <string_view>

namespace trudgemere::server {

// `bytes` random bytes from /dev/urandom as lower-case hex. Throws
// std::runtime_error when the source cannot be read.
std::string randomHex(std::size_t bytes);
// A seat's or a watcher's token: 24 random bytes, 48 hex digits.
inline constexpr std::size_t tokenDigits = 48;
inline std::string newToken() {
    return randomHex(tokenDigits / 2);
}
// A room's id: 8 random bytes, 16 hex digits; it names the room's folder.
inline std::string newRoomId() {
    return randomHex(8);
}
// True when `text` could be a room's id: 16 lower-case hex digits.
bool isRoomId(std::string_view text);
// Equal texts, compared in time that depends on their lengths alone.
bool sameToken(std::string_view a, std::string_view b);

}  // namespace trudgemere::server
