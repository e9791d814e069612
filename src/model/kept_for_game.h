// What a rule keeps from one call to the next for one game, such as the rows
// of the status screen as last shown. The layer that owns the kept thing
// defines its type and reaches it by that type; the game only holds it, so it
// lives and dies with its game, no two games share one, and the model knows
// nothing of the layers above it.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace trudgemere {

class KeptForGame {
  public:
    KeptForGame() = default;
    KeptForGame(const KeptForGame&) = delete;
    KeptForGame& operator=(const KeptForGame&) = delete;

    // The game's one `Kept`, made by its default constructor at the first call.
    template <typename Kept>
    Kept& get() {
        const std::type_index type(typeid(Kept));
        for (const Entry& entry : entries_) {
            if (entry.type == type) return *static_cast<Kept*>(entry.held.get());
        }
        entries_.push_back(
            {type, Held(new Kept(), [](void* kept) { delete static_cast<Kept*>(kept); })});
        return *static_cast<Kept*>(entries_.back().held.get());
    }

  private:
    using Held = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        std::type_index type;
        Held held;
    };
    std::vector<Entry> entries_;  // a handful at most: looked through in turn
};

}  // namespace trudgemere
