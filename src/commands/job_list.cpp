#include "commands/job_list.h"

#include "console/console.h"
#include "console/number_format.h"
#include "console/waits.h"

namespace trudgemere {

namespace {

constexpr const char* lineEnd = "\r\n";
constexpr float failureNoticeSeconds = 4;

}  // namespace

std::string jobListText(const Game& game) {
    std::string text;
    const float count = game.state.careerCount;
    for (int c = 1; c <= count && c < careerSlots; ++c) {
        const Career& career = game.catalogue.career(c);
        // Printed, never stored: formatted from the double product.
        const double percent = career.promotionChance * 100.0;
        text += career.name + " = " + career.rarity + "  " + formatNumber(percent) + "%" + lineEnd;
        text += career.summary + lineEnd;
    }
    return text;
}

void printJobList(Game& game) {
    const Outcome printed = game.platform.printer.print(jobListText(game));
    if (printed) return;
    // The first year's screen clears this at once, so it stays up for a while.
    setColour(game, 4);
    printText(game, "The job list could not be printed: " + printed.reason());
    endLine(game);
    setColour(game, 7);
    pauseSeconds(game, failureNoticeSeconds);
}

}  // namespace trudgemere
