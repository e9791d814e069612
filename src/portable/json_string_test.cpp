/*
 * Checks jsonString on plain text, on each sort of escaped character and on UTF-8.
 */
#include "portable/json_string.h"

#include <gtest/gtest.h>

namespace trudgemere {
namespace {

TEST(JsonString, EscapesQuotesBackslashesAndControlCharactersOnly) {
    EXPECT_EQ(jsonString("plain"), "\"plain\"");
    EXPECT_EQ(jsonString("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
    // The null is added as a char, since a literal converted to std::string ends at its first
    // null.
    EXPECT_EQ(jsonString(std::string("tab\tnew\nnul") + '\0' + "\x1f\x7f"),
              "\"tab\\u0009new\\u000anul\\u0000\\u001f\\u007f\"");
    EXPECT_EQ(jsonString("\u00A3 stays UTF-8"), "\"\u00A3 stays UTF-8\"");
}

}  // namespace
}  // namespace trudgemere
