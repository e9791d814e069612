#include "web_server.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "portable/key_decoder.h"
#include "token_bucket.h"
#include "tokens.h"

namespace trudgemere::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// What every connection shares: the setting, the rooms, the count of
// connections open from each remote address, and the most bytes one page has
// had waiting to be sent.
// A connection's last reference may go on a room's thread, so the counts are
// kept under a lock or atomic.
struct ServedState {
    ServedState(WebSetting setting, Rooms& rooms) : setting(std::move(setting)), rooms(rooms) {}

    void log(const std::string& line) const {
        if (setting.log) setting.log(line);
    }
    // Counts a connection from `address` in, or says false when it has as
    // many open as it may (logged once a spell, not each connection of it).
    bool enter(const asio::ip::address& address) {
        const std::lock_guard lock(mutex);
        From& from = addresses[address];
        if (from.open >= setting.limits.connectionsPerAddress) {
            if (!from.told) {
                log("connections from " + address.to_string() +
                    " refused: as many as one address may open are open");
            }
            from.told = true;
            return false;
        }
        from.told = false;
        ++from.open;
        ++open;
        return true;
    }
    void leave(const asio::ip::address& address) {
        const std::lock_guard lock(mutex);
        --open;
        const auto found = addresses.find(address);
        if (--found->second.open == 0) addresses.erase(found);
    }

    const WebSetting setting;
    Rooms& rooms;
    std::atomic<std::size_t> mostQueuedForOnePage{0};  // the most one page ever had waiting
    std::atomic<int> open{0};

  private:
    struct From {
        int open = 0;
        bool told = false;  // a refusal was logged since it was last under its cap
    };
    std::mutex mutex;
    std::map<asio::ip::address, From> addresses;
};

namespace {

// One connection counted against its remote address (ServedState::enter),
// while it lives.
class Admission {
  public:
    Admission(std::shared_ptr<ServedState> state, asio::ip::address address)
        : state_(std::move(state)), address_(std::move(address)) {}
    ~Admission() { state_->leave(address_); }
    Admission(const Admission&) = delete;
    Admission& operator=(const Admission&) = delete;
    const std::shared_ptr<ServedState>& state() const { return state_; }
    std::string address() const { return address_.to_string(); }

  private:
    std::shared_ptr<ServedState> state_;
    asio::ip::address address_;
};

class SocketSession : public Viewer, public std::enable_shared_from_this<SocketSession> {
  public:
    // `room`: the room named by the address (/ws?room=ID), "" for none.
    SocketSession(beast::tcp_stream stream, std::unique_ptr<Admission> admission, std::string room)
        : socket_(std::move(stream)),
          admission_(std::move(admission)),
          state_(*admission_->state()),
          keys_(state_.setting.limits.keysPerSecond, state_.setting.limits.keyBurst,
                std::chrono::steady_clock::now()),
          wantedRoom_(std::move(room)) {}

