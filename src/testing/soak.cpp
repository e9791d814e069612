/*
 * Plays whole seeded games on a random keyboard and a machine in memory, and gathers what goes
 * wrong as lines of text. runSoak passes its seeds one by one to playGame, which hooks a
 * PhaseChecker to Game::afterPhase and a watch on row 25 to the keyboard, calls runGame, then
 * searches the transcript for the closing checks and figures. The checker derives the expected
 * phase and year from its own count of phases, so it must follow a game from its first phase. The
 * games of one run share their record files, so their order matters.
 */
#include "testing/soak.h"

#include <cmath>
#include <exception>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

#include "game/run_game.h"
#include "model/game.h"
#include "testing/random_keyboard.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {

namespace {

// Years left run from 30 down to 0, both included, which makes 31.
constexpr int years = 31;
// Must match the game's printed text exactly: after a rewording the count is 0 and every game
// fails.
constexpr std::string_view yearEndNotice = "Info -> That is the end of the year.";
// The names the game passes to afterPhase, in the order they come within a year; PhaseChecker
// finds its place here by remainder.
const char* const phaseOrder[] = {"showYearStatus", "progressCareers", "accountsPass",
                                  "arrestPass",     "updateWar",       "announceYearEnd"};
constexpr int phasesPerYear = static_cast<int>(std::size(phaseOrder));

// The finite test matters for infinity, which equals its own floor; NaN fails both tests.
bool isWhole(float value) {
    return std::isfinite(value) && value == std::floor(value);
}

// Row 25 is outside line output: a window of 24 rows shows the whole game only
// while nothing is ever written there.
bool lastRowBlank(const Screen& screen) {
    // Cells are compared whole with a fresh Cell, not by their text.
    for (int column = 1; column <= Screen::columns; ++column) {
        if (!(screen.cell(Screen::rows, column) == Cell{})) return false;
    }
    return true;
}

// Counts without overlap, going on after the end of each match. `piece` must not be empty, or the
// search would never move on.
long long occurrences(std::string_view text, std::string_view piece) {
    long long count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

// Checks the state between two phases of a year. Only the years are checked
// this way: the end sequence may change a fortune on its own (the "POLICE"
// penalty), so the money rule holds during the years only.
class PhaseChecker {
  public:
    PhaseChecker(Game& game, std::vector<std::string>& problems)
        : game_(game), problems_(problems) {}

    void check(std::string_view phase) {
        const int index = phasesSeen_++;
        // Integer division gives the full years behind this phase: index 13 is 13 / 6 = 2, so 28
        // years left, and 13 % 6 = 1, so progressCareers. The last phase, index 185, gives 0 years
        // left.
        const float year = 30 - static_cast<float>(index / phasesPerYear);
        std::string where =
            std::string(phase) + " with " + std::to_string(static_cast<int>(year)) + " years left";
        if (phase != phaseOrder[index % phasesPerYear] || game_.state.yearsLeft != year) {
            fail(where + ": phase out of order (" + std::to_string(game_.state.yearsLeft) + ")");
        }
        // The state is checked even when the phase was out of order, so one slip does not hide
        // other faults.
        checkState(where);
    }

    int phasesSeen() const { return phasesSeen_; }

  private:
    void fail(const std::string& what) {
        // Caps the shared list at ten, so a fault that lasts for the rest of the game does not
        // flood it; what playGame adds after the game is not capped.
        if (problems_.size() < 10) problems_.push_back(what);
    }

    void checkState(const std::string& where) {
        const GameState& state = game_.state;
        // Comes first because the count bounds the loop over players: with a bad one the rest of
        // the state is left unchecked.
        if (!isWhole(state.playerCount) || state.playerCount < 1 ||
            state.playerCount > maxPlayers) {
            fail(where + ": player count " + std::to_string(state.playerCount));
            return;
        }
        for (int p = 1; p <= state.playerCount; ++p) checkPlayer(where, p);
        for (int c = 0; c < careerSlots; ++c) {
            const CareerCounters& counters = state.counters[c];
            // Written as a negated <= so that a NaN in either counter fails too.
            if (!(counters.timesAccepted <= counters.timesOffered)) {
                fail(where + ": career " + std::to_string(c) + " accepted " +
                     std::to_string(counters.timesAccepted) + " times but offered " +
                     std::to_string(counters.timesOffered));
            }
            if (counters.offeredThisGame != 0 && counters.offeredThisGame != 1) {
                fail(where + ": offeredThisGame of career " + std::to_string(c));
            }
        }
        if (state.warActive != 0 && state.warActive != 1) fail(where + ": warActive");
        // Just two combinations pass: no war with the start year at -100, or a war with a start
        // year from 7 to 30. A war ended without resetting its start year is therefore a fault.
        const bool atPeace = state.warActive == 0 && state.warStartYear == -100;
        const bool atWar =
            state.warActive == 1 && state.warStartYear >= 7 && state.warStartYear <= 30;
        if (!atPeace && !atWar) fail(where + ": war state " + std::to_string(state.warStartYear));
        if (!lastRowBlank(game_.screen))
            fail(where + ": row 25 was written: " + game_.screen.rowText(Screen::rows));
    }

    void checkPlayer(const std::string& where, int p) {
        const Player& player = game_.player(p);
        const std::string who = where + ", player " + std::to_string(p);
        float sum = 0;
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            const Person& person = player.people[n];
            const std::string whom = who + " person " + std::to_string(n);
            // Added before the career check, whose `continue` would otherwise leave this person
            // out of the sum and raise a false money fault.
            sum += person.earnings;
            if (!std::isfinite(person.earnings) || person.earnings < 0) {
                fail(whom + ": earnings " + std::to_string(person.earnings));
            }
            if (!isWhole(person.career) || person.career < 0 || person.career > 50) {
                fail(whom + ": career " + std::to_string(person.career));
                // The career is about to index the catalogue, so a bad one ends this person's
                // checks here.
                continue;
            }
            const float rankCount = game_.catalogue.career(person.career).rankCount;
            // Career 0 has no rank to hold to; for the others the rank runs from 1 to the career's
            // own rankCount.
            if (person.career != 0 &&
                (!isWhole(person.rank) || person.rank < 1 || person.rank > rankCount)) {
                fail(whom + ": rank " + std::to_string(person.rank) + " of career " +
                     std::to_string(person.career));
            }
            if (person.promotionMark < 0 || person.promotionMark > 30) {
                fail(whom + ": promotion mark " + std::to_string(person.promotionMark));
            }
        }
        if (!std::isfinite(player.fortune) || player.fortune < 0) {
            fail(who + ": fortune " + std::to_string(player.fortune));
        }
        // An exact comparison with no tolerance: earnings of 100 and 250 need a fortune of 350,
        // and 351 fails. Code that changes one side must change the other before the phase ends.
        if (player.fortune != sum) {
            fail(who + ": fortune " + std::to_string(player.fortune) + " but earnings add up to " +
                 std::to_string(sum));
        }
    }

    Game& game_;
    std::vector<std::string>& problems_;
    int phasesSeen_ = 0;
};

}  // namespace

