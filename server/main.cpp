// trudgemere-server: the browser site and rooms where players at different
// pages play one game, each room's game run and journaled here.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/system/system_error.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>

#include "options.h"
#include "rooms.h"
#include "session/journaled_game.h"
#include "skipping_clock.h"
#include "web_server.h"

namespace {

using namespace trudgemere::server;

// Rooms and WebServer both log through this, and the threads of runNetwork may do so at the same
// time, so the lock lets one line be written at a time. The static mutex is made on the first
// call.
void logLine(const std::string& line) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::fprintf(stderr, "trudgemere-server: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const Parsed parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::cout << helpText();
        return 0;
    }
    if (std::holds_alternative<ShowVersion>(parsed)) {
        std::cout << "trudgemere-server " << trudgemere::programVersion() << "\n";
        return 0;
    }
    if (const auto* bad = std::get_if<BadOption>(&parsed)) {
        std::fprintf(stderr, "trudgemere-server: %s (try --help)\n", bad->message.c_str());
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(options.address, error);
    if (error) {
        std::fprintf(stderr, "trudgemere-server: --listen '%s' is not an IP address\n",
                     options.address.c_str());
        return 2;
    }
    SiteFiles site(options.site);
    // A data folder under the site would lie where pages fetch files, and it holds the rooms'
    // tokens, so the program ends with 2, as for a bad option, before anything is opened.
    if (site.holds(options.data)) {
        std::fprintf(stderr, "trudgemere-server: --data '%s' is inside --site '%s'\n",
                     options.data.c_str(), options.site.c_str());
        return 2;
    }
    try {
        boost::asio::io_context io;
        // Stays an empty function unless skipWaits is set, and Rooms is handed it either way.
        std::function<std::unique_ptr<trudgemere::Clock>()> clock;
        if (options.skipWaits) clock = [] { return std::make_unique<WaitSkippingClock>(); };
        Rooms rooms(options.data, options.maxRooms, logLine, clock, options.seed);
        // The folder has to be held before resumeAll opens the rooms in it, or two servers could
        // carry on the same journals.
        if (std::string why; !rooms.holdFolder(why)) {
            logLine(why);
            return 1;
        }
        Limits limits;
        limits.connectionsPerAddress = options.connectionsPerAddress;
        limits.roomsPerAddress = options.roomsPerAddress;
        limits.idleTimeout = std::chrono::seconds(options.idleSeconds);
        // Declared after io and rooms, which it refers to, so that it is destroyed before them.
        WebServer server(io, {address, options.port},
                         WebSetting{std::move(site), options.origin, logLine, limits}, rooms);
        // Handlers run only inside runNetwork, so the kept rooms are open again before a page's
        // first message is taken.
        rooms.resumeAll();
        rooms.expireEvery(std::chrono::minutes(1));
        boost::asio::signal_set stop(io, SIGINT, SIGTERM);
        // Stopping io makes runNetwork return, and only then does stopAll end the rooms.
        stop.async_wait([&](const boost::system::error_code&, int) { io.stop(); });
        logLine("listening on " + options.address + ":" + std::to_string(server.port()));
        runNetwork(io, defaultNetworkThreads());
        rooms.stopAll();
    } catch (const std::exception& failure) {
        logLine(failure.what());
        return 1;
    }
    return 0;
}
