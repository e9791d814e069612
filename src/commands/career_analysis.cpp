/*
 * Fills the screen with one coloured line of figures per career, taken from the catalogue, and
 * pauses so that the lines can be read. The three analysis screens run in a fixed order: the first
 * stores years and totals in the game state and the second reads them back, so it depends on the
 * first having run. The path value is worked out from the career alone and shares nothing with
 * them.
 */
#include "commands/career_analysis.h"

#include "console/console.h"
#include "console/line_input.h"

namespace trudgemere {

namespace {

constexpr float yearsOfPlay = 31;
constexpr float retirementPrize = 70;
constexpr int careersPerPage = 20;

// A bare page wait: "? " and a line whose text is not used.
void waitForPage(Game& game) {
    inputText(game, "", true);
}

// The analysis screens pause after every 20 careers (the 20th and the 40th)
// and after the last one.
void pauseAfterCareer(Game& game, int c) {
    if (c % careersPerPage == 0) waitForPage(game);
}

void showYearsAndTotals(Game& game) {
    clearScreen(game);
    for (int c = 1; c <= careersInPlay(game); ++c) {
        const Career& career = game.catalogue.career(c);
        float& years = game.state.analysisYears[c];
        float& total = game.state.analysisTotal[c];
        // Widened to double so that the divisions below are rounded to float only where a result
        // is stored.
        const double chance = career.promotionChance;
        years = static_cast<float>(career.rankCount / chance);
        // The running total is stored at every rank; each rank's share is not.
        total = 0;
        // Church, with a chance of .25 and salaries adding up to 266, gets 6 / .25 = 24 years and
        // 266 / .25 = 1064. The maxRanks bound limits k whatever rankCount says.
        for (int k = 1; k <= career.rankCount && k <= maxRanks; ++k) {
            total = static_cast<float>(total + game.catalogue.rank(c, k).salary / chance);
        }
        setColour(game, career.colour);
        printText(game, career.name);
        printText(game, " AvTot \x9C");
        printNumber(game, total);
        printText(game, " ie \x9C");
        // The chance cancels out here, so apart from rounding this is the mean salary: 266 / 6 =
        // 44.33333 for Church.
        printNumber(game, static_cast<double>(total) / years);  // printed, never stored
        printText(game, "per year for ");
        printNumber(game, years);
        printText(game, "years");
        endLine(game);
        pauseAfterCareer(game, c);
    }
    waitForPage(game);
}

void showThirtyYearTotals(Game& game) {
    clearScreen(game);
    for (int c = 1; c <= careersInPlay(game); ++c) {
        const Career& career = game.catalogue.career(c);
        // (total / years) * 30, one expression printed without being stored.
        const double perYear =
            static_cast<double>(game.state.analysisTotal[c]) / game.state.analysisYears[c];
        setColour(game, career.colour);
        printText(game, career.name);
        printText(game, ": 30 year total \x9C");
        printNumber(game, perYear * 30);
        endLine(game);
        pauseAfterCareer(game, c);
    }
    waitForPage(game);
}

void showClassesAndRanks(Game& game) {
    clearScreen(game);
    for (int c = 1; c <= careersInPlay(game); ++c) {
        const Career& career = game.catalogue.career(c);
        setColour(game, career.colour);
        printText(game, career.name);
        printText(game, ": ");
        printText(game, career.rarity);
        printText(game, " with ");
        printNumber(game, career.rankCount);
        printText(game, " ranks.");
        endLine(game);
        pauseAfterCareer(game, c);
    }
    waitForPage(game);
}

}  // namespace

void showCareerAnalysis(Game& game) {
    showYearsAndTotals(game);
    showThirtyYearTotals(game);
    showClassesAndRanks(game);
}

float careerPathValue(const Career& career) {
    float value = 0;
    float top = 0;
    for (int k = 1; k <= career.rankCount && k <= maxRanks; ++k) {
        value = value + career.ranks[k].salary;
        top = career.ranks[k].salary;
    }
    // The years spent climbing are taken off the 31, so six ranks leave 25 years at the top.
    // Church gives 266 + 25 * 72 + 70 = 2136. With no ranks top stays 0 and only the prize
    // remains.
    for (float year = career.rankCount; year < yearsOfPlay; ++year) value = value + top;
    return value + retirementPrize;
}

void showCareerPathValues(Game& game) {
    clearScreen(game);
    for (int c = 1; c <= careersInPlay(game); ++c) {
        const Career& career = game.catalogue.career(c);
        setColour(game, career.colour);
        printText(game, career.name);
        printText(game, ": \x9C");
        printNumber(game, careerPathValue(career));
        endLine(game);
        pauseAfterCareer(game, c);
    }
    waitForPage(game);
}

}  // namespace trudgemere
