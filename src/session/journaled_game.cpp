/*
 * Runs a game through a journal from which it can be rebuilt, and tells where a journaled game
 * stood. A new game first writes a header and its random seed; examineJournal checks both, replays
 * the entries with no live platform and summarises the state they lead to. The UnfinishedGame it
 * returns can then start another JournaledGame from the same seed and entries. The two belong
 * together, since the entries fit only a game that draws the same random numbers.
 */
#include "session/journaled_game.h"

#include <cmath>

#include "console/number_format.h"
#include "game/run_game.h"
#include "model/cp437.h"

namespace trudgemere {

GameSummary summaryOf(const GameState& state) {
    GameSummary summary;
    // A count the game refused is asked for again: nobody plays yet.
    const float count = state.playerCount;
    // The range is tested before the cast, so a huge or NaN count never reaches the int
    // conversion; 2.5 fails the floor test and gives 0 players.
    const bool counted = count >= 1 && count <= maxPlayers && count == std::floor(count);
    summary.players = counted ? static_cast<int>(count) : 0;
    bool everyoneNamed = summary.players > 0;
    for (int p = 1; p <= summary.players && p <= maxPlayers; ++p) {
        const Player& player = state.players[static_cast<std::size_t>(p)];
        if (!player.name.empty()) summary.names.push_back(player.name);
        // One unnamed person of any player is enough to keep the whole game in its setting-up
        // stage.
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            if (player.people[static_cast<std::size_t>(n)].name.empty()) everyoneNamed = false;
        }
    }
    summary.settingUp = !everyoneNamed;
    summary.ended = state.yearsLeft < 0;
    const int yearsLeft = static_cast<int>(state.yearsLeft);
    // 30 years left is year 1, 12 is year 19 and 0 is year 31; values outside 0..30 are held at
    // the nearer end.
    summary.year = yearsLeft > 30 ? 1 : yearsLeft < 0 ? 31 : 31 - yearsLeft;
    return summary;
}

namespace {

std::string namesOf(const GameSummary& summary) {
    std::string names;
    for (const std::string& name : summary.names) {
        if (!names.empty()) names += ", ";
        names += toUtf8(name);
    }
    return names;
}

std::string stageOf(const GameSummary& summary) {
    // The end is tested first, so a finished game with an unnamed person is not called "being set
    // up".
    if (summary.ended) return "at the end of the game";
    if (summary.settingUp) return "being set up";
    return "year " + std::to_string(summary.year) + " of 31";
}

bool holdsAnAnswer(const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& entry : entries) {
        if (entry.kind == JournalEntry::Kind::key || entry.kind == JournalEntry::Kind::typing) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string programVersion() {
    std::string version = formatNumber(GameState{}.version);
    // The number format puts spaces around the digits; they are trimmed here for both the
    // journal's header and the comparison in examineJournal.
    version.erase(0, version.find_first_not_of(' '));
    version.erase(version.find_last_not_of(' ') + 1);
    return version;
}

std::string describeGame(const GameSummary& summary) {
    if (summary.players == 0) return "not yet set up";
    std::string text =
        std::to_string(summary.players) + (summary.players == 1 ? " player" : " players");
    if (!summary.names.empty()) text += " (" + namesOf(summary) + ")";
    return text + ", " + stageOf(summary);
}

std::string describeGameBriefly(const GameSummary& summary) {
    if (summary.players == 0) return "not yet set up";
    const std::string names = namesOf(summary);
    return stageOf(summary) + (names.empty() ? "" : ": " + names);
}

Result<std::optional<UnfinishedGame>> examineJournal(std::string_view text) {
    Result<JournalContents> contents = readJournal(text);
    if (!contents) return Failure{contents.reason()};
    // Without a key or typed answer there is nothing to resume: an empty result, not a failure,
    // even when the version differs. Past this point entries cannot be empty, so front() is valid.
    if (!holdsAnAnswer(contents->entries)) return std::optional<UnfinishedGame>();
    if (contents->version != programVersion()) {
        return Failure{"it was written by version " + contents->version + " of the game"};
    }
    if (contents->entries.front().kind != JournalEntry::Kind::seed) {
        return Failure{"it does not begin with the game's random seed"};
    }
    UnfinishedGame unfinished;
    unfinished.seed = static_cast<std::uint32_t>(contents->entries.front().number);
    unfinished.entries.assign(contents->entries.begin() + 1, contents->entries.end());
    unfinished.wholeBytes = contents->wholeBytes;

    // Played headless up to where the journal ends, to see where the game stood.
    ClockRandom random(unfinished.seed);
    JournaledPlatform replay(std::nullopt, random, nullptr, unfinished.entries);
    Game game(replay.platform());
    try {
        runGame(game);
        // JournalEnded is the usual way out; a normal return is accepted only if the finished game
        // used up every entry.
        if (replay.replaying()) return Failure{"it goes on after the game's end"};
    } catch (const JournalEnded&) {
    } catch (const JournalMismatch& mismatch) {
        return Failure{std::string("it does not fit the game: ") + mismatch.what()};
    } catch (const InputClosed&) {
        return Failure{"it does not fit the game"};
    }
    unfinished.summary = summaryOf(game.state);
    return std::optional<UnfinishedGame>(std::move(unfinished));
}

JournaledGame::JournaledGame(const Platform& live, JournalSink& sink, std::uint32_t seed)
    : random_(seed), journaled_(live, random_, &sink, {}), game_(journaled_.platform()) {
    // A failed first write does not stop the game: it only turns journaling off, with the reason.
    if (Outcome begun =
            sink.append(journalHeader(programVersion()) + journalLine(JournalEntry::seedOf(seed)));
        !begun) {
        journaled_.stopWriting(begun.reason());
    }
}

JournaledGame::JournaledGame(const Platform& live, JournalSink& sink,
                             const UnfinishedGame& unfinished)
    : random_(unfinished.seed),
      journaled_(live, random_, &sink, unfinished.entries),
      game_(journaled_.platform()) {}

void JournaledGame::run() {
    runGame(game_);
    if (journaled_.replaying()) throw JournalMismatch("the journal goes on after the game's end");
}

}  // namespace trudgemere
