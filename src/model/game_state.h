// The records every rule of the game reads and writes. Plain data only: the
// rules are free functions elsewhere.
//
// The arithmetic rule, the same in every rule of the game: every field and
// every working value is a float, rounded to nearest each time it is stored.
// An expression computes in double from its float operands (its constants are
// floats too, such as 3.3f) and is rounded to float only where its result is
// stored; a loop adding to a running total stores the total at every step. One
// +, -, * or / of two floats stored at once gives the same float either way
// (a double holds more than twice a float's digits), so such expressions are
// written in float; the double form is written out wherever it can differ: an
// expression of several operations, a floor of a quotient, a comparison with
// a result that is not stored (a random number against chance / 100), and a
// printed value that is an expression, not a stored value, which the number
// formats round once, from the double (formatNumber(double)).
#pragma once

#include <array>
#include <set>
#include <string>

namespace trudgemere {

inline constexpr int maxPlayers = 6;
inline constexpr int peoplePerPlayer = 5;
inline constexpr int careerSlots = 51;  // careers 1..50, entry 0 is "no career"
inline constexpr int hallOfFameSize = 20;

struct Person {
    std::string name;         // at most 17 characters
    float career = 0;         // 0 = no career, else 1..careerCount
    float rank = 0;           // 0..16; 1..rankCount while in a career
    float earnings = 0;       // thousands of pounds, never negative
    float promotionMark = 0;  // yearsLeft of the last passed promotion test; 30 at set-up
    std::array<float, careerSlots> awards{};  // 1 = the award of career k is held
};

struct Player {
    std::string name;   // at most 20 characters
    float fortune = 0;  // thousands of pounds: always the sum of the people's earnings
    std::array<Person, peoplePerPlayer + 1> people{};  // people 1..5; 0 unused
};

// Per-career counters kept beside the read-only catalogue.
struct CareerCounters {
    float timesOffered = 0;     // every offer shown, all games
    float timesAccepted = 0;    // every offer taken up, all games
    float offeredThisGame = 0;  // 1 once a person took the career up in this run
};

struct HallOfFameEntry {
    std::string label;
    float score = 0;  // thousands of pounds
};

// The working table both halls of fame pass through in turn, best first.
struct HallOfFame {
    std::array<HallOfFameEntry, hallOfFameSize + 1> entries{};  // entries 1..20; 0 unused
};

struct GameState {
    float playerCount = 0;
    float careerCount = 50;
    float yearsLeft = 30;
    float warActive = 0;
    float warStartYear = -100;
    float version = 4.07f;
    std::string gameTitle = "Trudgemere";
    std::string attribution;

    std::array<Player, maxPlayers + 1> players{};  // players 1..playerCount; 0 unused
    std::array<CareerCounters, careerSlots> counters{};

    float gamesPlayed = 0;  // player results ever recorded
    float grandTotal = 0;   // sum of those results' fortunes, thousands of pounds

    HallOfFame hallOfFame;
    // Record files that exist but could not be read in this run: they are never
    // saved over, so a table the game could not see is not replaced by an empty one.
    std::set<std::string> unreadableRecordFiles;
    std::array<float, careerSlots> analysisYears{};
    std::array<float, careerSlots> analysisTotal{};
};

}  // namespace trudgemere
