// The game in a web page: the browser's terminal, clock, calendar, storage and
// downloads under the same game as the real program's, kept in a journal in
// the browser's storage as it goes, so that a tab closed at any moment can
// carry its game on. The page passes its options as arguments: "speed=N"
// runs the game's clock N times faster, "seed=N" fixes the random numbers of
// a new game (for tests), which are otherwise seeded from the clock, and
// "takeover=1" says that the player took the game over from another tab, so
// that an unfinished one is resumed without asking.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "game/run_game.h"
#include "model/game.h"
#include "portable/clock_random.h"
#include "session/journaled_game.h"
#include "web/browser_journal.h"
#include "web/browser_records.h"
#include "web/page_bridge.h"
#include "web/web_clock.h"
#include "web/web_terminal.h"

namespace {

using namespace trudgemere;

// The number after "name=" in the argument, when the argument has that name.
std::optional<double> option(std::string_view argument, std::string_view name) {
    if (argument.size() <= name.size() || argument.substr(0, name.size()) != name ||
        argument[name.size()] != '=') {
        return std::nullopt;
    }
    const std::string value(argument.substr(name.size() + 1));
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0') return std::nullopt;
    return number;
}

// Sets the journal's game aside and says so, after `why` (a sentence saying
// why it cannot be carried on, or nothing when the player chose a new game);
// false when it could not be moved: then the new game is not kept, so that
// nothing is lost.
bool setAside(BrowserJournal& journal, const std::string& why = "") {
    const std::string what = why.empty() ? "The unfinished game" : why + " It";
    const Result<std::string> aside = journal.setAside();
    if (!aside) {
        page::tell(what + " could not be kept aside (" + aside.reason() +
                   "), so this game is not kept as it goes.");
        return false;
    }
    page::tell(what + " is kept in this browser's storage as " + *aside + ".");
    return true;
}

std::string cannotCarryOn(const std::string& reason) {
    return "The unfinished game cannot be carried on: " + reason + ".";
}

// What the journal holds and what the player wants: the unfinished game to
// carry on, or nothing for a new game (then the journal is empty). False
// when the new game is to be played without a journal.
bool chooseGame(BrowserJournal& journal, bool tookOver, std::optional<UnfinishedGame>& unfinished) {
    const Result<std::optional<std::string>> text = journal.read();
    if (!text) {
        page::tell("This game is not kept as it goes: " + text.reason() + ".");
        return false;
    }
    const bool none = !*text || (*text)->empty();
    Result<std::optional<UnfinishedGame>> examined =
        none ? std::optional<UnfinishedGame>() : examineJournal(**text);
    if (!examined) {
        return setAside(journal, cannotCarryOn(examined.reason()));
    }
    if (!*examined) {
        // Nothing was answered in it: nothing to keep.
        if (*text) (void)journal.remove();
        return true;
    }
    if (tookOver || page::offerResume(describeGameBriefly((*examined)->summary))) {
        unfinished = std::move(**examined);
        if (const Outcome kept = journal.keepFirst(unfinished->wholeBytes); !kept) {
            page::tell("This game is not kept as it goes: " + kept.reason() + ".");
        }
        return true;
    }
    return setAside(journal);
}

}  // namespace

int main(int argc, char** argv) {
    double speed = 1;
    std::optional<std::uint32_t> seed;
    bool tookOver = false;
    for (int i = 1; i < argc; ++i) {
        if (const auto value = option(argv[i], "speed")) speed = *value;
        if (const auto value = option(argv[i], "seed");
            value && *value >= 0 && *value < 4294967296.0) {
            seed = static_cast<std::uint32_t>(*value);
        }
        if (const auto value = option(argv[i], "takeover")) tookOver = *value != 0;
    }
    WebTerminal terminal;
    WebClock clock(speed);
    ClockRandom random = seed ? ClockRandom(*seed) : ClockRandom(clock);
    WebCalendar calendar;
    BrowserRecordFiles files;
    DownloadPrinter printer;
    const Platform live{terminal, clock, random, calendar, files, printer};

    BrowserJournal journal;
    std::optional<UnfinishedGame> unfinished;
    bool keep = chooseGame(journal, tookOver, unfinished);
    std::optional<Game> plain;
    std::optional<JournaledGame> kept;
    try {
        for (;;) {
            if (!keep)
                plain.emplace(live);
            else if (unfinished)
                kept.emplace(live, journal, *unfinished);
            else
                kept.emplace(live, journal, seed ? *seed : clockSeed(clock));
            if (kept && !unfinished && !kept->journal().sinkFailure().empty()) {
                page::tell("This game is not kept as it goes: " + kept->journal().sinkFailure() +
                           ".");
            }
            try {
                if (kept)
                    kept->run();
                else
                    runGame(*plain);
                break;
            } catch (const JournalMismatch& mismatch) {
                // Replayed headless before it was chosen, the journal fitted
                // the game; should it not fit now, it is kept aside all the
                // same and a new game follows.
                keep = setAside(journal, cannotCarryOn(std::string("it does not fit the game: ") +
                                                       mismatch.what()));
                unfinished.reset();
                kept.reset();
            }
        }
    } catch (const GameMoved&) {
        return 0;  // the page says where the game went
    }
    Game& game = kept ? kept->game() : *plain;
    terminal.finish(game.screen);
    if (kept) {
        if (!kept->journal().sinkFailure().empty()) {
            page::tell("This game could not be kept as it went: " + kept->journal().sinkFailure() +
                       ".");
        }
        (void)journal.remove();
    }
    page::gameOver();
    return 0;
}
