// What one page, or one address, may cost the server. Each limit, when it
// bites, closes or refuses only what went over it, with a log line that names
// the remote address and never a token.
#pragma once

#include <chrono>
#include <cstddef>

namespace trudgemere::server {

struct Limits {
    // Keys through one WebSocket, a token bucket counted in bytes of keys,
    // each message costing at least one: a burst of this many (a name pasted
    // whole, a fast typist's run), then this many a second (a key held down
    // repeats some 30 times a second, an arrow key is 3 bytes). A page that
    // goes over is closed: dropping keys unseen would leave its player's
    // typing half taken, and no page a person types into goes so fast.
    double keyBurst = 512;
    double keysPerSecond = 128;
    // Connections open at once from one remote address (HTTP and WebSocket
    // alike: a browser opens some six for a site, and a household behind one
    // address may play a room of six). Further ones are closed at once.
    int connectionsPerAddress = 32;
    // Rooms open at once that were made from one address (a room counts
    // until its game ends). Rooms carried on from before a restart are
    // nobody's.
    int roomsPerAddress = 4;
    // A WebSocket on which nothing comes for half this long is pinged; one
    // on which nothing comes for this long (no message and no pong) is closed.
    std::chrono::milliseconds idleTimeout = std::chrono::minutes(5);
    // An HTTP request whose header and body have not come in whole by then
    // is closed, as is a WebSocket handshake or closing one, and a
    // connection kept alive that sends no next request.
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(30);
    // A site's file sent over this long is cut off.
    std::chrono::milliseconds responseTimeout = std::chrono::minutes(5);
    // The most bytes waiting to be sent to one page. When a paint would go
    // over, the paints waiting are let go and, once what is on its way has
    // been taken, the page is sent the whole screen: a slow page skips
    // screens rather than grow the server. Messages other than paints over
    // it close the page (it reads nothing).
    std::size_t mostQueued = 256u << 10;
    // The kernel's send buffer for each connection, in bytes; 0 leaves the
    // system's (which grows as the connection needs it, to some megabytes).
    int sendBuffer = 0;
};

}  // namespace trudgemere::server
