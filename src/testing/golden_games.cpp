/*
 * Plays a numbered run of games with a seeded random keyboard and boils each one down to a line of
 * digests. The terminal given to a game folds every screen into a digest as it is shown and passes
 * it to an optional watcher; once the game is over, its ending, transcript and printed text join
 * that digest, and the record files get one of their own. The files are shared by the whole run,
 * so games must be played in order from the first. Dumping one game is the same run with a watcher
 * that keeps only that game.
 */
#include "testing/golden_games.h"

#include <cstdint>
#include <utility>

#include "game/run_game.h"
#include "model/game.h"
#include "testing/random_keyboard.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {

namespace {

// The random keyboard's answers, with every screen the game paints and every
// screen at which it asks for a line folded into one digest and handed to the
// watcher, if there is one.
class GoldenTerminal : public Terminal {
  public:
    GoldenTerminal(std::uint32_t seed, GoldenWatcher* watcher)
        : keys(seed), seed_(static_cast<int>(seed)), watcher_(watcher) {}

    void paint(Screen& screen) override { show(ScreenKind::paint, screen); }
    Key readKey(Screen& screen) override {
        // A prompt is counted once a line, before its first key: for "4" and Enter the screen is
        // shown before the "4", not before the Enter, and again before the key that follows.
        if (atLineStart_) show(ScreenKind::prompt, screen);
        const Key key = keys.readKey(screen);
        atLineStart_ = key.kind == Key::Kind::enter;
        return key;
    }
    // The keyboard's typing a run at a time, folded at the same points.
    Typing readTyping(Screen& screen, std::span<char> room) override {
        if (atLineStart_) show(ScreenKind::prompt, screen);
        const Typing typing = keys.readTyping(screen, room);
        // A run that ends in any other way leaves the line open, so the next read of either sort
        // adds no second prompt.
        atLineStart_ = typing.endedBy == Key::Kind::enter;
        return typing;
    }

    RandomKeyboard keys;
    Digest digest;
    int screens = 0;

  private:
    // Counts the screen, folds it into the digest and hands it to the watcher.
    void show(ScreenKind kind, const Screen& screen) {
        // Counted first, so the watcher sees numbers from 1, paints and prompts in one sequence.
        ++screens;
        foldScreen(digest, screen);
        if (watcher_ != nullptr) watcher_->screen(seed_, screens, kind, screen);
    }

    int seed_;
    GoldenWatcher* watcher_;
    // True at the start, so the first read of a game counts as a prompt.
    bool atLineStart_ = true;
};

const char* const playerOneNames[] = {"Ann",    "CALC",    "PATH",  "JOBLIST",
                                      "POLICE", "FINANCE", "Carol", "calc"};

// The set-up answers of game `seed`: the player count, then each player's
// name and their five people's names.
std::vector<std::string> setUpOf(std::uint32_t seed, int players) {
    // Game 10 has 5 players and so 1 + 5 * 6 = 31 answers: player one is "CALC" (10 / 6 = 1),
    // player two "POLICE", and player one's fifth person "RUN" (10 % 7 = 3).
    std::vector<std::string> lines{std::to_string(players)};
    for (int p = 1; p <= players; ++p) {
        std::string name = "Player " + std::to_string(p);
        // Six seeds in a row share a name; seeds 48 to 53 start the list again.
        if (p == 1) name = playerOneNames[(seed / 6) % std::size(playerOneNames)];
        if (p == 2 && seed % 5 == 0) name = seed % 10 == 0 ? "POLICE" : "FINANCE";
        lines.push_back(name);
        for (int n = 1; n <= 5; ++n) {
            const bool run = p == 1 && n == 5 && seed % 7 == 3;
            lines.push_back(run ? "RUN" : "P" + std::to_string(p) + "n" + std::to_string(n));
        }
    }
    return lines;
}

}  // namespace

std::vector<std::string> goldenDigests(int games, GoldenWatcher* watcher) {
    std::vector<std::string> lines;
    // Outside the loop, so each game starts with the files the games before it left.
    MemoryRecordFiles files;
    for (int k = 1; k <= games; ++k) {
        const auto seed = static_cast<std::uint32_t>(k);
        // Runs through 1 to 6: game 5 has 6 players, game 6 has 1.
        const int players = 1 + k % 6;
        GoldenTerminal terminal(seed, watcher);
        // Every eighth game gets no prepared answers, so its player count need not be `players`;
        // the digest line takes the count from the game's state.
        if (k % 8 != 0) terminal.keys.typeFirst(setUpOf(seed, players));
        SeededMachine machine(seed);
        Game game(machine.platform(terminal, files));
        bool finished = true;
        try {
            runGame(game);
        } catch (const InputClosed&) {
            // Closed input ends this game, not the run, and what it showed and left is still
            // digested. Other exceptions pass through to the caller.
            finished = false;
        }
        terminal.digest.add(finished ? "end" : "input closed");
        terminal.digest.add(game.screen.transcript());
        terminal.digest.add(machine.printer.printed);
        Digest stored;
        for (const auto& [name, bytes] : files.files) {
            stored.add(name);
            stored.add(bytes);
        }
        std::string line = "game " + std::to_string(k) + " players " +
                           std::to_string(static_cast<int>(game.state.playerCount)) + " screens " +
                           std::to_string(terminal.screens) + " digest " + terminal.digest.hex() +
                           " files " + stored.hex();
        // Must come before the line is moved into the result, and before the next game can change
        // the files.
        if (watcher != nullptr) {
            watcher->gameOver({k, terminal.screens, finished, game.screen.transcript(),
                               machine.printer.printed, files.files, line});
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

// Writes the dump of one game of the sequence and lets the others go by.
class GameDumper final : public GoldenWatcher {
  public:
    GameDumper(int seed, int onlyScreen) : seed_(seed), onlyScreen_(onlyScreen) {}

    void screen(int seed, int number, ScreenKind kind, const Screen& screen) override {
        // An onlyScreen of 0 keeps all the game's screens.
        if (seed != seed_ || (onlyScreen_ != 0 && number != onlyScreen_)) return;
        // Gathered apart from the dump, because the digest line that must precede them is known
        // only when the game is over.
        appendDumpScreen(screens_, number, kind, screen);
    }
    void gameOver(const GoldenGameOver& over) override {
        if (over.seed != seed_) return;
        show.screens = over.screens;
        show.dump.reserve(over.digestLine.size() + 1 + screens_.size());
        show.dump.append(over.digestLine).append("\n").append(screens_);
        // A dump of a single screen ends here, without the parts the game left.
        if (onlyScreen_ != 0) return;
        appendDumpSection(show.dump, "end", over.finished ? "end" : "input closed");
        appendDumpSection(show.dump, "transcript", over.transcript);
        appendDumpSection(show.dump, "listing", over.listing);
        for (const auto& [name, bytes] : over.files) {
            appendDumpSection(show.dump, "file " + name, bytes);
        }
    }

    GoldenShow show;

  private:
    int seed_;
    int onlyScreen_;
    std::string screens_;
};

}  // namespace

GoldenShow showGoldenGame(int seed, int onlyScreen) {
    GameDumper dumper(seed, onlyScreen);
    // Plays games 1 to `seed`, since the last one's files depend on the earlier ones. A seed below
    // 1 plays nothing and gives an empty result.
    goldenDigests(seed, &dumper);
    // A member of a local is not moved on return by itself; without std::move the whole dump would
    // be copied.
    return std::move(dumper.show);
}

}  // namespace trudgemere::testing
