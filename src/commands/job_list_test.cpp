/*
 * Sends the listing to a fake printer and checks both outcomes: the full text when printing works,
 * and the notice, colour and pause when it fails. Each test loads the catalogue first because the
 * listing is built from it. A helper cuts the printed text into lines and also checks how it ends.
 */
#include "commands/job_list.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // By now start is just past the last CR LF, so any text left over makes it smaller than the
    // size.
    EXPECT_EQ(start, text.size()) << "the listing ends with a line end";
    return lines;
}

TEST(JobList, ChurchLinesAndAHundredLinesInAll) {
    TestGame t;
    loadCatalogue(t.game);
    printJobList(t.game);
    const std::string& listing = t.printer.printed;
    const std::string church =
        "Church = C   25 %\r\n"
        "Deacon( 20) Rev.( 28) Canon( 38) Archdeac( 48) Bishop( 60) Archbish( 72) \r\n";
    EXPECT_EQ(listing.substr(0, church.size()), church);
    const std::vector<std::string> lines = crlfLines(listing);
    ASSERT_EQ(lines.size(), 100u);
    for (int c = 1; c <= 50; ++c) {
        const Career& career = t.game.catalogue.career(c);
        // The chance as a whole percentage, though .19 and the like are not exact in a float.
        const std::string percent =
            std::to_string(static_cast<int>(career.promotionChance * 100 + .5f));
        EXPECT_EQ(lines[2 * c - 2], career.name + " = " + career.rarity + "   " + percent + " %")
            << c;
        EXPECT_EQ(lines[2 * c - 1], career.summary) << c;
        EXPECT_EQ(lines[2 * c - 1].find_first_of("\r\n"), std::string::npos);
    }
    // Nothing is shown on the screen.
    EXPECT_EQ(t.game.screen.transcript(), "");
    EXPECT_EQ(t.clock.totalSlept, 0);
}

TEST(JobList, APrinterThatFailsIsReportedAndTheGameGoesOn) {
    TestGame t;
    loadCatalogue(t.game);
    t.printer.failure = "the printer is out of paper";
    // Text on row 1 makes the notice start on row 2, which also shows that it does not clear the
    // screen.
    t.game.screen.writeText("set-up");
    t.game.screen.newLine();
    printJobList(t.game);
    EXPECT_EQ(trimmedRow(t.game.screen, 2),
              "The job list could not be printed: the printer is out of paper");
    EXPECT_EQ(t.game.screen.rowColours(2)[0], '4');
    EXPECT_EQ(t.game.screen.cursorRow(), 3);
    // It stays up long enough to be read before the first year clears the screen.
    EXPECT_EQ(t.clock.totalSlept, 4);
    EXPECT_EQ(t.game.screen.colour(), 7);
}

}  // namespace
}  // namespace trudgemere::testing
