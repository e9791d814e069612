// The page's messages to the server, as they come off the WebSocket: a frame
// becomes one message or the reason it is refused. Pure (no I/O, no state):
// what a message may do in a connection's state (keys before a seat, a second
// join) is the connection's to decide. A message's views point into the frame.
//
//   "ping"          answered "pong" once everything before it was taken
//   "make N"        a room for N players, N one digit from 1 to 6
//   "join TOKEN"    a seat's or the watcher's token: 48 lower-case hex digits
//   "keys BYTES"    typed keys, as the terminal on the page sends them: 1 to
//                   maxKeyBytes bytes (a key, a few keys typed fast, a name
//                   pasted); a page sends a longer paste in pieces, within the
//                   rate of server_limits.h
//
// Each kind is bounded: a frame longer than its kind allows is refused (the
// longest, keys, sets maxMessage), and Beast closes the connection of a frame
// longer than maxMessage before it is read whole.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

namespace trudgemere::server {

// The most bytes of keys in one message, and the largest frame a page may send.
inline constexpr std::size_t maxKeyBytes = 128;
inline constexpr std::size_t maxMessage = 5 + maxKeyBytes;

struct Ping {};
struct MakeRoom {
    int players;
};
struct JoinRoom {
    std::string_view token;
};
struct TypedKeys {
    std::string_view bytes;
};
// Why a frame is refused: a fixed text, which never quotes the frame (it may
// hold a token) and so may be logged.
struct Refused {
    std::string_view reason;
};
using PageMessage = std::variant<Refused, Ping, MakeRoom, JoinRoom, TypedKeys>;

// `text` is false for a binary frame, which no page sends.
PageMessage parsePageMessage(bool text, std::string_view frame);

}  // namespace trudgemere::server
