// Pages that do what no page should: bad frames, floods of keys, pages that
// never read, too many connections, silence. Each is closed or refused alone,
// the server's queues stay within their bound, and a room beside them plays
// its game to the same end as on a quiet server.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <optional>

#include "online_pages.h"

namespace trudgemere::server {
namespace {

using namespace online;

class Hostile : public Online {};

// The last screen of a seeded 1-player game played on `server` with the keys
// of playToTheEnd.
std::string wholeGame(Server& server) {
    Page page(server.port());
    const Made room = makeRoom(page, 1);
    join(page, room.seats[0], "seat 1");
    EXPECT_TRUE(page.waitFor(namePrompt));
    EXPECT_TRUE(playToTheEnd(server, page, room.id)) << server.log.all();
    EXPECT_TRUE(page.faults().empty());
    return page.screenText();
}

// A WebSocket frame as a client writes it (masked with a zero mask), for the
// frames no Beast client would write.
std::string clientFrame(unsigned char first, const std::string& payload) {
    std::string frame(1, static_cast<char>(first));
    frame += static_cast<char>(0x80 | payload.size());  // payloads under 126 bytes here
    frame += std::string(4, '\0');
    return frame + payload;
}

struct BadPage {
    const char* what;
    bool seated;                   // joins seat 2 first
    std::string message;           // sent as a text frame...
    bool binary = false;           // ...or a binary one
    std::string raw = {};          // or these bytes as they are, after the handshake
    const char* told = "refused";  // what the page hears before it is closed
    bool thenStop = false;         // and then its sending side is shut
};

TEST_F(Hostile, EachBadFrameClosesItsOwnConnectionAndTheRoomBesidePlaysOn) {
    const std::string quiet = [&] {
        Server server(data_ / "quiet");
        return wholeGame(server);
    }();

    Limits limits;
    limits.connectionsPerAddress = 1000;  // the bad pages' closings may lag behind them
    Server server(data_, 4, limits);
    Page host(server.port());
    const Made other = makeRoom(host, 2);
    std::string wrong = other.seats[1];
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    const BadPage cases[] = {
        {"an unknown message", false, "hello"},
        {"a binary frame", false, "ping", true},
        {"keys before a seat", false, "keys 1\r"},
        {"a wrong token", false, "join " + wrong},
        {"a token cut short", false, "join " + other.seats[1].substr(0, 47)},
        {"a join without a token", false, "join"},
        {"a second join", true, "join " + other.watcher},
        {"a room asked for once seated", true, "make 1"},
        {"empty keys", true, "keys "},
        {"keys binary", true, "keys 1", true},
        {"more keys than a message holds", true, "keys " + std::string(maxKeyBytes + 1, '1'), false,
         "", ""},
        {"a frame of 64 KB", true, std::string(64 << 10, 'k'), false, "", ""},
        {"an unmasked frame", true, "", false, "\x81\x04ping", ""},
        {"a reserved opcode", true, "", false, clientFrame(0x83, "ping"), ""},
        {"text that is not UTF-8", true, "", false, clientFrame(0x81, "keys \xff\xfe"), ""},
        {"a control frame in pieces", true, "", false, clientFrame(0x09, "x"), ""},
        {"a frame that stops short", true, "", false,
         std::string("\x81\xfe\xff\xff\0\0\0\0keys", 12), "", true},
    };
    std::atomic<bool> attacking = true;
    std::thread attacks([&] {
        // Again and again while the room beside plays its game.
        while (attacking) {
            for (const BadPage& bad : cases) {
                try {
                    Page page(server.port());
                    if (bad.seated) join(page, other.seats[1], "seat 2");
                    if (!bad.raw.empty()) {
                        asio::write(page.raw(), asio::buffer(bad.raw));
                        if (bad.thenStop) page.raw().shutdown(tcp::socket::shutdown_send);
                    } else {
                        try {
                            page.say(bad.message, bad.binary);
                        } catch (const beast::system_error&) {
                            // Closed while it was still writing: what a frame too large comes to.
                        }
                    }
                    const std::string told = page.hear();
                    EXPECT_EQ(told, bad.told) << bad.what;
                    if (!told.empty()) {
                        EXPECT_EQ(page.hear(), "") << "open after " << bad.what;
                    }
                } catch (const std::exception& failure) {
                    ADD_FAILURE() << bad.what << ": " << failure.what();
                }
            }
        }
    });
    // A page from elsewhere, or from no page at all, has no WebSocket.
    EXPECT_THROW(Page(server.port(), "http://evil.example"), beast::system_error);
    EXPECT_THROW(Page(server.port(), Dial{.withOrigin = false}), beast::system_error);

    const std::string attacked = wholeGame(server);
    attacking = false;
    attacks.join();
    EXPECT_EQ(attacked, quiet);
    EXPECT_NE(attacked.find("I hope you enjoyed it"), std::string::npos);
    // The bad pages' lines name what they did, never a token.
    EXPECT_TRUE(server.log.has("closed: a binary frame")) << server.log.all();
    const std::string log = server.log.all();
    for (const std::string& token : other.seats) EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find(wrong), std::string::npos);
}

// The flood fills the room's queue with keys out of turn; the host's keys,
// sent while the game may not yet have let them go, still come through.
TEST_F(Hostile, AFloodOfKeysClosesItsPageAlone) {
    Server server(data_);
    Page host(server.port());
    const Made room = makeRoom(host, 2);
    join(host, room.seats[0], "seat 1");
    Page flooder(server.port());
    join(flooder, room.seats[1], "seat 2");
    ASSERT_TRUE(host.waitFor(namePrompt));
    try {
        for (int i = 0; i < 1000; ++i) flooder.type(std::string(maxKeyBytes, 'x'));
    } catch (const beast::system_error&) {
        // Closed in the middle of the flood.
    }
    EXPECT_EQ(flooder.hear(), "refused");
    EXPECT_TRUE(server.log.comes("page from 127.0.0.1 closed: keys faster than allowed"));
    host.type("Ann\r");
    EXPECT_TRUE(host.waitFor("Ann"));
    EXPECT_FALSE(host.shows("xxx"));
    // A second page of that seat types at a person's pace and is let be.
    Page calm(server.port());
    join(calm, room.seats[1], "seat 2");
    for (int i = 0; i < 20; ++i) {
        calm.type("y");
        std::this_thread::sleep_for(20ms);
    }
    calm.settle();
}

TEST_F(Hostile, APageThatNeverReadsCostsNoMoreThanItsBoundAndCatchesUpWhole) {
    Limits limits;
    limits.mostQueued = 4 << 10;
    limits.sendBuffer = 4096;  // so that the queue, not the kernel, holds what it does not take
    Server server(data_, 4, limits);
    Page host(server.port());
    const Made room = makeRoom(host, 1);
    join(host, room.seats[0], "seat 1");
    Page sleeper(server.port(), Dial{.receiveBuffer = 1024});
    join(sleeper, room.watcher, "watch");
    ASSERT_TRUE(host.waitFor(namePrompt));

    // The host plays on while the sleeper takes nothing.
    host.type("Ann\rA1\rA2\rA3\rA4\rA5\r");
    ASSERT_TRUE(host.waitFor(offerPrompt));
    for (int i = 0; i < 80 && !server.log.has("game ended"); ++i) {
        host.type("0\r");
        host.settle();
    }
    ASSERT_TRUE(server.log.comes("room " + room.id + " game ended"));
    ASSERT_TRUE(host.waitFor("I hope you enjoyed it"));
    // It fell behind, and the queue kept within its bound all along.
    EXPECT_TRUE(server.log.has("page from 127.0.0.1 falls behind")) << server.log.all();
    EXPECT_LE(server.web().mostQueuedForOnePage(), limits.mostQueued);
    EXPECT_FALSE(server.log.has("took nothing")) << server.log.all();

    // Woken, it is shown the room's last screen, as a page that comes in now is.
    Page late(server.port());
    join(late, room.watcher, "watch");
    late.settle();
    EXPECT_TRUE(late.shows("I hope you enjoyed it"));
    EXPECT_TRUE(sleeper.waitUntil([&] { return sleeper.screenText() == late.screenText(); }))
        << sleeper.screenText();
    EXPECT_TRUE(sleeper.faults().empty());
}

TEST_F(Hostile, OneAddressOpensNoMoreConnectionsOrRoomsThanItMay) {
    Limits limits;
    limits.connectionsPerAddress = 4;
    limits.roomsPerAddress = 1;
    Server server(data_, 10, limits);
    std::vector<std::unique_ptr<Page>> pages;
    for (int i = 0; i < 4; ++i) pages.push_back(std::make_unique<Page>(server.port()));
    for (int i = 0; i < 3; ++i) EXPECT_THROW(Page(server.port()), beast::system_error);
    EXPECT_EQ(server.web().connections(), 4);
    // Another address comes in, and makes a room of its own.
    Page neighbour(server.port(), Dial{.from = "127.0.0.2"});
    makeRoom(neighbour, 1);
    // The address's one room, then no more.
    makeRoom(*pages[0], 1);
    pages[1]->say("make 1");
    EXPECT_EQ(pages[1]->hear(), "full");
    EXPECT_TRUE(server.log.has("page from 127.0.0.1 closed: as many rooms as one address"));
    // The refusals are one line, not one each.
    const std::string log = server.log.all();
    const std::string refused = "connections from 127.0.0.1 refused";
    EXPECT_NE(log.find(refused), log.npos) << log;
    EXPECT_EQ(log.find(refused), log.rfind(refused)) << log;
    // A page that goes makes way for another.
    pages.clear();
    for (int i = 0; i < 200 && server.web().connections() > 1; ++i)
        std::this_thread::sleep_for(10ms);
    Page again(server.port());
    again.settle();
}

TEST_F(Hostile, ASilentPageAndAHalfRequestTimeOutAndAPageThatAnswersPingsStays) {
    Limits limits;
    limits.idleTimeout = 400ms;
    limits.requestTimeout = 300ms;
    Server server(data_, 4, limits);
    Page host(server.port());
    const Made room = makeRoom(host, 1);
    join(host, room.seats[0], "seat 1");
    Page silent(server.port());
    join(silent, room.watcher, "watch");
    Page listening(server.port());
    join(listening, room.watcher, "watch");
    // The listening page reads all along (and so answers the server's
    // pings), the host sends but reads nothing, and the silent page neither
    // reads nor sends.
    std::optional<bool> heard;
    std::thread reading([&] { heard = listening.waitFor("Ann"); });
    for (int i = 0; i < 15; ++i) {
        host.say("ping");
        std::this_thread::sleep_for(100ms);
    }
    host.type("Ann\r");
    reading.join();
    EXPECT_TRUE(heard && *heard);
    listening.settle();
    // Closed long since: what it had been sent, then the end.
    const auto woke = std::chrono::steady_clock::now();
    EXPECT_FALSE(silent.waitUntil([] { return false; }));
    EXPECT_LT(std::chrono::steady_clock::now() - woke, 2s);

    // Half a request, then nothing: closed within its time.
    asio::io_context io;
    tcp::socket half(io);
    half.connect({asio::ip::make_address("127.0.0.1"), server.port()});
    asio::write(half, asio::buffer(std::string("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n")));
    const auto began = std::chrono::steady_clock::now();
    char byte;
    beast::error_code error;
    half.read_some(asio::buffer(&byte, 1), error);
    EXPECT_EQ(error, asio::error::eof);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 3s);
}

}  // namespace
}  // namespace trudgemere::server
