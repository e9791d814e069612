// The server's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace trudgemere::server {

struct Options {
    std::string address = "127.0.0.1";
    unsigned short port = 8080;
    std::string data = ".";               // rooms are kept in data/rooms/<id>/
    std::string site = "build-web/site";  // the browser site's files
    int maxRooms = 100;
    std::string origin;  // the Origin a page must come from; "" for http://<Host>
    // For tests: every new room's game from this seed, and a clock that
    // passes over the game's waits at once.
    std::optional<std::uint32_t> seed;
    bool skipWaits = false;
    int connectionsPerAddress = 32;
    int roomsPerAddress = 4;
    int idleSeconds = 300;  // a WebSocket that sends nothing, not even a pong, is closed
};

// What the command line asks for: to serve, to print the help or the
// version, or an error in one line naming the argument.
struct ShowHelp {};
struct ShowVersion {};
struct BadOption {
    std::string message;
};
using Parsed = std::variant<Options, ShowHelp, ShowVersion, BadOption>;

Parsed parseOptions(const std::vector<std::string>& arguments);
std::string helpText();

}  // namespace trudgemere::server
