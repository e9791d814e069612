#include "messages.h"

#include <gtest/gtest.h>

namespace trudgemere::lab {
namespace {

TEST(LabMessages, NamesAreQuotedSafelyWithinTheirRoom) {
    struct Case {
        std::string text;
        std::size_t room;
        std::string shown;
    };
    const Case cases[] = {
        {"rows.csv", 20, "'rows.csv'"},
        {"", 20, "''"},
        {"a\x1b[2Jb\n", 20, "'a?[2Jb?'"},
        // The middle goes: a third of what is kept from the start, the rest from the end.
        {"/a/very/long/folder/name/rows.csv", 20, "'/a/ve...e/rows.csv'"},
        // Never narrower than twelve columns.
        {"abcdefghijklmnop", 3, "'ab...lmnop'"},
        // Characters, not bytes: "£" is one column.
        {"\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3", 12,
         "'\u00A3\u00A3...\u00A3\u00A3\u00A3\u00A3\u00A3'"},
    };
    for (const Case& c : cases) {
        const std::string shown = quoted(c.text, c.room);
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_LE(columnsOf(shown), std::max<std::size_t>(c.room, 12)) << c.text;
    }
    EXPECT_EQ(naming("cannot write ", "x", ": it is a folder"), "cannot write 'x': it is a folder");
    EXPECT_EQ(
        columnsOf(naming("cannot write ", std::string(300, 'x'), ": No space left on device")),
        messageColumns);
}

TEST(LabMessages, ALineNeverPassesEightyColumns) {
    EXPECT_EQ(messageLine("short"), "trudgemere-lab: short\n");
    const std::string line = messageLine(std::string(200, 'x'));
    EXPECT_EQ(columnsOf(line), 81u);  // with its newline
    EXPECT_EQ(line.substr(line.size() - 4), "...\n");
}

}  // namespace
}  // namespace trudgemere::lab
