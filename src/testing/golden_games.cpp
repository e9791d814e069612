#include "testing/golden_games.h"

#include <cstdint>
#include <cstdio>

#include "model/game.h"
#include "game/run_game.h"
#include "testing/random_keyboard.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {

namespace {

// 64-bit FNV-1a: small, fixed and the same on every machine.
class Digest {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            value_ ^= static_cast<unsigned char>(c);
            value_ *= 0x100000001B3ull;
        }
    }
    void add(int number) { add(std::to_string(number) + ";"); }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
        return text;
    }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// The random keyboard's answers, with every screen the game paints and every
// screen at which it asks for a line folded into one digest.
class DigestingTerminal : public Terminal {
public:
    explicit DigestingTerminal(std::uint32_t seed) : keys(seed) {}

    void paint(Screen& screen) override { fold(screen); }
    Key readKey(Screen& screen) override {
        if (atLineStart_) fold(screen);
        const Key key = keys.readKey(screen);
        atLineStart_ = key.kind == Key::Kind::enter;
        return key;
    }
    // The keyboard's typing a run at a time, folded at the same points.
    Typing readTyping(Screen& screen, std::span<char> room) override {
        if (atLineStart_) fold(screen);
        const Typing typing = keys.readTyping(screen, room);
        atLineStart_ = typing.endedBy == Key::Kind::enter;
        return typing;
    }

    RandomKeyboard keys;
    Digest digest;
    int screens = 0;

private:
    void fold(const Screen& screen) {
        ++screens;
        for (int row = 1; row <= Screen::rows; ++row) {
            digest.add(screen.rowText(row));
            digest.add(screen.rowColours(row));
        }
        digest.add(screen.cursorRow());
        digest.add(screen.cursorColumn());
    }

    bool atLineStart_ = true;
};

const char* const playerOneNames[] = {"Ann",   "CALC",    "PATH",  "JOBLIST",
                                      "POLICE", "FINANCE", "Carol", "calc"};

// The set-up answers of game `seed`: the player count, then each player's
// name and their five people's names.
std::vector<std::string> setUpOf(std::uint32_t seed, int players) {
    std::vector<std::string> lines{std::to_string(players)};
    for (int p = 1; p <= players; ++p) {
        std::string name = "Player " + std::to_string(p);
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

std::vector<std::string> goldenDigests(int games) {
    std::vector<std::string> lines;
    MemoryRecordFiles files;
    for (int k = 1; k <= games; ++k) {
        const auto seed = static_cast<std::uint32_t>(k);
        const int players = 1 + k % 6;
        DigestingTerminal terminal(seed);
        if (k % 8 != 0) terminal.keys.typeFirst(setUpOf(seed, players));
        SeededMachine machine(seed);
        Game game(machine.platform(terminal, files));
        bool finished = true;
        try {
            runGame(game);
        } catch (const InputClosed&) {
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
        lines.push_back("game " + std::to_string(k) + " players " +
                        std::to_string(static_cast<int>(game.state.playerCount)) + " screens " +
                        std::to_string(terminal.screens) + " digest " + terminal.digest.hex() +
                        " files " + stored.hex());
    }
    return lines;
}

}  // namespace trudgemere::testing
