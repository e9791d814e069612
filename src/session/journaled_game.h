// A game that keeps a journal of everything it takes from outside, so that
// nothing the players did is lost when it stops: a new game from a seed, a
// game carried on from the journal of one that stopped, and a look at such
// a journal (who plays, which year) before it is carried on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"
#include "model/outcome.h"
#include "portable/clock_random.h"
#include "portable/journaled_platform.h"

namespace trudgemere {

// The version a journal is written by; only the same version replays it.
std::string programVersion();

// Where an unfinished game stood when its journal ended.
struct GameSummary {
    int players = 0;                 // 0 while the game is not yet set up
    std::vector<std::string> names;  // the players named so far, code page 437
    int year = 1;                    // 1..31
    bool settingUp = true;           // players or people still to be named
    bool ended = false;              // the 31 years are over: the closing screens
};

// Where a game stands, from its state: who is named so far, which year.
GameSummary summaryOf(const GameState& state);

// "2 players (Ann, Bob), year 14 of 31", in UTF-8.
std::string describeGame(const GameSummary& summary);
// "year 14 of 31: Ann, Bob", in UTF-8.
std::string describeGameBriefly(const GameSummary& summary);

// A journal read and replayed headless to its end, ready to be carried on.
struct UnfinishedGame {
    std::uint32_t seed = 0;
    std::vector<JournalEntry> entries;  // after the seed
    std::size_t wholeBytes = 0;         // the journal's bytes up to its last whole entry
    GameSummary summary;
};

// Reads a journal's text and replays it headless to where it ends. Nothing
// (nullopt) when it holds no answer yet, so there is nothing to carry on; a
// failure, in a few words, when it cannot be carried on: damaged, from
// another version, or not this game's.
Result<std::optional<UnfinishedGame>> examineJournal(std::string_view text);

// A game on `live` (whose random source is not used: the game's is seeded
// from the journal) with its journal written to `sink`.
class JournaledGame {
  public:
    // A new game from `seed`: its journal's header and seed are written first.
    JournaledGame(const Platform& live, JournalSink& sink, std::uint32_t seed);
    // The unfinished game carried on: its journal is replayed, then it plays on live.
    JournaledGame(const Platform& live, JournalSink& sink, const UnfinishedGame& unfinished);

    // Plays the game to its end. Throws JournalMismatch when a replayed
    // journal does not fit it; InputClosed as runGame does.
    void run();

    Game& game() { return game_; }
    const JournaledPlatform& journal() const { return journaled_; }

  private:
    ClockRandom random_;
    JournaledPlatform journaled_;
    Game game_;
};

}  // namespace trudgemere
