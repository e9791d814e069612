#include "web_server.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <string_view>

#include "portable/key_decoder.h"
#include "tokens.h"

namespace trudgemere::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// A page that has more than this waiting to be sent is too slow to keep.
constexpr std::size_t mostQueued = 8u << 20;

class SocketSession : public Viewer, public std::enable_shared_from_this<SocketSession> {
  public:
    // `room`: the room named by the address (/ws?room=ID), "" for none.
    SocketSession(beast::tcp_stream stream, Rooms& rooms, std::string room)
        : socket_(std::move(stream)), rooms_(rooms), wantedRoom_(std::move(room)) {}

    void run(http::request<http::string_body> request) {
        socket_.read_message_max(maxMessage);
        socket_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (!error) self->read();
        });
    }

    // From a room's game thread or this one: queued on this one.
    void show(std::string bytes) override {
        asio::post(socket_.get_executor(),
                   [self = shared_from_this(), bytes = std::move(bytes)]() mutable {
                       self->send(std::move(bytes), false);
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
                                   // Closed, or a message too large: this page alone goes.
                                   if (self->room_) self->room_->detach(self.get());
                                   return;
                               }
                               self->take(beast::buffers_to_string(self->buffer_.data()));
                               self->buffer_.consume(self->buffer_.size());
                               if (!self->closing_) self->read();
                           });
    }

    void take(const std::string& message) {
        const std::string_view text = message;
        const auto space = text.find(' ');
        const std::string_view verb = text.substr(0, space);
        const std::string_view rest = space == text.npos ? "" : text.substr(space + 1);
        if (!socket_.got_text()) return refuse();
        if (verb == "ping" && rest.empty()) {
            // Answered once everything sent before it was taken.
            send("pong", true);
        } else if (verb == "keys" && room_) {
            decoder_.feed(rest);
            // A message holds whole keys: an Esc left waiting is a lone Esc.
            if (decoder_.waitingForMore()) decoder_.timeOut();
            while (const auto key = decoder_.nextKey()) room_->press(seat_, *key);
        } else if (verb == "join" && !room_) {
            const auto found = rooms_.find(rest);
            // A page that named its room in the address joins only that room.
            if (!found || (!wantedRoom_.empty() && found->first->keys().id != wantedRoom_))
                return refuse();
            room_ = found->first;
            seat_ = found->second;
            send(seat_ == 0 ? "watch" : "seat " + std::to_string(seat_), true);
            room_->attach(shared_from_this(), seat_);
        } else if (verb == "make" && !room_ && rest.size() == 1 && rest[0] >= '1' &&
                   rest[0] <= '6') {
            std::string why;
            const auto room = rooms_.make(rest[0] - '0', why);
            if (!room) {
                send("full", true);
                return close();
            }
            std::string made = "made " + room->keys().id;
            for (const std::string& seat : room->keys().seats) made += " " + seat;
            send(made + " " + room->keys().watcher, true);
        } else {
            refuse();
        }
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

    void send(std::string bytes, bool text) {
        if (closed_) return;
        queued_ += bytes.size();
        if (queued_ > mostQueued) {
            closed_ = true;
            beast::get_lowest_layer(socket_).close();
            return;
        }
        queue_.push_back({std::move(bytes), text});
        if (!writing_) write();
    }

    void write() {
        writing_ = true;
        socket_.text(queue_.front().text);
        socket_.async_write(asio::buffer(queue_.front().bytes),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                self->queued_ -= self->queue_.front().bytes.size();
                                self->queue_.pop_front();
                                self->writing_ = false;
                                if (error) {
                                    self->closed_ = true;
                                    return;
                                }
                                if (!self->queue_.empty())
                                    self->write();
                                else if (self->closing_)
                                    self->close();
                            });
    }

    struct Outgoing {
        std::string bytes;
        bool text;
    };
    websocket::stream<beast::tcp_stream> socket_;
    Rooms& rooms_;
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
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, std::shared_ptr<const WebSetting> setting, Rooms& rooms)
        : stream_(std::move(socket)), setting_(std::move(setting)), rooms_(rooms) {}

    void read() {
        parser_.emplace();
        parser_->header_limit(8192);
        parser_->body_limit(4096);
        stream_.expires_after(std::chrono::seconds(30));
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
            stream_.expires_never();
            std::make_shared<SocketSession>(std::move(stream_), rooms_, *room)
                ->run(std::move(request));
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            return reply(request, http::status::method_not_allowed);
        }
        if (target == onlineTarget) return replyOnline(request);
        const auto path = setting_->site.resolve(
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
        const std::string wanted = setting_->origin.empty()
                                       ? "http://" + std::string(request[http::field::host])
                                       : setting_->origin;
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
    std::shared_ptr<const WebSetting> setting_;
    Rooms& rooms_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

}  // namespace

WebServer::WebServer(asio::io_context& io, const tcp::endpoint& where, WebSetting setting,
                     Rooms& rooms)
    : io_(io),
      acceptor_(io, where),
      setting_(std::make_shared<const WebSetting>(std::move(setting))),
      rooms_(rooms) {
    accept();
}

unsigned short WebServer::port() const {
    return acceptor_.local_endpoint().port();
}

void WebServer::accept() {
    acceptor_.async_accept(io_, [this](beast::error_code error, tcp::socket socket) {
        if (!error) std::make_shared<HttpSession>(std::move(socket), setting_, rooms_)->read();
        if (acceptor_.is_open()) accept();
    });
}

}  // namespace trudgemere::server
