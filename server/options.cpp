/*
 * Turns the server's arguments into one result: filled-in options, a request for the help or the
 * version, or an error message. One pass runs from left to right, finds each option's value after
 * its equals sign or in the next argument, checks it and stores it over the default. The first bad
 * argument, or a plain request for help or version, ends the pass, so whatever follows is not
 * looked at. An option given twice keeps its last value.
 */
#include "options.h"

#include <charconv>

namespace trudgemere::server {

namespace {

// The bounds are included. from_chars skips no blanks and takes no plus sign, and it stops at the
// first character that does not fit: "3x" reads as 3 but leaves stop short of end, so it is
// refused. value may be overwritten even when the answer is false.
bool wholeNumber(const std::string& text, long min, long max, long& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value >= min && value <= max;
}

}  // namespace

Parsed parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool hasValue = false;
        // Only the first equals sign splits, so a value may hold more of them. An argument without
        // the leading dashes stays whole.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != name.npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasValue = true;
        }
        // "--help=yes" fails this test and falls through to the unknown option error, which quotes
        // the argument unsplit.
        if (name == "--help" && !hasValue) return ShowHelp{};
        if (name == "--version" && !hasValue) return ShowVersion{};
        if (name == "--skip-waits" && !hasValue) {
            options.skipWaits = true;
            continue;
        }
        const bool takesValue = name == "--listen" || name == "--data" || name == "--site" ||
                                name == "--max-rooms" || name == "--origin" || name == "--seed" ||
                                name == "--connections-per-address" ||
                                name == "--rooms-per-address" || name == "--idle-timeout";
        if (!takesValue) return BadOption{"unknown option '" + arguments[i] + "'"};
        if (!hasValue) {
            if (i + 1 == arguments.size()) return BadOption{"option '" + name + "' needs a value"};
            // The next argument is the value whatever it looks like: "--data --help" sets data to
            // "--help". Moving i on keeps it from being read again as an option.
            value = arguments[++i];
        }
        if (name == "--listen") {
            // The last colon splits, so "[::1]:8080" gives address "[::1]" and port 8080. The
            // address is only checked for not being empty.
            const auto colon = value.rfind(':');
            long port = 0;
            if (colon == value.npos || colon == 0 ||
                !wholeNumber(value.substr(colon + 1), 1, 65535, port)) {
                return BadOption{"--listen '" + value + "' is not ADDRESS:PORT"};
            }
            options.address = value.substr(0, colon);
            options.port = static_cast<unsigned short>(port);
        } else if (name == "--max-rooms") {
            long rooms = 0;
            if (!wholeNumber(value, 1, 100000, rooms)) {
                return BadOption{"--max-rooms '" + value + "' is not a number from 1 to 100000"};
            }
            options.maxRooms = static_cast<int>(rooms);
        } else if (name == "--seed") {
            long seed = 0;
            // The upper bound is the largest std::uint32_t, so the cast below loses nothing.
            if (!wholeNumber(value, 0, 4294967295L, seed)) {
                return BadOption{"--seed '" + value + "' is not a number from 0 to 4294967295"};
            }
            options.seed = static_cast<std::uint32_t>(seed);
        } else if (name == "--connections-per-address" || name == "--rooms-per-address" ||
                   name == "--idle-timeout") {
            const bool seconds = name == "--idle-timeout";
            const long least = seconds ? 10 : 1;
            const long most = seconds ? 86400 : 100000;
            long number = 0;
            if (!wholeNumber(value, least, most, number)) {
                return BadOption{name + " '" + value + "' is not a number from " +
                                 std::to_string(least) + " to " + std::to_string(most)};
            }
            (name == "--connections-per-address" ? options.connectionsPerAddress
             : name == "--rooms-per-address"     ? options.roomsPerAddress
                                                 : options.idleSeconds) = static_cast<int>(number);
        } else if (value.empty()) {
            // "--data=" gets here with hasValue set but nothing in value. The numeric options and
            // --listen have refused an empty value by now.
            return BadOption{"option '" + name + "' needs a value"};
        } else if (name == "--data") {
            options.data = value;
        } else if (name == "--site") {
            options.site = value;
        } else {
            // Only --origin is left here. A name added to takesValue without a branch of its own
            // would land in origin.
            options.origin = value;
        }
    }
    return options;
}

std::string helpText() {
    // The defaults are written out by hand and have to be kept equal to those in Options.
    return "Usage: trudgemere-server [OPTION]...\n"
           "Serves the browser game and rooms where 1 to 6 players play one game online.\n"
           "\n"
           "  --listen ADDR:PORT  where to listen (default 127.0.0.1:8080)\n"
           "  --data DIR          where the rooms' games and the halls of fame are kept\n"
           "                      (default .)\n"
           "  --site DIR          the browser site's files (default build-web/site)\n"
           "  --max-rooms N       how many rooms may be open at once (default 100)\n"
           "  --origin ORIGIN     the page origin rooms accept (default http://<Host>)\n"
           "  --connections-per-address N\n"
           "                      connections open at once from one address (default 32)\n"
           "  --rooms-per-address N\n"
           "                      rooms open at once made from one address (default 4)\n"
           "  --idle-timeout SECONDS\n"
           "                      close a page that sends nothing, not even a pong\n"
           "                      (default 300; it is pinged halfway)\n"
           "  --seed N            for tests: every new room's game from seed N\n"
           "  --skip-waits        for tests: the rooms' games pass over their waits at once\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n";
}

}  // namespace trudgemere::server