std::function<void(std::string_view phase)> checkEveryPhase(Game& game,
                                                            std::vector<std::string>& problems) {
    // Shared, so that copies of the returned function go on with one phase count. The checker
    // holds references, so `game` must outlive the function as well.
    auto checker = std::make_shared<PhaseChecker>(game, problems);
    return [checker](std::string_view phase) { checker->check(phase); };
}

namespace {

void countCommands(const Game& game, SoakReport& report) {
    const char* const words[] = {"CALC", "RUN", "PATH", "JOBLIST", "POLICE", "FINANCE"};
    // A set, so that a word typed for several people still counts the game once.
    std::set<std::string> typed;
    // Also bounded by maxPlayers, since this runs after failed games too, whose player count may
    // be out of range.
    for (int p = 1; p <= game.state.playerCount && p <= maxPlayers; ++p) {
        const Player& player = game.state.players[p];
        for (const char* word : words) {
            if (player.name == word) typed.insert(word);
            for (int n = 1; n <= peoplePerPlayer; ++n) {
                if (player.people[n].name == word) typed.insert(word);
            }
        }
    }
    for (const std::string& word : typed) ++report.gamesWithCommand[word];
}

// One game on `seed` with the given record files; its faults, and its
// figures added to `report`.
std::vector<std::string> playGame(std::uint32_t seed, MemoryRecordFiles& files,
                                  const SoakOptions& options, SoakReport& report) {
    RandomKeyboard keyboard(seed);
    // Gives the machine's random numbers another seed than the keyboard's, so that the answers and
    // the game's draws do not start from the same number: seed 1 becomes 0x9E3779B8.
    SeededMachine machine(seed ^ 0x9E3779B9u);
    Game game(machine.platform(keyboard, files));

    std::vector<std::string> problems;
    std::string lastRowWritten;  // the first screen shown with text on row 25
    // Looks at screens as they are shown, which catches text on row 25 that is gone again by the
    // next phase check.
    keyboard.onShow = [&](const Screen& screen) {
        if (lastRowWritten.empty() && !lastRowBlank(screen))
            lastRowWritten = screen.rowText(Screen::rows);
    };
    PhaseChecker checker(game, problems);
    game.afterPhase = [&](std::string_view phase) {
        // Before the check, so that a planted fault is reported in the phase it was planted in.
        if (options.tamper) options.tamper(game, phase);
        checker.check(phase);
    };
    try {
        runGame(game);
    } catch (const InputClosed&) {
        // The keyboard gave up while the game still wanted input. Like any other exception this
        // becomes a problem, and the checks below still run on the game as far as it got.
        problems.push_back("the game was still asking after " +
                           std::to_string(keyboard.linesAnswered()) + " answers");
    } catch (const std::exception& error) {
        problems.push_back(std::string("threw: ") + error.what());
    }

    const std::string_view text = game.screen.transcript();
    const long long yearEnds = occurrences(text, yearEndNotice);
    if (yearEnds != years) problems.push_back(std::to_string(yearEnds) + " end-of-year notices");
    // 31 years of 6 phases make 186; a game that stops early shows up here even if each phase it
    // ran was sound.
    if (checker.phasesSeen() != years * phasesPerYear) {
        problems.push_back(std::to_string(checker.phasesSeen()) + " phases run");
    }
    if (text.find("Press RETURN to finish") == std::string::npos) {
        problems.push_back("the closing screen was not reached");
    }
    if (!lastRowWritten.empty())
        problems.push_back("a screen was shown with row 25 written: " + lastRowWritten);
    if (!lastRowBlank(game.screen)) problems.push_back("row 25 was written by the end of the game");

    report.answers += static_cast<long long>(keyboard.linesAnswered());
    ++report.gamesByPlayerCount[static_cast<int>(game.state.playerCount)];
    countCommands(game, report);
    // These figures count printed phrases, so rewording a message in the game silently drops its
    // figure to 0. The soak test expects hires, retirements, thefts and arrests above 0.
    report.wars += occurrences(text, "Prepare for WAR!");
    report.retirements += occurrences(text, " has retired from the ");
    report.lifetimeAwards += occurrences(text, " receives a lifetime achievement award");
    report.thefts += occurrences(text, " has STOLEN ");
    report.arrests += occurrences(text, " has caught ");
    report.hires += occurrences(text, " has become a ");
    return problems;
}

}  // namespace

