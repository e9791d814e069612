// One career of the catalogue and its ranks. Read-only once loaded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace trudgemere {

inline constexpr int maxRanks = 16;

struct Rank {
    std::string title;  // at most 19 characters
    float salary = 0;   // thousands of pounds a year
};

struct Career {
    std::string name;
    std::string rarity;  // "C", "U", "R2", "R1", "UR" or "W"
    float rankCount = 0;
    float promotionChance = 0;
    float colour = 0;
    std::string awardName;
    std::string abilityText;
    std::array<Rank, maxRanks + 1> ranks{};  // ranks 1..rankCount; 0 and the rest empty
    std::string summary;                     // built at load from the ranks
};

// A career's offer class as a small number, so that the offers can find the
// careers of a class in a table of one byte a career.
enum class OfferClass : unsigned char { none, common, uncommon, rare2, rare1, ultraRare, war };

// The class a rarity text names; none for any text but the six.
inline OfferClass offerClassOf(std::string_view rarity) {
    if (rarity == "C") return OfferClass::common;
    if (rarity == "U") return OfferClass::uncommon;
    if (rarity == "R2") return OfferClass::rare2;
    if (rarity == "R1") return OfferClass::rare1;
    if (rarity == "UR") return OfferClass::ultraRare;
    if (rarity == "W") return OfferClass::war;
    return OfferClass::none;
}

// The rank of no career and of none of a career's ranks. Made as the
// program starts, so reading it needs no test of whether it has been made,
// as a function's own static would: the status screen and the year's passes
// look ranks up thousands of times a game.
inline const Rank noRank{};

// Rank `rank` of `career`; empty for rank 0 and out of range.
inline const Rank& rankOf(const Career& career, float rank) {
    if (!(rank >= 1 && rank <= career.rankCount && rank <= maxRanks)) return noRank;
    return career.ranks[static_cast<std::size_t>(rank)];
}

// Careers 1..50; entry 0 is the empty career that stands for "no job".
struct CareerCatalogue {
    std::array<Career, 51> careers{};

    // The career with this number, or the empty career for 0 or anything out of range.
    const Career& career(float number) const {
        if (!(number >= 1 && number < static_cast<float>(careers.size()))) return careers[0];
        return careers[static_cast<std::size_t>(number)];
    }
    // Rank `rank` of career `number`; empty (title "", salary 0) for rank 0 and out of range.
    const Rank& rank(float number, float rank) const { return rankOf(career(number), rank); }
};

// The catalogue a game plays with. Games share one read-only catalogue (the
// loaded one) instead of each copying its some 1,100 strings; a test that
// builds careers of its own edits a copy that belongs to its game alone.
class GameCatalogue {
  public:
    class Editor;

    GameCatalogue() : shown_(&none()) {}
    GameCatalogue(const GameCatalogue&) = delete;
    GameCatalogue& operator=(const GameCatalogue&) = delete;

    const Career& career(float number) const { return shown_->career(number); }
    const Rank& rank(float number, float rank) const { return shown_->rank(number, rank); }
    // Career `number`'s offer class (none for 0 and out of range). Read from
    // a table made whenever the careers change (at share() and at the end of
    // each edit): each offer tests some five careers drawn at random, and
    // their records lie far apart.
    OfferClass offerClass(float number) const {
        if (!(number >= 1 && number < static_cast<float>(classes_.size()))) return OfferClass::none;
        return classes_[static_cast<std::size_t>(number)];
    }
    // Every career as the game sees it now, wherever a whole catalogue is
    // read; valid until the next share() or the first edit().
    operator const CareerCatalogue&() const { return *shown_; }

    // Counts the changes of what the game plays with: each share() and the
    // end of each edit, so that what was made from the careers (the status
    // rows) is known to be current while the revision is the same.
    std::uint64_t revision() const { return revision_; }

    // Plays with `shared` from now on (it must outlive the game); a copy of
    // the game's own, if any, is dropped.
    void share(const CareerCatalogue& shared) {
        own_.reset();
        shown_ = &shared;
        changed();
    }
    // An edit of the game's own copy of the careers it plays with, made at
    // the first edit; a later share() replaces it. See Editor.
    [[nodiscard]] Editor edit();

    // The catalogue with no careers at all: every career the empty one.
    static const CareerCatalogue& none() {
        static const CareerCatalogue empty;
        return empty;
    }

  private:
    // What is made from the careers is made again, and the change counted.
    void changed() {
        ++revision_;
        for (std::size_t c = 0; c < classes_.size(); ++c)
            classes_[c] = offerClassOf(shown_->careers[c].rarity);
    }

    const CareerCatalogue* shown_;
    std::unique_ptr<CareerCatalogue> own_;
    std::uint64_t revision_ = 0;
    std::array<OfferClass, std::tuple_size_v<decltype(CareerCatalogue::careers)>> classes_{};
};

// The careers of a game's own copy, open for changes while the editor lives:
//
//     GameCatalogue::Editor editor = game.catalogue.edit();
//     editor.career(2).colour = 11;
//
// The careers read back changed at once. As the editor ends, the change is
// counted (revision()) and what is made from the careers (the offer classes)
// is made again, however late in its life the change came; until then those
// may still be as they were. The references it gives are for its own life,
// so it gives them only when it has a name: `game.catalogue.edit().career(2)`
// does not compile. No share() while an editor lives.
class GameCatalogue::Editor {
  public:
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    ~Editor() { catalogue_.changed(); }

    // Career `number`, 1..50; 0 is the empty career.
    Career& career(std::size_t number) & { return catalogue_.own_->careers[number]; }
    Career& career(std::size_t number) && = delete;
    // Every career, for filling the whole catalogue at once.
    CareerCatalogue& careers() & { return *catalogue_.own_; }
    CareerCatalogue& careers() && = delete;

  private:
    friend class GameCatalogue;
    explicit Editor(GameCatalogue& catalogue) : catalogue_(catalogue) {
        if (!catalogue_.own_) {
            catalogue_.own_ = std::make_unique<CareerCatalogue>(*catalogue_.shown_);
            catalogue_.shown_ = catalogue_.own_.get();
        }
    }

    GameCatalogue& catalogue_;
};

inline GameCatalogue::Editor GameCatalogue::edit() {
    return Editor(*this);
}

}  // namespace trudgemere
