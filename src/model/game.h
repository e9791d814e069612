// The whole of one game: its state, the loaded catalogue, the screen model and
// the machine it runs on. Every rule is a free function taking Game&.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "model/career.h"
#include "model/game_state.h"
#include "model/kept_for_game.h"
#include "model/platform.h"
#include "model/screen.h"

namespace trudgemere {

struct Game {
    explicit Game(Platform machine) : platform(machine) {}

    GameState state;
    GameCatalogue catalogue;
    Screen screen;
    Platform platform;
    // What the rules above keep from one call to the next for this game
    // alone, such as the status screen's rows as last shown.
    KeptForGame kept;
    // Called after each phase of the game with the phase's name; tests and the
    // soak run use it to check the state between phases. Empty in the real game.
    std::function<void(std::string_view phase)> afterPhase;
    // The player (1..6) the prompt on screen is for, or 0 when it is for
    // anyone (Press RETURN, the pages of a hidden command). Only a machine
    // where several keyboards meet, such as a room of the server, reads it.
    int answering = 0;

    Player& player(float number) { return state.players.at(static_cast<std::size_t>(number)); }
    Person& person(float playerNumber, float personNumber) {
        return player(playerNumber).people.at(static_cast<std::size_t>(personNumber));
    }
    CareerCounters& counters(float career) {
        return state.counters.at(static_cast<std::size_t>(career));
    }
    // A whole random number 1..n: 1 + floor(n × r). Inline: tens of thousands
    // of draws a game.
    float drawWhole(float n) {
        const float r = platform.random.next();
        const double scaled = static_cast<double>(n) * r;
        // Nearly every draw scales to a whole number's range, where truncating
        // to an integer is the floor: two instructions where std::floor takes a dozen.
        if (scaled >= 0 && scaled < 2147483648.0) {
            return 1 + static_cast<double>(static_cast<std::int32_t>(scaled));
        }
        return 1 + std::floor(scaled);
    }
};

// Marks the prompts asked while it lives as player `number`'s, then as
// anyone's again.
class AnsweringPlayer {
  public:
    AnsweringPlayer(Game& game, int number) : game_(game) { game_.answering = number; }
    ~AnsweringPlayer() { game_.answering = 0; }
    AnsweringPlayer(const AnsweringPlayer&) = delete;
    AnsweringPlayer& operator=(const AnsweringPlayer&) = delete;

  private:
    Game& game_;
};

// How many careers and players the loops walk: the state's counts, held
// within the room of the tables.
inline int careersInPlay(const Game& game) {
    return game.state.careerCount < careerSlots - 1 ? static_cast<int>(game.state.careerCount)
                                                    : careerSlots - 1;
}
inline int playersInPlay(const Game& game) {
    return game.state.playerCount < maxPlayers ? static_cast<int>(game.state.playerCount)
                                               : maxPlayers;
}

// Calls visit(p, n, person) for person n (1..5) of every player p in play, in
// that order: player 1's five people first, then player 2's, and so on.
// `game` is a Game or a const Game, and the person as const as the game.
template <typename AnyGame, typename Visit>
void forEachPerson(AnyGame& game, Visit visit) {
    const int players = playersInPlay(game);
    for (int p = 1; p <= players; ++p) {
        auto& owner = game.state.players[static_cast<std::size_t>(p)];
        // The walks made of this one run every year and at every hire, most
        // visits a test of a career and no more. Unrolled, a player's five
        // people cost some 580,000 fewer instructions in the 20 benchmark
        // games (2 %) than the plain loop: the loop's own count, test and
        // branch are most of a visit, and with the person's number fixed the
        // lookups by number lose their range checks.
#pragma GCC unroll 5
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            visit(p, n, owner.people[static_cast<std::size_t>(n)]);
        }
    }
}

// Adds `amount` to a person's earnings and to their player's fortune alike,
// so that a fortune stays the sum of its people's earnings.
inline void credit(Game& game, float player, float person, float amount) {
    game.person(player, person).earnings += amount;
    game.player(player).fortune += amount;
}

// The person holds the award of career `career` (1..50).
inline bool holdsAward(const Person& person, int career) {
    return career >= 1 && career < careerSlots && person.awards[career] == 1;
}

}  // namespace trudgemere
