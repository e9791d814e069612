// The server's network side, on Boost.Beast: the site's files over HTTP and,
// at /ws, the WebSocket of the rooms. The io_context may run on several
// threads (runNetwork); each connection keeps to a strand of its own, and
// what they share is under a lock. The rooms' games run on threads of their
// own and hand their paints over to each page's strand.
//
// GET /online.json answers {"rooms":true,...}: the page offers to play online
// only where it is served with rooms.
//
// The WebSocket is at /ws, or /ws?room=ID for a page of room ID (so that a
// load balancer may send all of a room's pages to one server; such a page
// joins only that room, or makes it with that name). It speaks text frames,
// each no larger than its kind allows (messages.h; a larger one closes that
// connection only):
//   page -> server  "ping"        answered "pong" once what came before is taken
//                   "make N"      a room for N players (1..6)
//                   "join TOKEN"  take a seat, or watch, with a link's token
//                   "keys BYTES"  typed keys, as the terminal on the page sends them,
//                                 at most maxKeyBytes (128) a message
//                   (messages.h parses them)
//   server -> page  "pong"
//                   "made ID SEAT1 .. SEATN WATCHER"   the new room's tokens
//                   "seat K" / "watch"                  the token was taken
//                   "refused" / "full"                  it was not; then closed
//                   "status {JSON}"                     where the room stands: whose
//                       turn it is, the players' names, the seats with a page and
//                       the watchers' count (statusOf in room.h); sent as a page
//                       joins and whenever one of them changes
//                   binary frames                        the painter's bytes
// A frame that is not one of the page's messages, a binary one, a message out
// of turn (keys before a seat, a second join) or a token that opens no room
// is answered "refused" and closes that connection. Going over one of the
// limits of server_limits.h closes it too ("full" when the room to be made
// is one too many), and never touches another connection.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "messages.h"
#include "rooms.h"
#include "server_limits.h"
#include "site_files.h"

namespace trudgemere::server {

inline constexpr std::string_view onlineTarget = "/online.json";

struct WebSetting {
    SiteFiles site;
    std::string origin;  // the Origin a WebSocket must come from; "" for http://<Host>
    std::function<void(const std::string&)> log;
    Limits limits = {};
};

struct ServedState;

class WebServer {
  public:
    // Listens at once; throws boost::system::system_error when it cannot.
    WebServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& where,
              WebSetting setting, Rooms& rooms);
    ~WebServer();
    unsigned short port() const;
    // The most bytes one page has had waiting to be sent to it, so far.
    std::size_t mostQueuedForOnePage() const;
    // The connections open now, HTTP and WebSocket.
    int connections() const;

  private:
    void accept();
    // A connection is served, or closed at once when its address has as
    // many open as it may.
    void admit(boost::asio::ip::tcp::socket socket);

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::shared_ptr<ServedState> served_;
};

// The threads the network side runs on by default: a few, for the
// connections' work is small beside the rooms' games on threads of their own.
int defaultNetworkThreads();
// Runs `io` on `threads` threads, this one among them, until it stops;
// an exception from a handler stops them all and is thrown here.
void runNetwork(boost::asio::io_context& io, int threads);

}  // namespace trudgemere::server