// Player counts and command words that never came up are missing from their lists rather than
// shown as 0.
std::string SoakReport::summary() const {
    std::ostringstream out;
    out << games << " games, " << failedGames << " failed; " << answers << " answers typed\n";
    out << "players:";
    for (const auto& [count, n] : gamesByPlayerCount) out << " " << count << "p=" << n;
    out << "\ncommand names:";
    for (const auto& [word, n] : gamesWithCommand) out << " " << word << "=" << n;
    out << "\nhires " << hires << ", retirements " << retirements << ", lifetime awards "
        << lifetimeAwards << ", thefts " << thefts << ", arrests " << arrests << ", wars " << wars
        << "\n";
    for (const std::string& problem : problems) out << "  " << problem << "\n";
    return out.str();
}

SoakReport runSoak(const SoakOptions& options) {
    SoakReport report;
    // Outlives the single games, so a later game reads the tables that earlier ones wrote.
    MemoryRecordFiles files;
    for (int k = 0; k < options.games; ++k) {
        const std::uint32_t seed = options.firstSeed + static_cast<std::uint32_t>(k);
        const std::vector<std::string> problems = playGame(seed, files, options, report);
        ++report.games;
        if (!problems.empty()) {
            ++report.failedGames;
            for (const std::string& problem : problems) {
                // The cap limits the texts alone: failedGames goes on counting, and passed()
                // depends on that.
                if (report.problems.size() >= options.maxProblems) break;
                report.problems.push_back("game " + std::to_string(k) + " (seed " +
                                          std::to_string(seed) + "): " + problem);
            }
        }
        // Drops the log of written names, which would grow with each game; the files themselves
        // stay.
        files.writes.clear();
        if (options.onGame) options.onGame(k);
    }
    return report;
}

std::vector<std::string> soakOneGame(std::uint32_t seed) {
    // Starts with no record files, whereas game k of a soak finds those of the games before it. A
    // fault that depends on filled tables needs the whole run from its firstSeed.
    MemoryRecordFiles files;
    SoakReport report;
    return playGame(seed, files, SoakOptions{}, report);
}

}  // namespace trudgemere::testing
