#include "game/run_game.h"

#include <cmath>
#include <utility>

#include "abilities/abilities.h"
#include "catalogue/catalogue.h"
#include "commands/name_commands.h"
#include "console/banner.h"
#include "console/console.h"
#include "console/line_input.h"
#include "console/waits.h"
#include "offers/offer_job.h"
#include "records/career_statistics.h"
#include "records/final_results.h"
#include "records/hall_of_fame.h"
#include "year/progression.h"
#include "year/status_screen.h"
#include "year/war.h"

namespace trudgemere {

namespace {

constexpr std::size_t longestPlayerName = 20;
constexpr std::size_t longestPersonName = 17;

void startUp(Game& game) {
    // The random source is seeded from the clock when the platform builds it.
    // The last game's state is overwritten with a fresh one kept for the
    // purpose, not with a temporary GameState{}: clearing, moving and tearing
    // down a temporary of some 11 KB at every game cost some 340,000 more
    // instructions in the 20 benchmark games (1.2 %). run_game_test.cpp holds
    // the state a game starts from to a new Game's.
    static const GameState fresh{};
    game.state = fresh;
    game.catalogue.share(GameCatalogue::none());
    game.state.attribution = readAttribution(storedCatalogueText());
    loadCareerStatistics(game);
}

void showIntroduction(Game& game) {
    drawBanner(game);
    endLine(game);
    setColour(game, 7);
    printText(game, "Summary");
    endLine(game);
    setColour(game, 6);
    printText(game,
              "Give your people a job, make the right career moves and try to make them end up "
              "with as much money as possible!");
    endLine(game);
    printText(game, "You must juggle speed of promotion with prospects and salaries to suceed!");
    endLine(game);
    endLine(game);
    setColour(game, 7);
    printText(game, "Rules");
    endLine(game);
    setColour(game, 6);
    for (const char* line : {
             "1) Each player has 5 people to guide through the world of work.",
             "2) There are 30 years. Each year a new career is offered to each player.",
             "3) You may choose to accept it for one of your 5 people, or to reject it.",
             "4) If someone changes job they start at the bottom of their new career.",
             "5) When someone rises to the top of their profession they will retire, earn a",
             "   bonus, and can then be given a new job.",
         }) {
        printText(game, line);
        endLine(game);
    }
    setColour(game, 7);
    endLine(game);
}

// Only a whole number of players from 1 to 6 is taken; anything else is asked again.
void askPlayerCount(Game& game) {
    float& count = game.state.playerCount;
    const AnsweringPlayer host(game, 1);
    while (count < 1 || count > maxPlayers || count != std::floor(count)) {
        count = inputNumber(game, "How many players (1-6):", false);
    }
}

void askNames(Game& game) {
    for (int p = 1; p <= game.state.playerCount; ++p) {
        Player& player = game.player(p);
        const AnsweringPlayer answering(game, p);
        setColour(game, 10);
        endLine(game);
        player.name = inputText(game, "Human Player's Name (That's you, that is):", false)
                          .substr(0, longestPlayerName);
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            setColour(game, 12);
            Person& person = player.people[n];
            person.name =
                inputText(game, "A Person's Name (That's one of your peeps for this game):", false)
                    .substr(0, longestPersonName);
            person.promotionMark = 30;
        }
    }
}

// Each accountant, actuary and banker collects in the 5th and 14th years only.
void runAccountsPass(Game& game) {
    if (game.state.yearsLeft != 26 && game.state.yearsLeft != 17) return;
    forEachPerson(game, [&](int p, int n, const Person& person) {
        if (preparesAccounts(person.career)) payAccountsBonus(game, p, n);
    });
}

// Each policeman and secret agent, at their own turn, tries to catch every criminal.
void runArrestPass(Game& game) {
    // Most years nobody is a criminal, and an arrest pass makes no new ones:
    // then every catcher's walk over all the people would find no one to try.
    if (!criminalsInPlay(game)) return;
    forEachPerson(game, [&](int p, int n, const Person& person) {
        if (catchesCriminals(person.career)) catchCriminals(game, p, n);
    });
}

}  // namespace

void runEndSequence(Game& game) {
    applyPolicePenalty(game);
    showFinalResults(game);
    recordHallsOfFame(game);
    saveCareerStatistics(game);
    clearScreen(game);
    showPeopleHallOfFame(game);
    waitForReturn(game);
    showSalaryExtremes(game);
    showPopularCareers(game);
    showClosingScreen(game);
}

void showYearStatus(Game& game) {
    showStatusHeading(game);
    for (int p = 1; p <= game.state.playerCount && p <= maxPlayers; ++p) {
        showPlayerBlock(game, p);
        offerJob(game, static_cast<float>(p));
    }
    showStatusEnd(game);
}

void playYear(Game& game) {
    using Phase = void (*)(Game&);
    static constexpr std::pair<const char*, Phase> phases[] = {
        {"showYearStatus", showYearStatus}, {"progressCareers", progressCareers},
        {"accountsPass", runAccountsPass},  {"arrestPass", runArrestPass},
        {"updateWar", updateWar},           {"announceYearEnd", announceYearEnd},
    };
    for (const auto& [name, phase] : phases) {
        phase(game);
        if (game.afterPhase) game.afterPhase(name);
    }
}

void runGame(Game& game) {
    startUp(game);
    showIntroduction(game);
    askPlayerCount(game);
    drawBanner(game);
    askNames(game);
    loadCatalogue(game);
    runNameCommands(game);
    for (game.state.yearsLeft = 30; game.state.yearsLeft >= 0; --game.state.yearsLeft) {
        playYear(game);
    }
    runEndSequence(game);
}

}  // namespace trudgemere
