/*
 * Compares stored names with fixed words and runs the matching screens, listing or line-up. Player
 * 1's name can match only one word, but RUN is read from person 5, so an analysis can come before
 * the path values or the job list. Line-ups follow the screens and use up random draws. The
 * fortune change is a separate call for the end of the game.
 */
#include "commands/name_commands.h"

#include "catalogue/careers.h"
#include "commands/career_analysis.h"
#include "commands/job_list.h"

namespace trudgemere {

namespace {

// The careers of a ready-made line-up: everyone in `career` with a rank drawn
// from 1..`topDraw`, then person 5 moved to `fifthCareer` with the rank it drew.
struct LineUp {
    float topDraw;
    float career;
    float fifthCareer;
};

constexpr LineUp policeLineUp{3, careers::criminalUnderworld, careers::police};
constexpr LineUp financeLineUp{6, careers::accountancyProfession, careers::bank};

void giveLineUp(Game& game, int p, const LineUp& lineUp) {
    for (int n = 1; n <= peoplePerPlayer; ++n) {
        Person& person = game.person(p, n);
        // Person 5 draws here too, so a line-up takes five draws, and the career change after the
        // loop leaves that rank alone.
        person.rank = game.drawWhole(lineUp.topDraw);
        person.career = lineUp.career;
    }
    game.person(p, peoplePerPlayer).career = lineUp.fifthCareer;
}

}  // namespace

void runNameCommands(Game& game) {
    const std::string& firstPlayer = game.player(1).name;
    if (firstPlayer == "CALC" || game.person(1, peoplePerPlayer).name == "RUN") {
        showCareerAnalysis(game);
    }
    if (firstPlayer == "PATH") showCareerPathValues(game);
    if (firstPlayer == "JOBLIST") printJobList(game);
    for (int p = 1; p <= game.state.playerCount && p <= maxPlayers; ++p) applyStartingJobs(game, p);
}

void applyStartingJobs(Game& game, int p) {
    const std::string& name = game.player(p).name;
    if (name == "POLICE") giveLineUp(game, p, policeLineUp);
    if (name == "FINANCE") giveLineUp(game, p, financeLineUp);
}

void applyPolicePenalty(Game& game) {
    if (game.player(1).name == "POLICE") game.player(1).fortune = 1;
}

}  // namespace trudgemere
