/*
 * Turns the results of a run into CSV text, gathered in one string and handed to the output file
 * in large pieces.
 */
#include "csv_rows.h"

#include <cmath>

namespace trudgemere::lab {

void writeCsv(const RunPlan& plan, const RunResults& results, OutputFile& file) {
    std::string chunk = "game,seat,strategy,fortune,retirements,awards\n";
    const auto players = static_cast<std::size_t>(plan.players);
    for (std::uint64_t g = 1; g <= plan.games; ++g) {
        for (int p = 1; p <= plan.players; ++p) {
            const SeatResult& seat =
                results.seats[(g - 1) * players + static_cast<std::size_t>(p - 1)];
            chunk += std::to_string(g);
            chunk += ',';
            chunk += std::to_string(p);
            chunk += ',';
            chunk += plan.strategies[seatStrategy(plan, g, p)]->name;
            chunk += ',';
            // A fortune is held in thousands, so 12.5 becomes 12500.
            chunk += std::to_string(std::llround(static_cast<double>(seat.fortune) * 1000));
            chunk += ',';
            chunk += std::to_string(seat.retirements);
            chunk += ',';
            chunk += std::to_string(seat.awards);
            chunk += '\n';
        }
        if (chunk.size() > (1u << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    // The rows left over; with no games, the header alone.
    file.write(chunk);
}

}  // namespace trudgemere::lab
