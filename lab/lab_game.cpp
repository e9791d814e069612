#include "lab_game.h"

#include <array>
#include <deque>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "catalogue/catalogue.h"
#include "game/run_game.h"
#include "model/game.h"
#include "offers/offer_job.h"
#include "testing/test_platform.h"

namespace trudgemere::lab {

namespace {

using testing::MemoryRecordFiles;
using testing::SeededMachine;

// A game asks for a few hundred lines; far more means it is stuck asking.
constexpr int mostLinesInAGame = 5000;

std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t gameKey(std::uint64_t runSeed, std::uint64_t game) {
    return mix(mix(runSeed) ^ game);
}

// The careers that go by each name. Four names belong to two careers each: a
// war career and one of peace.
const std::unordered_multimap<std::string, float>& careersByName() {
    static const std::unordered_multimap<std::string, float> numbers = [] {
        CareerCatalogue catalogue;
        loadCatalogueText(catalogue, storedCatalogueText());
        std::unordered_multimap<std::string, float> byName;
        for (int c = 1; c < careerSlots; ++c) byName.emplace(catalogue.career(c).name, c);
        return byName;
    }();
    return numbers;
}

// The career of that name on offer: in a war (which the game announces) only
// war careers are offered, in peace none.
float careerNamed(const std::string& name, const Game& game) {
    const auto [first, last] = careersByName().equal_range(name);
    float found = 0;
    for (auto it = first; it != last; ++it) {
        const bool warCareer = game.catalogue.career(it->second).rarity == "W";
        if (found == 0 || warCareer == (game.state.warActive == 1)) found = it->second;
    }
    return found;
}

bool rowHasAt(const Screen& screen, int row, std::string_view text) {
    if (static_cast<int>(text.size()) > Screen::columns) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (screen.cell(row, static_cast<int>(i) + 1).character !=
            static_cast<unsigned char>(text[i])) {
            return false;
        }
    }
    return true;
}

// The career named in the offer above the prompt, as the player reads it.
float offeredCareer(const Screen& screen, const Game& game) {
    for (int row = screen.cursorRow() - 1; row >= 1 && row >= screen.cursorRow() - 5; --row) {
        if (!rowHasAt(screen, row, offerHeading)) continue;
        std::string text = screen.rowText(row).substr(offerHeading.size());
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty() && text.back() == '?') text.pop_back();
        return careerNamed(text, game);
    }
    return 0;
}

// The keyboard of a lab game: types the set-up, asks the seat's strategy at
// every job offer and presses Enter at every other prompt.
class StrategyKeyboard : public Terminal {
  public:
    StrategyKeyboard(std::vector<std::unique_ptr<Strategy>> seats, std::vector<int>* answers)
        : seats_(std::move(seats)), answers_(answers) {
        for (const std::string& line : setUpLines(static_cast<int>(seats_.size()))) {
            setUp_.push_back(line);
        }
    }

    void watch(const Game& game) { game_ = &game; }

    void paint(Screen&) override {}

    Key readKey(Screen& screen) override {
        if (next_ == keys_.size()) {
            // Nobody reads the transcript of a lab game: dropping it at every
            // prompt keeps it from growing over the whole game.
            screen.takeTranscript();
            queueLine(nextLine(screen));
        }
        return keys_[next_++];
    }

  private:
    std::string nextLine(const Screen& screen) {
        if (++lines_ > mostLinesInAGame) throw InputClosed();
        if (!setUp_.empty()) {
            std::string line = std::move(setUp_.front());
            setUp_.pop_front();
            return line;
        }
        if (screen.cursorColumn() != static_cast<int>(offerPrompt.size()) + 1 ||
            !rowHasAt(screen, screen.cursorRow(), offerPrompt)) {
            return "";
        }
        const int answer = answerOffer(screen);
        if (answers_ != nullptr) answers_->push_back(answer);
        return std::to_string(answer);
    }