    void run(http::request<http::string_body> request) {
        const Limits& limits = state_.setting.limits;
        socket_.read_message_max(maxMessage);
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = limits.requestTimeout;
        // Beast pings a page it has heard nothing from for half the idle
        // time, and closes it when nothing, not even the pong, has come by then.
        timeout.idle_timeout = limits.idleTimeout;
        timeout.keep_alive_pings = true;
        socket_.set_option(timeout);
        socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (!error) self->read();
        });
    }

    // From a room's game thread or this one, under the room's lock: queued
    // on this one in the order shown.
    void show(std::string bytes, bool whole) override {
        asio::post(socket_.get_executor(),
                   [self = shared_from_this(), bytes = std::move(bytes), whole]() mutable {
                       self->paint(std::move(bytes), whole);
                   });
    }
    void tell(std::string text) override {
        asio::post(socket_.get_executor(),
                   [self = shared_from_this(), text = std::move(text)]() mutable {
                       self->send(std::move(text), true);
                   });
    }

  private:
    void read() {
        socket_.async_read(buffer_,
                           [self = shared_from_this()](beast::error_code error, std::size_t) {
                               if (error) {
                                   // Closed, timed out, or a frame too large or not WebSocket:
                                   // this page alone goes.
                                   if (error == websocket::error::message_too_big) {
                                       self->log("a message over the size allowed");
                                   }
                                   if (self->room_) self->room_->detach(self.get());
                                   return;
                               }
                               self->take(beast::buffers_to_string(self->buffer_.data()));
                               self->buffer_.consume(self->buffer_.size());
                               if (!self->closing_) self->read();
                           });
    }

    void take(const std::string& frame) {
        const PageMessage message = parsePageMessage(socket_.got_text(), frame);
        if (const auto* refused = std::get_if<Refused>(&message)) {
            log(refused->reason);
            return refuse();
        }
        if (std::holds_alternative<Ping>(message)) {
            // Answered once everything sent before it was taken.
            return send("pong", true);
        }
        if (const auto* keys = std::get_if<TypedKeys>(&message)) {
            if (!room_) return refuse();
            if (!keys_.take(static_cast<double>(keys->bytes.size()),
                            std::chrono::steady_clock::now())) {
                log("keys faster than allowed");
                return refuse();
            }
            decoder_.feed(keys->bytes);
            // A message holds whole keys: an Esc left waiting is a lone Esc.
            if (decoder_.waitingForMore()) decoder_.timeOut();
            while (const auto key = decoder_.nextKey()) room_->press(seat_, *key);
            return;
        }
        if (room_) return refuse();  // one join a connection, and no room made after it
        if (const auto* join = std::get_if<JoinRoom>(&message)) {
            const auto found = state_.rooms.find(join->token);
            // A page that named its room in the address joins only that room.
            if (!found || (!wantedRoom_.empty() && found->first->keys().id != wantedRoom_))
                return refuse();
            room_ = found->first;
            seat_ = found->second;
            send(seat_ == 0 ? "watch" : "seat " + std::to_string(seat_), true);
            room_->attach(shared_from_this(), seat_);
            return;
        }
        const int players = std::get<MakeRoom>(message).players;
        // A page at /ws?room=ID names the room it makes, so that a load
        // balancer routing by room sends it where the room's pages will go.
        if (!wantedRoom_.empty() && state_.rooms.taken(wantedRoom_)) {
            log("the name of a room that is there already");
            return refuse();
        }
        std::string why;
        // The caps (rooms in all, rooms of this address) are looked at as
        // the room is made, under the rooms' lock, since pages of one
        // address may make rooms at once on different threads.
        const auto room = state_.rooms.make(players, why, admission_->address(), wantedRoom_,
                                            state_.setting.limits.roomsPerAddress);
        if (!room) {
            log(why);
            send("full", true);
            return close();
        }
        std::string made = "made " + room->keys().id;
        for (const std::string& seat : room->keys().seats) made += " " + seat;
        send(made + " " + room->keys().watcher, true);
    }

    // A line about this page: its address and what it did, never what it sent.
    void log(std::string_view what) const {
        state_.log("page from " + admission_->address() + " closed: " + std::string(what));
    }

    void refuse() {
        send("refused", true);
        close();
    }

    void close() {
        closing_ = true;
        if (writing_) return;  // closed once the queue is sent
        socket_.async_close(websocket::close_code::policy_error,
                            [self = shared_from_this()](beast::error_code) {});
    }

    // A paint of the room. A page behind lets every paint go until the whole
    // screen it asked for comes; what follows that builds on it.
    void paint(std::string bytes, bool whole) {
        if (behind_ && !whole) return;
        behind_ = false;
        askedWhole_ = false;
        send(std::move(bytes), false);
    }

    void send(std::string bytes, bool text) {
        // A page being closed is sent nothing more, so that a room painting
        // on cannot keep its queue from emptying and the close from coming.
        if (closed_ || closing_) return;
        const std::size_t most = state_.setting.limits.mostQueued;
        if (queued_ + bytes.size() > most && !text && !queue_.empty()) {
            // Too slow for the room: the paints waiting are let go, and the
            // whole screen is asked for once what is on its way has gone.
            letPaintsGo();
            behind_ = true;
            if (!toldBehind_)
                state_.log("page from " + admission_->address() +
                           " falls behind: paints let go for a whole screen");
            toldBehind_ = true;  // once a connection: a slow page may fall behind often
            return;
        }
        if (queued_ + bytes.size() > most && !queue_.empty()) {
            log("it took nothing that was sent to it");
            closed_ = true;
            beast::get_lowest_layer(socket_).close();
            return;
        }
        queued_ += bytes.size();
        for (std::size_t most = state_.mostQueuedForOnePage;
             queued_ > most && !state_.mostQueuedForOnePage.compare_exchange_weak(most, queued_);) {
        }
        queue_.push_back({std::move(bytes), text});
        if (!writing_) write();
    }

    // Every paint waiting but the one being written.
    void letPaintsGo() {
        auto waiting = queue_.begin() + (writing_ ? 1 : 0);
        while (waiting != queue_.end()) {
            if (waiting->text) {
                ++waiting;
                continue;
            }
            queued_ -= waiting->bytes.size();
            waiting = queue_.erase(waiting);
        }
    }

    void write() {
        writing_ = true;
        socket_.text(queue_.front().text);
        socket_.async_write(asio::buffer(queue_.front().bytes),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                self->written(error);
                            });
    }

    void written(beast::error_code error) {
        queued_ -= queue_.front().bytes.size();
        queue_.pop_front();
        writing_ = false;
        if (error) {
            closed_ = true;
            return;
        }
        if (!queue_.empty()) return write();
        if (closing_) return close();
        if (behind_ && !askedWhole_ && room_) {
            askedWhole_ = true;
            room_->repaint(this);
        }
    }

    struct Outgoing {
        std::string bytes;
        bool text;
    };
    websocket::stream<beast::tcp_stream> socket_;
    std::unique_ptr<Admission> admission_;
    ServedState& state_;
    TokenBucket keys_;
    std::string wantedRoom_;
    beast::flat_buffer buffer_;
    std::shared_ptr<Room> room_;
    int seat_ = 0;
    KeyDecoder decoder_;
    std::deque<Outgoing> queue_;
    std::size_t queued_ = 0;
    bool writing_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool behind_ = false;      // paints were let go: the next whole screen is awaited
    bool askedWhole_ = false;  // and was asked for
    bool toldBehind_ = false;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, std::unique_ptr<Admission> admission)
        : stream_(std::move(socket)),
          admission_(std::move(admission)),
          state_(*admission_->state()) {}

    void read() {
        parser_.emplace();
        parser_->header_limit(8192);
        parser_->body_limit(4096);
        // The whole request by then, and the next one on a connection kept alive.
        stream_.expires_after(state_.setting.limits.requestTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             if (!error) self->answer(self->parser_->release());
                         });
    }

  private:
    void answer(http::request<http::string_body> request) {
        const std::string_view target(request.target().data(), request.target().size());
        if (websocket::is_upgrade(request)) {
            const auto room = socketRoom(target);
            if (!room) return reply(request, http::status::not_found);
            if (!originAllowed(request)) return reply(request, http::status::forbidden);
            // The WebSocket keeps its own times from here.
            stream_.expires_never();
            std::make_shared<SocketSession>(std::move(stream_), std::move(admission_), *room)
                ->run(std::move(request));
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            return reply(request, http::status::method_not_allowed);
        }
        if (target == onlineTarget) return replyOnline(request);
        const auto path = state_.setting.site.resolve(
            std::string_view(request.target().data(), request.target().size()));
        if (!path) return reply(request, http::status::not_found);
        http::file_body::value_type file;
        beast::error_code error;
        file.open(path->c_str(), beast::file_mode::scan, error);
        if (error) return reply(request, http::status::not_found);
        auto response = std::make_shared<http::response<http::file_body>>(
            std::piecewise_construct, std::make_tuple(std::move(file)),
            std::make_tuple(http::status::ok, request.version()));
        response->set(http::field::content_type, std::string(contentTypeOf(*path)));
        response->set(http::field::cache_control, "no-cache");
        response->set("X-Content-Type-Options", "nosniff");
        response->keep_alive(request.keep_alive());
        response->prepare_payload();
        sendResponse(response, request.method() == http::verb::head);
    }

    // The room a WebSocket's address names: "" for /ws, the id for
    // /ws?room=ID; nothing for any other address.
    static std::optional<std::string> socketRoom(std::string_view target) {
        if (target == "/ws") return std::string();
        constexpr std::string_view named = "/ws?room=";
        if (target.substr(0, named.size()) != named) return std::nullopt;
        const std::string_view id = target.substr(named.size());
        if (!isRoomId(id)) return std::nullopt;
        return std::string(id);
    }

    // What tells the page that it is served with rooms, so it offers to play online.
    void replyOnline(const http::request<http::string_body>& request) {
        auto response = std::make_shared<http::response<http::string_body>>(http::status::ok,
                                                                            request.version());
        response->set(http::field::content_type, "application/json");
        response->set(http::field::cache_control, "no-store");
        response->body() = "{\"rooms\":true,\"players\":[1,6]}\n";
        response->keep_alive(request.keep_alive());
        response->prepare_payload();
        sendResponse(response, request.method() == http::verb::head);
    }

    bool originAllowed(const http::request<http::string_body>& request) const {
        const auto origin = request.find(http::field::origin);
        if (origin == request.end()) return false;
        const std::string wanted = state_.setting.origin.empty()
                                       ? "http://" + std::string(request[http::field::host])
                                       : state_.setting.origin;
        return origin->value() == wanted;
    }

    void reply(const http::request<http::string_body>& request, http::status status) {
        auto response =
            std::make_shared<http::response<http::string_body>>(status, request.version());
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->body() = std::string(http::obsolete_reason(status)) + "\n";
        response->keep_alive(false);
        response->prepare_payload();
        sendResponse(response, false);
    }

    template <typename Response>
    void sendResponse(const std::shared_ptr<Response>& response, bool headOnly) {
        const auto done = [self = shared_from_this(), response](beast::error_code error,
                                                                std::size_t) {
            if (error || !response->keep_alive()) {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            self->read();
        };
        stream_.expires_after(state_.setting.limits.responseTimeout);
        if (headOnly) {
            auto serializer =
                std::make_shared<http::response_serializer<typename Response::body_type>>(
                    *response);
            http::async_write_header(
                stream_, *serializer,
                [done, serializer](beast::error_code error, std::size_t n) { done(error, n); });
        } else {
            http::async_write(stream_, *response, done);
        }
    }

    beast::tcp_stream stream_;
    std::unique_ptr<Admission> admission_;
    ServedState& state_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

}  // namespace

