/*
 * Looks up careers and ranks by float number; a number out of range, NaN included, gives entry 0
 * or an empty rank.
 */
#include "catalogue/career.h"

namespace trudgemere {

const Career& CareerCatalogue::career(float number) const {
    if (!(number >= 1 && number < static_cast<float>(careers.size()))) return careers[0];
    // The cast drops a fraction, so 2.5 reads career 2.
    return careers[static_cast<std::size_t>(number)];
}

const Rank& CareerCatalogue::rank(float number, float rank) const {
    static const Rank empty;
    const Career& c = career(number);
    if (!(rank >= 1 && rank <= c.rankCount && rank <= maxRanks)) return empty;
    return c.ranks[static_cast<std::size_t>(rank)];
}

}  // namespace trudgemere
