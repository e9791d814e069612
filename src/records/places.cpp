#include "records/places.h"

#include <array>
#include <string>

#include "console/number_format.h"
#include "model/game_state.h"

namespace trudgemere {

std::string_view placeText(int place) {
    static const auto texts = [] {
        std::array<std::string, hallOfFameSize> all;
        for (int p = 1; p <= hallOfFameSize; ++p) {
            all[static_cast<std::size_t>(p - 1)] = formatNumber(static_cast<float>(p)) + ". ";
        }
        return all;
    }();
    return texts.at(static_cast<std::size_t>(place - 1));
}

}  // namespace trudgemere
