#include "portable/record_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trudgemere {
namespace {

std::vector<std::string> splitWhole(const std::string& bytes, std::size_t maxLines,
                                    std::size_t cap) {
    RecordLines lines(maxLines, cap);
    lines.add(bytes.data(), bytes.size());
    return copiesOf(lines.finish());
}

// A line found whole in one call is made at once; one that runs across calls
// is gathered piece by piece. Both must give the same lines: every split of
// the bytes into two calls, and a byte a call, against the bytes in one call.
TEST(RecordLines, TheSameLinesHoweverTheBytesArrive) {
    const struct {
        const char* name;
        std::string bytes;
        std::size_t maxLines;
        std::vector<std::string> lines;
    } cases[] = {
        {"crlf ends", "Ann\r\n 833 \r\n\r\nlast", 10, {"Ann", " 833 ", "", "last"}},
        {"lone cr kept", "a\rb\r\n\r\r\n\rc\r", 10, {"a\rb", "\r", "\rc\r"}},
        {"lf ends", "one\ntwo\n\n", 10, {"one", "two", ""}},
        {"cut to the cap",
         "abcdefgh\r\nabcde\r\nabcdef\r\nabcd\r\r\n",
         10,
         {"abcde", "abcde", "abcde", "abcd\r"}},
        {"cap beyond the cr", "abcde\r\r\nxy", 10, {"abcde", "xy"}},
        {"lines capped", "1\r\n2\r\n3\r\n4", 2, {"1", "2"}},
        {"a last line at the cap", "1\r\n2\r\n3", 3, {"1", "2", "3"}},
        {"nothing", "", 10, {}},
        {"zero bytes",
         std::string("\0\r\n\0", 4),
         10,
         {std::string(1, '\0'), std::string(1, '\0')}},
    };
    const std::size_t cap = 5;
    for (const auto& c : cases) {
        EXPECT_EQ(splitWhole(c.bytes, c.maxLines, cap), c.lines) << c.name;
        for (std::size_t at = 0; at <= c.bytes.size(); ++at) {
            RecordLines lines(c.maxLines, cap);
            lines.add(c.bytes.data(), at);
            lines.add(c.bytes.data() + at, c.bytes.size() - at);
            EXPECT_EQ(copiesOf(lines.finish()), c.lines) << c.name << ", split at " << at;
        }
        RecordLines bytewise(c.maxLines, cap);
        for (char b : c.bytes) bytewise.add(&b, 1);
        EXPECT_EQ(copiesOf(bytewise.finish()), c.lines) << c.name << ", a byte at a time";
    }
}

}  // namespace
}  // namespace trudgemere