WebServer::WebServer(asio::io_context& io, const tcp::endpoint& where, WebSetting setting,
                     Rooms& rooms)
    : io_(io),
      acceptor_(io, where),
      served_(std::make_shared<ServedState>(std::move(setting), rooms)) {
    accept();
}

WebServer::~WebServer() = default;

unsigned short WebServer::port() const {
    return acceptor_.local_endpoint().port();
}

std::size_t WebServer::mostQueuedForOnePage() const {
    return served_->mostQueuedForOnePage;
}

int WebServer::connections() const {
    return served_->open;
}

void WebServer::accept() {
    // Each connection on a strand of its own: its handlers never run at
    // once, while different connections run on any of the network's threads.
    acceptor_.async_accept(asio::make_strand(io_),
                           [this](beast::error_code error, tcp::socket socket) {
                               if (!error) admit(std::move(socket));
                               if (acceptor_.is_open()) accept();
                           });
}

void WebServer::admit(tcp::socket socket) {
    beast::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    if (error) return;  // gone already
    // A paint goes out as it is made: without this a paint that follows
    // one not yet acknowledged waits for the page's delayed acknowledgement.
    socket.set_option(tcp::no_delay(true), error);
    if (const int bytes = served_->setting.limits.sendBuffer; bytes > 0) {
        socket.set_option(asio::socket_base::send_buffer_size(bytes), error);
    }
    if (!served_->enter(remote.address())) {
        socket.close(error);
        return;
    }
    std::make_shared<HttpSession>(std::move(socket),
                                  std::make_unique<Admission>(served_, remote.address()))
        ->read();
}

}  // namespace trudgemere::server

namespace trudgemere::server {

int defaultNetworkThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores / 4, 1U, 4U));
}

void runNetwork(asio::io_context& io, int threads) {
    // A handler that throws stops every thread, and the first exception is
    // thrown again here, as io.run() on one thread would throw it.
    std::mutex mutex;
    std::exception_ptr failed;
    const auto run = [&] {
        try {
            io.run();
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failed) failed = std::current_exception();
            io.stop();
        }
    };
    {
        std::vector<std::jthread> others;
        for (int t = 1; t < threads; ++t) others.emplace_back(run);
        run();
    }
    if (failed) std::rethrow_exception(failed);
}

}  // namespace trudgemere::server
