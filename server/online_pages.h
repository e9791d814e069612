// Rooms played over the WebSocket as pages play them, for the server's tests:
// a server in this process on a free port (its games on a clock that skips
// their waits), and pages that are Beast clients with a virtual terminal that
// shows what the painter sends them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rooms.h"
#include "testing/test_platform.h"
#include "testing/virtual_terminal.h"
#include "web_server.h"

namespace trudgemere::server::online {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

inline const char* const namePrompt = "Human Player's Name";
inline const char* const offerPrompt = "Which person (1 to 5) should take this job (0 for no-one)?";

// The server's log lines, kept.
struct Log {
    std::mutex mutex;
    std::vector<std::string> lines;
    void operator()(const std::string& line) {
        const std::lock_guard lock(mutex);
        lines.push_back(line);
    }
    // Waits a few seconds at most for a line with `text`.
    bool comes(const std::string& text) {
        for (int i = 0; i < 500 && !has(text); ++i) std::this_thread::sleep_for(10ms);
        return has(text);
    }
    bool has(const std::string& text) {
        const std::lock_guard lock(mutex);
        for (const auto& line : lines)
            if (line.find(text) != line.npos) return true;
        return false;
    }
    std::string all() {
        const std::lock_guard lock(mutex);
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        return text;
    }
};

// A server of the site in `top`/site with its rooms in `top`/data, running
// until it goes out of scope.
class Server {
  public:
    explicit Server(const fs::path& top, int maxRooms = 4, Limits limits = {})
        : rooms_((top / "data").string(), maxRooms, [this](const std::string& line) { log(line); },
                 [] { return std::make_unique<testing::SkippingClock>(); }),
          web_(io_, {asio::ip::make_address("127.0.0.1"), 0},
               WebSetting{SiteFiles((top / "site").string()), "",
                          [this](const std::string& line) { log(line); }, limits},
               rooms_) {
        std::string why;
        EXPECT_TRUE(rooms_.holdFolder(why)) << why;
        rooms_.resumeAll();
        // On several threads, as the server runs it.
        thread_ = std::thread([this] { runNetwork(io_, 3); });
    }
    ~Server() {
        io_.stop();
        thread_.join();
        rooms_.stopAll();
    }
    unsigned short port() const { return web_.port(); }
    const WebServer& web() const { return web_; }
    Log log;

  private:
    Rooms rooms_;
    asio::io_context io_;
    WebServer web_;
    std::thread thread_;
};

// How a page comes to the server: from which loopback address, with which
// Origin (none at all when `withOrigin` is false), with how small a receive
// buffer (0: the system's).
struct Dial {
    std::string origin = {};  // "" for the server's own
    bool withOrigin = true;
    std::string from = "127.0.0.1";
    int receiveBuffer = 0;
    int waitSeconds =
        5;  // a page that hears nothing for this long fails its test rather than hang it
    std::string target = "/ws";  // or /ws?room=ID
};

// A page of the room: what it is told, and its terminal.
class Page {
  public:
    explicit Page(unsigned short port, std::string origin = "", const std::string& target = "/ws")
        : Page(port, Dial{.origin = std::move(origin), .target = target}) {}
    Page(unsigned short port, const Dial& dial) : socket_(io_) {
        auto& lowest = socket_.next_layer();
        lowest.open(tcp::v4());
        lowest.bind({asio::ip::make_address(dial.from), 0});
        if (dial.receiveBuffer > 0) {
            lowest.set_option(asio::socket_base::receive_buffer_size(dial.receiveBuffer));
        }
        lowest.connect({asio::ip::make_address("127.0.0.1"), port});
        // A read waits as long as it takes (Asio waits again on a socket's
        // own timeout): a test that hangs is stopped by ctest's time limit.
        const std::string host = "127.0.0.1:" + std::to_string(port);
        const std::string origin = dial.origin.empty() ? "http://" + host : dial.origin;
        const bool withOrigin = dial.withOrigin;
        socket_.set_option(websocket::stream_base::decorator(
            [origin, withOrigin](websocket::request_type& request) {
                if (withOrigin) request.set("Origin", origin);
            }));
        socket_.handshake(host, dial.target);
    }