    // Offers come to the players in turn, one valid answer each.
    int answerOffer(const Screen& screen) {
        const int seat = static_cast<int>(offers_++ % seats_.size());
        const Player& player = game_->state.players[static_cast<std::size_t>(seat) + 1];
        OfferView view{game_->catalogue};
        view.offeredCareer = offeredCareer(screen, *game_);
        view.yearsLeft = game_->state.yearsLeft;
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            const Person& person = player.people[n];
            const float waited = person.promotionMark - view.yearsLeft - 1;
            view.people[n] = {person.career, person.rank, waited > 0 ? waited : 0};
        }
        const int answer = seats_[seat]->choosePerson(view);
        if (answer < 0 || answer > peoplePerPlayer) {
            throw std::logic_error("a strategy answered " + std::to_string(answer));
        }
        return answer;
    }

    void queueLine(const std::string& line) {
        keys_.clear();
        next_ = 0;
        for (char c : line) keys_.push_back({Key::Kind::character, static_cast<unsigned char>(c)});
        keys_.push_back({Key::Kind::enter, 0});
    }

    std::vector<std::unique_ptr<Strategy>> seats_;
    std::vector<int>* answers_;
    std::deque<std::string> setUp_;
    const Game* game_ = nullptr;
    std::vector<Key> keys_;
    std::size_t next_ = 0;
    int lines_ = 0;
    std::uint64_t offers_ = 0;
};

}  // namespace

std::uint32_t engineSeed(std::uint64_t runSeed, std::uint64_t game) {
    return static_cast<std::uint32_t>(gameKey(runSeed, game));
}

std::uint64_t seatSeed(std::uint64_t runSeed, std::uint64_t game, int seat) {
    return mix(gameKey(runSeed, game) + static_cast<std::uint64_t>(seat));
}

std::vector<std::string> setUpLines(int players) {
    std::vector<std::string> lines{std::to_string(players)};
    for (int p = 1; p <= players; ++p) {
        lines.push_back("Player " + std::to_string(p));
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            lines.push_back("P" + std::to_string(p) + "n" + std::to_string(n));
        }
    }
    return lines;
}

void playLabGame(std::uint64_t runSeed, std::uint64_t game,
                 const std::vector<const StrategyKind*>& seats, SeatResult* results,
                 std::vector<int>* answers) {
    std::vector<std::unique_ptr<Strategy>> strategies;
    for (std::size_t s = 0; s < seats.size(); ++s) {
        strategies.push_back(seats[s]->make(seatSeed(runSeed, game, static_cast<int>(s) + 1)));
    }
    const int players = static_cast<int>(seats.size());
    StrategyKeyboard keyboard(std::move(strategies), answers);
    MemoryRecordFiles files;
    SeededMachine machine(engineSeed(runSeed, game));
    Game play(machine.platform(keyboard, files));
    keyboard.watch(play);

    // A retirement is the only step of the progression that leaves a person
    // who had a career without one.
    std::array<std::uint16_t, maxPlayers + 1> retirements{};
    std::array<std::array<float, peoplePerPlayer + 1>, maxPlayers + 1> careers{};
    play.afterPhase = [&](std::string_view phase) {
        const bool before = phase == "showYearStatus";
        if (!before && phase != "progressCareers") return;
        for (int p = 1; p <= players; ++p) {
            for (int n = 1; n <= peoplePerPlayer; ++n) {
                const float now = play.person(p, n).career;
                if (before)
                    careers[p][n] = now;
                else if (careers[p][n] != 0 && now == 0)
                    ++retirements[p];
            }
        }
    };
    try {
        runGame(play);
    } catch (const InputClosed&) {
        throw std::runtime_error("game " + std::to_string(game) + " did not reach its end");
    }
    for (int p = 1; p <= players; ++p) {
        SeatResult& result = results[p - 1];
        result.fortune = play.player(p).fortune;
        result.retirements = retirements[p];
        result.awards = 0;
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            for (int c = 1; c < careerSlots; ++c) {
                if (holdsAward(play.person(p, n), c)) ++result.awards;
            }
        }
    }
}

}  // namespace trudgemere::lab
