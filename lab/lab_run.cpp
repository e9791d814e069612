/*
 * Spreads the games of a plan over worker threads and gathers one result per seat. Workers take
 * batches of game numbers from a shared atomic counter and write into slots that belong to those
 * games alone, so the results need no lock. The calling thread meanwhile reports progress, then
 * joins the workers and passes on the first failure.
 */
#include "lab_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace trudgemere::lab {

namespace {

// Games a thread takes at a time: few enough to share the last games out
// evenly, enough to keep the shared counter quiet.
constexpr std::uint64_t gamesPerTake = 16;

}  // namespace

// Needs at least one strategy, since their count is the divisor. With 4 players and 3 strategies,
// game 2 seat 1 gives k = 4 and so index 1.
std::size_t seatStrategy(const RunPlan& plan, std::uint64_t game, int seat) {
    const std::uint64_t k = (game - 1) * static_cast<std::uint64_t>(plan.players) +
                            static_cast<std::uint64_t>(seat - 1);
    return static_cast<std::size_t>(k % plan.strategies.size());
}

RunResults runGames(const RunPlan& plan, const std::function<void(std::uint64_t done)>& progress) {
    RunResults results;
    const auto players = static_cast<std::size_t>(plan.players);
    results.seats.resize(plan.games * players);

    std::atomic<std::uint64_t> nextGame{1};
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable finished;
    std::string failure;
    unsigned running = 0;

    auto work = [&] {
        std::vector<const StrategyKind*> seats(players);
        try {
            while (!failed) {
                // With 40 games the takes start at 1, 17 and 33. The last is cut to 33..40, and a
                // further take starts at 49 and ends the loop.
                const std::uint64_t first = nextGame.fetch_add(gamesPerTake);
                if (first > plan.games) break;
                const std::uint64_t last = std::min(plan.games, first + gamesPerTake - 1);
                for (std::uint64_t g = first; g <= last; ++g) {
                    for (int p = 1; p <= plan.players; ++p) {
                        seats[p - 1] = plan.strategies[seatStrategy(plan, g, p)];
                    }
                    playLabGame(plan.seed, g, seats, &results.seats[(g - 1) * players]);
                }
                done += last - first + 1;
            }
        } catch (const std::exception& error) {
            const std::lock_guard<std::mutex> lock(mutex);
            // Only the first failure keeps its text. The other workers finish the batch they hold
            // and stop before the next.
            if (!failed.exchange(true)) failure = error.what();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        --running;
        finished.notify_all();
    };

    const auto threads = static_cast<unsigned>(std::min<std::uint64_t>(
        std::max(1u, plan.threads), (plan.games + gamesPerTake - 1) / gamesPerTake));
    // When the system gives fewer threads than asked for, the ones it gave do the work.
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            // Counted before the thread starts, so a quick worker cannot take the unsigned count
            // below zero.
            ++running;
        }
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                --running;
            }
            if (workers.empty()) throw std::runtime_error("no thread could be started");
            break;
        }
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(100));
            if (progress && running > 0) {
                // A worker needs this mutex to sign off, so a slow progress call must not hold it.
                lock.unlock();
                progress(done);
                lock.lock();
            }
        }
    }
    for (std::thread& worker : workers) worker.join();
    // The workers are joined, so the text can be read without the lock.
    if (failed) throw std::runtime_error(failure);
    if (progress) progress(done);
    return results;
}

}  // namespace trudgemere::lab