    void say(const std::string& message, bool binary = false) {
        socket_.text(!binary);
        socket_.write(asio::buffer(message));
    }
    void type(const std::string& keys) { say("keys " + keys); }
    // The next text message but the room's status, which is kept; the
    // painter's bytes before it go to the terminal. "" when the connection
    // is closed.
    std::string hear() {
        for (;;) {
            beast::flat_buffer buffer;
            beast::error_code error;
            socket_.read(buffer, error);
            if (error) return "";
            const std::string message = beast::buffers_to_string(buffer.data());
            if (!socket_.got_text())
                screen_.feed(message);
            else if (!keptStatus(message))
                return message;
        }
    }
    // The last status the room told, without "status ".
    const std::string& status() const { return status_; }
    // Reads until the room tells a status that holds `text`.
    bool waitForStatus(const std::string& text) {
        return waitUntil([&] { return status_.find(text) != std::string::npos; });
    }
    // Waits until everything typed before has reached the room's queue.
    void settle() {
        say("ping");
        EXPECT_EQ(hear(), "pong");
    }
    // Reads paints until a row of the terminal shows `text`; false when the
    // room stops painting first.
    bool waitFor(const std::string& text) {
        return waitUntil([&] { return shows(text); });
    }
    template <typename Shown>
    bool waitUntil(Shown shown) {
        while (!shown()) {
            beast::flat_buffer buffer;
            beast::error_code error;
            socket_.read(buffer, error);
            if (error) return false;
            const std::string message = beast::buffers_to_string(buffer.data());
            if (!socket_.got_text())
                screen_.feed(message);
            else
                keptStatus(message);
        }
        return true;
    }
    bool shows(const std::string& text) const {
        return screenText().find(text) != std::string::npos;
    }
    std::string screenText() const {
        std::string text;
        for (int row = 1; row <= screen_.rows(); ++row) {
            for (int column = 1; column <= screen_.columns(); ++column) {
                const char32_t glyph = screen_.cell(row, column).glyph;
                text += glyph < 128 ? static_cast<char>(glyph) : '~';
            }
            text += '\n';
        }
        return text;
    }
    const std::vector<std::string>& faults() const { return screen_.faults(); }
    // The connection under the WebSocket, for what no page would send.
    tcp::socket& raw() { return socket_.next_layer(); }

  private:
    bool keptStatus(const std::string& message) {
        if (message.rfind("status ", 0) != 0) return false;
        status_ = message.substr(7);
        return true;
    }

    asio::io_context io_;
    websocket::stream<tcp::socket> socket_;
    testing::VirtualTerminal screen_;
    std::string status_;
};

struct Made {
    std::string id;
    std::vector<std::string> seats;
    std::string watcher;
};

inline Made makeRoom(Page& host, int players) {
    host.say("make " + std::to_string(players));
    std::istringstream words(host.hear());
    std::string verb;
    Made made;
    words >> verb >> made.id;
    EXPECT_EQ(verb, "made");
    for (std::string token; words >> token;) made.seats.push_back(token);
    made.watcher = made.seats.back();
    made.seats.pop_back();
    EXPECT_EQ(made.seats.size(), static_cast<std::size_t>(players));
    return made;
}

inline Page& join(Page& page, const std::string& token, const std::string& told) {
    page.say("join " + token);
    EXPECT_EQ(page.hear(), told);
    return page;
}

// Plays a 1-player room's whole game from its name prompt on: every offer
// turned down and every Press RETURN answered, a few keys at a time. True
// when the game ended and its last screen came.
inline bool playToTheEnd(Server& server, Page& page, const std::string& room) {
    page.type("Ann\rA1\rA2\rA3\rA4\rA5\r");
    if (!page.waitFor(offerPrompt)) return false;
    for (int i = 0; i < 80 && !server.log.has("room " + room + " game ended"); ++i) {
        page.type("0\r");
        page.settle();
        std::this_thread::sleep_for(10ms);
    }
    return server.log.comes("room " + room + " game ended") &&
           page.waitFor("I hope you enjoyed it") && page.waitForStatus(R"("over":true})");
}

class Online : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = fs::temp_directory_path() /
                ("online-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        fs::create_directories(data_ / "site");
        std::ofstream(data_ / "site" / "index.html") << "<p>the page</p>";
    }
    void TearDown() override { fs::remove_all(data_); }
    fs::path data_;
};

}  // namespace trudgemere::server::online
