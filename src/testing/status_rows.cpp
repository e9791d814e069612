/*
 * Fills a Screen with numbered sample lines through its own writing calls.
 */
#include "testing/status_rows.h"

#include <string>

namespace trudgemere::testing {

void fillStatusRows(Screen& screen, int rows) {
    screen.clear();
    for (int row = 1; row < rows; ++row) {
        // Stays within 1 to 15, never 0: row 14 gets 15, row 15 gets 1.
        screen.setColour(row % 15 + 1);
        screen.writeText("Person " + std::to_string(row) + " the Junior Clerk, 12 years, ");
        screen.setColour(7);
        // Split in two, or the hex escape would take in the digits after it.
        screen.writeText(
            "\x9C"
            "12,000");
        screen.newLine();
    }
}

}  // namespace trudgemere::testing
