/*
 * Checks the command line at two levels, and the room tokens and ids besides. The parser is called
 * directly and its variant examined, for values that are taken and for errors that name the
 * culprit. The built server is then run through the shell, where only its exit status counts.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tokens.h"

namespace trudgemere::server {
namespace {

TEST(ServerOptions, TakeEveryValueInEitherSpelling) {
    const Parsed parsed = parseOptions(
        {"--listen", "0.0.0.0:9000", "--data=/srv/rooms", "--max-rooms", "7", "--site", "site",
         "--origin=https://x", "--seed", "4294967295", "--skip-waits", "--connections-per-address",
         "8", "--rooms-per-address=2", "--idle-timeout", "60"});
    const auto* options = std::get_if<Options>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->address, "0.0.0.0");
    EXPECT_EQ(options->port, 9000);
    EXPECT_EQ(options->data, "/srv/rooms");
    EXPECT_EQ(options->maxRooms, 7);
    EXPECT_EQ(options->site, "site");
    EXPECT_EQ(options->origin, "https://x");
    // Comparing the optional with a number also fails if no seed was stored. This is the largest
    // seed accepted; the next one up is among the bad cases below.
    EXPECT_EQ(options->seed, 4294967295u);
    EXPECT_TRUE(options->skipWaits);
    EXPECT_EQ(options->connectionsPerAddress, 8);
    EXPECT_EQ(options->roomsPerAddress, 2);
    EXPECT_EQ(options->idleSeconds, 60);
    const Parsed none = parseOptions({});
    const auto* defaults = std::get_if<Options>(&none);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->address + ":" + std::to_string(defaults->port), "127.0.0.1:8080");
    // This asks whether a seed is present, not whether it is zero: a stored seed of 0 would fail
    // here.
    EXPECT_FALSE(defaults->seed);
    EXPECT_FALSE(defaults->skipWaits);
}

TEST(ServerOptions, ABadOneIsNamedInItsMessage) {
    const struct {
        std::vector<std::string> arguments;
        // The quotes are part of the text looked for. A bare 0 would also be found in "from 1 to
        // 100000", whatever argument the message named.
        std::string named;
    } cases[] = {
        {{"--port", "1"}, "'--port'"},
        {{"--listen", "8080"}, "'8080'"},
        {{"--listen", "host:0"}, "'host:0'"},
        {{"--listen", "host:65536"}, "'host:65536'"},
        {{"--listen", ":80"}, "':80'"},
        {{"--max-rooms", "0"}, "'0'"},
        {{"--max-rooms", "3x"}, "'3x'"},
        {{"--connections-per-address", "0"}, "'0'"},
        {{"--rooms-per-address", "-1"}, "'-1'"},
        {{"--idle-timeout", "9"}, "'9'"},
        {{"--data"}, "'--data'"},
        {{"--data="}, "'--data'"},
        {{"--help=yes"}, "'--help=yes'"},
        {{"--seed", "4294967296"}, "'4294967296'"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--skip-waits=1"}, "'--skip-waits=1'"},
        {{"stray"}, "'stray'"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parseOptions(c.arguments);
        const auto* bad = std::get_if<BadOption>(&parsed);
        // An ASSERT leaves the test at the first case that parses, since the next line reads
        // through the pointer.
        ASSERT_NE(bad, nullptr) << c.arguments[0];
        EXPECT_NE(bad->message.find(c.named), std::string::npos) << bad->message;
    }
}

TEST(ServerProgram, ExitsWithTwoOnABadOptionAndZeroOnHelpAndVersion) {
    const auto status = [](const std::string& arguments) {
        const std::string command =
            std::string(TRUDGEMERE_SERVER_BINARY) + " " + arguments + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        // system() returns a wait status, from which the exit code has to be unpacked. An abnormal
        // end gives -1, which equals no expected code.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status("--max-rooms none"), 2);
    // "nowhere:80" has the right form and passes the parser, so this 2 comes from a later step in
    // the program. The same holds for the folders below.
    EXPECT_EQ(status("--listen nowhere:80"), 2);
    const std::string temp = ::testing::TempDir();
    EXPECT_EQ(status("--site " + temp + " --data " + temp + "/rooms-here"), 2);
    EXPECT_EQ(status("--help"), 0);
    EXPECT_EQ(status("--version"), 0);
}

TEST(Tokens, AreLongRandomAndComparedWhole) {
    const std::string a = newToken();
    const std::string b = newToken();
    EXPECT_EQ(a.size(), 48u);  // 192 bits
    EXPECT_NE(a, b);
    EXPECT_TRUE(sameToken(a, a));
    EXPECT_FALSE(sameToken(a, b));
    // A token cut short by one character, or one character too long, must not match, though all
    // the characters they share are equal.
    EXPECT_FALSE(sameToken(a, a.substr(0, 47)));
    EXPECT_FALSE(sameToken(a, a + "0"));
    EXPECT_FALSE(sameToken("", a));
    EXPECT_TRUE(isRoomId(newRoomId()));
    // An id names a folder under data/rooms, so a path must not pass for one. The last two are
    // near misses: 16 characters ending in a capital, and 15 characters.
    for (const char* notAnId : {"", "../../etc/passwd", "0123456789abcdeF", "0123456789abcde"})
        EXPECT_FALSE(isRoomId(notAnId)) << notAnId;
}

}  // namespace
}  // namespace trudgemere::server
