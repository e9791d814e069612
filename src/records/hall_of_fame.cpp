#include "records/hall_of_fame.h"

#include <string>
#include <string_view>
#include <utility>

#include "catalogue/careers.h"
#include "console/console.h"
#include "console/waits.h"
#include "model/awards_held.h"
#include "records/places.h"
#include "records/record_file_format.h"
#include "records/record_files.h"

namespace trudgemere {

namespace {

constexpr std::size_t linesPerTable = 2 * hallOfFameSize;
constexpr std::size_t shownPersonLabel = 55;
// The players' table shows a label whole up to this length: a longer one, which
// only an edited file holds, would otherwise wrap down and scroll the table away.
constexpr std::size_t shownPlayerLabel = 255;

HallOfFameEntry& entry(Game& game, int place) {
    return game.state.hallOfFame.entries[place];
}

// A score below the last place's leaves the table as it is.
bool entersHallOfFame(Game& game, float score) {
    return !(entry(game, hallOfFameSize).score > score);
}

// Place i in yellow: the plain number format, then ". ", as one item (they
// always fit together at the row's start).
void printPlace(Game& game, int place) {
    setColour(game, 14);
    printText(game, placeText(place));
}

}  // namespace

void recordHallsOfFame(Game& game) {
    loadHallOfFame(game, playersHallOfFameFile);
    for (int p = 1; p <= playersInPlay(game); ++p) {
        insertHallOfFame(game, playerLabel(game, p), game.player(p).fortune);
    }
    saveHallOfFame(game, playersHallOfFameFile);
    clearScreen(game);
    showPlayerHallOfFame(game);
    waitForReturn(game);
    loadHallOfFame(game, peopleHallOfFameFile);
    forEachPerson(game, [&](int p, int n, const Person& person) {
        // Most people do not enter the table: their labels are not made.
        const float earnings = person.earnings;
        if (entersHallOfFame(game, earnings)) {
            insertHallOfFame(game, personLabel(game, p, n), earnings);
        }
    });
    saveHallOfFame(game, peopleHallOfFameFile);
}

void loadHallOfFame(Game& game, const std::string& file) {
    const RecordText lines = loadRecordLines(game, file, linesPerTable);
    for (int i = 1; i <= hallOfFameSize; ++i) {
        // Copied into the room the entry's label already has, if it is enough.
        entry(game, i).label.assign(labelIn(lines.line(2 * i - 2)));
        entry(game, i).score = readNumber(lines.line(2 * i - 1));
    }
}

bool saveHallOfFame(Game& game, const std::string& file) {
    std::size_t labelBytes = 0;
    for (int i = 1; i <= hallOfFameSize; ++i) labelBytes += entry(game, i).label.size();
    RecordFileBytes bytes(linesPerTable, labelBytes);
    for (int i = 1; i <= hallOfFameSize; ++i) {
        bytes.addLabel(entry(game, i).label);
        bytes.addNumber(entry(game, i).score);
    }
    return saveRecordFile(game, file, bytes.take());
}

void insertHallOfFame(Game& game, std::string label, float score) {
    if (!entersHallOfFame(game, score)) return;
    // No early stop: the entry pushed down is carried on, and swaps again
    // only with an entry scoring less than it; the last one carried falls out.
    HallOfFameEntry carried{std::move(label), score};
    for (int i = 1; i <= hallOfFameSize; ++i) {
        if (entry(game, i).score < carried.score) std::swap(entry(game, i), carried);
    }
}

std::string playerLabel(Game& game, float playerNumber) {
    const std::string year = std::to_string(game.platform.calendar.year());
    return game.player(playerNumber).name + " (" + year + ")";
}

// The title, the name, " (", " award" for each award, the player, the year.
std::string personLabel(Game& game, float playerNumber, float personNumber) {
    const Person& person = game.person(playerNumber, personNumber);
    std::string label(holdsAward(person, careers::parliament)
                          ? std::string_view("Sir")
                          : game.catalogue.rank(person.career, person.rank).title);
    const std::string year = std::to_string(game.platform.calendar.year());
    label.append(" ").append(person.name).append(" (");
    forEachAwardHeld(heldAwards(person.awards), careersInPlay(game), [&](int career) {
        label.append(" ").append(game.catalogue.career(static_cast<float>(career)).awardName);
        return true;
    });
    label.append(" ").append(game.player(playerNumber).name).append(" - ").append(year).append(")");
    return label;
}

void showPlayerHallOfFame(Game& game) {
    for (int i = 1; i <= hallOfFameSize; ++i) {
        // Row i, where the last entry's line end leaves the cursor anyway; set
        // here so that a score too wide for its row cannot push the rest down.
        moveCursor(game, static_cast<float>(i), 1);
        printPlace(game, i);
        setColour(game, 7);
        printText(game, std::string_view(entry(game, i).label).substr(0, shownPlayerLabel));
        endLine(game);
        moveCursor(game, static_cast<float>(i), 46);
        MoneyText score;
        printTogether(game, {"  totalled  \x9C",  // the pound sign in code page 437
                             formatMoney(MoneyField::wide, entry(game, i).score, score)});
        endLine(game);
    }
}

void showPeopleHallOfFame(Game& game) {
    clearScreen(game);
    for (int i = 1; i <= hallOfFameSize; ++i) {
        moveCursor(game, static_cast<float>(i), 1);
        printPlace(game, i);
        setColour(game, 7);
        printText(game, std::string_view(entry(game, i).label).substr(0, shownPersonLabel));
        moveCursor(game, static_cast<float>(i), 60);
        MoneyText score;
        printTogether(game, {"had  \x9C",  // the pound sign in code page 437
                             formatMoney(MoneyField::wide, entry(game, i).score, score)});
        endLine(game);
    }
}

}  // namespace trudgemere
