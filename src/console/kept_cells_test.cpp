#include "console/kept_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// Everything a screen shows and has printed, and its colour.
std::string everything(const Screen& screen) {
    std::string all;
    for (int row = 1; row <= Screen::rows; ++row)
        all += screen.rowText(row) + screen.rowColours(row) + "\n";
    return all + std::to_string(screen.cursorRow()) + "," + std::to_string(screen.cursorColumn()) +
           " colour " + std::to_string(screen.colour()) + "|" + std::string(screen.transcript());
}

// Three items in two colours, 21 columns.
void writing(Game& game) {
    setColour(game, 4);
    printText(game, "kept ");
    setColour(game, 14);
    printTogether(game, {"cells", " of a row  "});
}

// Cells are kept only from writing that stayed on its row short of column
// 80; copied anywhere they end short of it, they land as the writing would,
// and the screen is left in the writing's colour. Kept at one place and
// copied at another, among them the rows where a line end scrolls (24) and
// where it stays (25).
TEST(KeptCells, KeptCellsLandAsTheWritingDid) {
    const struct {
        int row, column;
        bool kept;
    } keptAt[] = {{1, 1, true}, {24, 59, true}, {24, 60, false}, {25, 59, true}, {25, 75, false}};
    const struct {
        int row, column;
        bool written;
    } writtenAt[] = {{1, 1, true}, {9, 40, true}, {24, 59, true}, {24, 60, false}, {25, 70, false}};
    for (const auto& k : keptAt) {
        TestGame source;
        source.game.screen.moveCursor(k.row, k.column);
        const KeptCells::Start start = KeptCells::start(source.game.screen);
        writing(source.game);
        KeptCells cells;
        EXPECT_EQ(cells.keep(source.game.screen, start), k.kept) << k.row << "," << k.column;
        if (!k.kept) {
            TestGame target;
            EXPECT_FALSE(cells.write(target.game.screen));
            continue;
        }
        for (const auto& w : writtenAt) {
            TestGame copied, written;
            for (Game* g : {&copied.game, &written.game}) {
                printText(*g, "before");
                moveCursor(*g, static_cast<float>(w.row), static_cast<float>(w.column));
                setColour(*g, 2);
            }
            EXPECT_EQ(cells.write(copied.game.screen), w.written) << w.row << "," << w.column;
            if (w.written) writing(written.game);
            EXPECT_EQ(everything(copied.game.screen), everything(written.game.screen))
                << "kept at " << k.row << "," << k.column << ", written at " << w.row << ","
                << w.column;
        }
    }
}

}  // namespace
}  // namespace trudgemere::testing
