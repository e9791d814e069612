// The server's network side, on Boost.Beast: the site's files over HTTP and,
// at /ws, the WebSocket of the rooms. Everything runs on the one thread that
// runs the io_context; the rooms' games run on threads of their own and hand
// their paints over to it.
//
// GET /online.json answers {"rooms":true,...}: the page offers to play online
// only where it is served with rooms.
//
// The WebSocket is at /ws, or /ws?room=ID for a page of room ID (so that a
// load balancer may send all of a room's pages to one server; such a page
// joins only that room). It speaks text frames, each at most maxMessage bytes
// (a larger one closes that connection only):
//   page -> server  "make N"      a room for N players (1..6)
//                   "join TOKEN"  take a seat, or watch, with a link's token
//                   "keys BYTES"  typed keys, as the terminal on the page sends them
//                   "ping"        answered "pong" once what came before is taken
//   server -> page  "made ID SEAT1 .. SEATN WATCHER"   the new room's tokens
//                   "seat K" / "watch"                  the token was taken
//                   "refused" / "full"                  it was not; then closed
//                   "status {JSON}"                     where the room stands: whose
//                       turn it is, the players' names, the seats with a page and
//                       the watchers' count (statusOf in room.h); sent as a page
//                       joins and whenever one of them changes
//                   binary frames                        the painter's bytes
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "rooms.h"
#include "site_files.h"

namespace trudgemere::server {

inline constexpr std::size_t maxMessage = 4096;
inline constexpr std::string_view onlineTarget = "/online.json";

struct WebSetting {
    SiteFiles site;
    std::string origin;  // the Origin a WebSocket must come from; "" for http://<Host>
    std::function<void(const std::string&)> log;
};

class WebServer {
  public:
    // Listens at once; throws boost::system::system_error when it cannot.
    WebServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& where,
              WebSetting setting, Rooms& rooms);
    unsigned short port() const;

  private:
    void accept();

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::shared_ptr<const WebSetting> setting_;
    Rooms& rooms_;
};

}  // namespace trudgemere::server
