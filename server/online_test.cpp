// Rooms played over the WebSocket as pages play them (online_pages.h): a
// game, its seats and watchers, the site, and a server started again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/beast/http.hpp>
#include <csignal>
#include <cstdio>
#include <optional>

#include "online_pages.h"

namespace trudgemere::server {
namespace {

using namespace online;
// Plays one room from its making to its last screen, then looks at what the game left behind in
// the log and on disk.
TEST_F(Online, APlayerPlaysAWholeGameByKeysAndTheRoomLogsNoToken) {
    Server server(data_);
    Page page(server.port());
    const Made room = makeRoom(page, 1);
    join(page, room.seats[0], "seat 1");
    ASSERT_TRUE(page.waitFor(namePrompt));
    EXPECT_TRUE(playToTheEnd(server, page, room.id)) << server.log.all();
    EXPECT_TRUE(page.faults().empty()) << page.faults().front();
    EXPECT_TRUE(server.log.has("room " + room.id + " made, 1 seats"));
    EXPECT_TRUE(server.log.has("room " + room.id + " seat 1 joined"));
    // Copied once the game has ended, so the search for tokens covers the making, the joining and
    // the play.
    const std::string log = server.log.all();
    for (const std::string& token : {room.seats[0], room.watcher})
        EXPECT_EQ(log.find(token), std::string::npos);
    // An ended room is not opened again.
    EXPECT_FALSE(fs::exists(data_ / "data" / "rooms" / room.id / "room.txt"));
    EXPECT_FALSE(fs::exists(data_ / "data" / "rooms" / room.id / "TRJOURNAL.TXT"));
}

// Pages are separate connections, so nothing orders the keys of one against those of another. The
// test therefore calls settle after keys that should be let go, before another page types;
// otherwise they could arrive in a later turn and be judged by the wrong prompt.
TEST_F(Online, EachPlayerAnswersOnlyTheirOwnPromptsAndWatchersNone) {
    Server server(data_);
    Page host(server.port());
    const Made room = makeRoom(host, 2);
    join(host, room.seats[0], "seat 1");
    Page second(server.port());
    join(second, room.seats[1], "seat 2");
    Page watcher(server.port());
    join(watcher, room.watcher, "watch");
    ASSERT_TRUE(host.waitFor(namePrompt));

    // Player 1's name is asked: seat 2 and the watcher type into it in vain.
    second.type("Mallory\r");
    second.settle();
    watcher.type("Eve\r");
    watcher.settle();
    host.type("Ann\rA1\rA2\rA3\rA4\rA5\r");
    ASSERT_TRUE(second.waitFor("A5"));
    // Player 2's turn now: the host's keys are let go.
    host.type("Intruder\r");
    host.settle();
    second.type("Bob\rB1\rB2\rB3\rB4\rB5\r");
    ASSERT_TRUE(watcher.waitFor(offerPrompt));
    // Each page first reads on until it shows the offer, because a page's terminal changes only
    // while the page reads. The names typed out of turn are looked for after that.
    for (Page* page : {&host, &second, &watcher}) {
        ASSERT_TRUE(page->waitFor(offerPrompt));
        EXPECT_TRUE(page->shows("Ann"));
        EXPECT_FALSE(page->shows("Mallory"));
        EXPECT_FALSE(page->shows("Eve"));
        EXPECT_FALSE(page->shows("Intruder"));
    }
    // The first offer is player 1's: player 2's answer is let go, the host's taken.
    second.type("1\r");
    second.settle();
    // The two answers differ on purpose: 2 gives the job to A2, while the 1 typed from seat 2
    // would have given it to A1. The checks below can then tell whose answer was taken.
    host.type("2\r");
    // Player 2's block comes once player 1's offer is answered.
    ASSERT_TRUE(host.waitFor("B5"));
    EXPECT_TRUE(host.shows("A2 has become a "));
    EXPECT_FALSE(host.shows("A1 has become a "));
    // A page that comes in late is shown the whole screen at once.
    Page late(server.port());
    join(late, room.watcher, "watch");
    // No text is waited for here: hear feeds the terminal with the paints that come before the
    // pong, so the whole screen must already have been sent by then.
    late.settle();
    EXPECT_TRUE(late.shows("B5"));
    // The watcher may still have paints to read, so it reads on until its screen equals that of
    // the late page.
    EXPECT_TRUE(watcher.waitUntil([&] { return watcher.screenText() == late.screenText(); }))
        << late.screenText() << watcher.screenText();
    EXPECT_TRUE(late.faults().empty());
}

// Follows the status line through joins, a finished block of names and a page leaving. Statuses
// are matched by a piece of their JSON, and the comma after a count keeps "watchers":1 from also
// matching 10.
TEST_F(Online, PagesAreToldWhoseTurnItIsWhoIsNamedAndWhoIsHere) {
    Server server(data_);
    Page maker(server.port());
    const Made room = makeRoom(maker, 2);
    const std::string address = "/ws?room=" + room.id;
    Page host(server.port(), "", address);
    join(host, room.seats[0], "seat 1");
    ASSERT_TRUE(host.waitForStatus(R"("turn":1,"names":["",""],"seats":[1],"watchers":0,)"))
        << host.status();
    // Held in an optional so that the connection can be dropped halfway through the test by reset.
    std::optional<Page> watcher(std::in_place, server.port(), "", address);
    join(*watcher, room.watcher, "watch");
    ASSERT_TRUE(host.waitForStatus(R"("watchers":1,)")) << host.status();
    host.type("Ann\rA1\rA2\rA3\rA4\rA5\r");
    ASSERT_TRUE(watcher->waitForStatus(R"("turn":2,"names":["Ann",""],)")) << watcher->status();
    Page second(server.port(), "", address);
    join(second, room.seats[1], "seat 2");
    // The pong comes after the statuses sent before it, and hear keeps the last of these, so the
    // whole line can be compared at once.
    second.settle();
    EXPECT_EQ(
        second.status(),
        R"({"players":2,"turn":2,"names":["Ann",""],"seats":[1,2],"watchers":1,"over":false})");
    // Destroying the page closes its socket without a word to the server, which must still count
    // the watcher out.
    watcher.reset();
    EXPECT_TRUE(host.waitForStatus(R"("seats":[1,2],"watchers":0,)")) << host.status();

    // A page of another room's address is refused this room's token.
    Page other(server.port());
    const Made elsewhere = makeRoom(other, 1);
    Page astray(server.port(), "", "/ws?room=" + elsewhere.id);
    // The token is a good one for seat 2 of the first room; it is refused because this connection
    // was opened at the address of another.
    astray.say("join " + room.seats[1]);
    EXPECT_EQ(astray.hear(), "refused");
    // These targets fail in the handshake, before any message, so the constructor of Page throws.
    for (const char* target : {"/ws?room=", "/ws?room=../../x", "/wsx", "/ws?seat=1"})
        EXPECT_THROW(Page(server.port(), "", target), beast::system_error) << target;
}

TEST(RoomStatus, IsJsonWithEveryNameEscaped) {
    EXPECT_EQ(statusOf(3, 0, {"A\"b\\", "\x01\xc2\xa3", ""}, {1, 3}, 2, true),
              R"(status {"players":3,"turn":0,"names":["A\"b\\","\u0001£",""],"seats":[1,3],)"
              R"("watchers":2,"over":true})");
}

TEST_F(Online, APageAtARoomsAddressMakesTheRoomOfThatNameOnce) {
    Server server(data_);
    const std::string id = "0123456789abcdef";
    Page host(server.port(), "", "/ws?room=" + id);
    const Made room = makeRoom(host, 2);
    EXPECT_EQ(room.id, id);
    Page second(server.port(), "", "/ws?room=" + id);
    join(second, room.seats[1], "seat 2");
    // The name again, whether the room is open or only kept on disk, is refused.
    Page again(server.port(), "", "/ws?room=" + id);
    again.say("make 1");
    EXPECT_EQ(again.hear(), "refused");
    // A bare folder with no files in it is enough to keep the name taken.
    fs::create_directories(data_ / "data" / "rooms" / "fedcba9876543210");
    Page kept(server.port(), "", "/ws?room=fedcba9876543210");
    kept.say("make 1");
    EXPECT_EQ(kept.hear(), "refused");
}

TEST_F(Online, AWrongTokenOrAForeignPageIsRefused) {
    Server server(data_);
    Page host(server.port());
    const Made room = makeRoom(host, 2);
    std::string wrong = room.seats[1];
    // Changes the last digit to another hex digit, so the token is still well formed and gets past
    // the parser. It has to be refused for matching no seat, unlike the others in the list, which
    // have the wrong length.
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    for (const std::string& token :
         {wrong, room.seats[1].substr(0, 47), std::string("x"), room.id}) {
        Page stranger(server.port());
        stranger.say("join " + token);
        EXPECT_EQ(stranger.hear(), "refused") << token;
        // An empty string from hear means that the connection was closed after the refusal, so a
        // page gets one try per connection.
        EXPECT_EQ(stranger.hear(), "") << "still open after " << token;
    }
    Page rude(server.port());
    rude.type("1\r");  // keys before any seat
    EXPECT_EQ(rude.hear(), "refused");
    EXPECT_THROW(Page(server.port(), "http://evil.example"), beast::system_error);
    EXPECT_FALSE(server.log.has("seat 2 joined"));
}

TEST_F(Online, AnOversizedMessageClosesOnlyItsOwnConnection) {
    Server server(data_);
    Page host(server.port());
    const Made room = makeRoom(host, 2);
    join(host, room.seats[0], "seat 1");
    Page flooder(server.port());
    join(flooder, room.seats[1], "seat 2");
    // With "keys " in front this is 138 bytes against the 133 of maxMessage, so the connection
    // closes and no "refused" is heard.
    flooder.type(std::string(maxMessage, 'x'));
    EXPECT_EQ(flooder.hear(), "");
    // The host's pong and then its typed name show that the room and the other seat's connection
    // go on.
    host.settle();
    host.type("Ann\r");
    EXPECT_TRUE(host.waitFor("Ann"));
    EXPECT_FALSE(host.shows("xxx"));
}

// The server allows one room. The second page asks for a proper room and hears "full"; the third
// asks for seven players and hears "refused", though there is no space for its room either.
TEST_F(Online, NoMoreRoomsThanAllowedAndNoRoomOfSevenPlayers) {
    Server server(data_, 1);
    Page host(server.port());
    makeRoom(host, 1);
    Page second(server.port());
    second.say("make 1");
    EXPECT_EQ(second.hear(), "full");
    Page third(server.port());
    third.say("make 7");
    EXPECT_EQ(third.hear(), "refused");
}

TEST_F(Online, AServerStartedAgainCarriesEveryUnfinishedRoomOn) {
    // Kept outside the block below, since the tokens must outlive the first server to be used with
    // the second.
    Made room;
    {
        Server server(data_);
        Page host(server.port());
        room = makeRoom(host, 2);
        join(host, room.seats[0], "seat 1");
        ASSERT_TRUE(host.waitFor(namePrompt));
        host.type("Ann\rA1\rA2\r");
        ASSERT_TRUE(host.waitFor("A2"));
    }
    // The block's end has destroyed the first page and then the first server, which stops its
    // rooms and gives up the folder. Only then can this server hold the same folder and resume
    // from it.
    Server again(data_);
    Page host(again.port());
    join(host, room.seats[0], "seat 1");
    EXPECT_TRUE(host.waitFor("A2")) << host.screenText();
    EXPECT_TRUE(again.log.comes("room " + room.id + " resumed: being set up: Ann"))
        << again.log.all();
    // A1 and A2 are not typed again: they come back from the journal, and the game goes on at the
    // third name.
    host.type("A3\rA4\rA5\r");
    Page second(again.port());
    join(second, room.seats[1], "seat 2");
    ASSERT_TRUE(second.waitFor("A5"));
    second.type("Bob\r");
    EXPECT_TRUE(second.waitFor("Bob"));
}

TEST_F(Online, ARoomWhoseJournalCannotBeCarriedOnKeepsItAsideAndBeginsAgain) {
    // The keys are written by hand, with no server running, so that the room exists on disk with
    // known tokens before the server first sees it.
    const RoomKeys keys{"00112233445566ff", 1, {std::string(48, 'a')}, std::string(48, 'b')};
    const fs::path folder = data_ / "data" / "rooms" / keys.id;
    fs::create_directories(folder.parent_path());
    ASSERT_EQ(saveRoomKeys(folder.string(), keys), "");
    std::ofstream(folder / "TRJOURNAL.TXT") << "not a journal\n";
    Server server(data_);
    Page host(server.port());
    join(host, keys.seats[0], "seat 1");
    EXPECT_TRUE(host.waitFor(namePrompt));
    EXPECT_TRUE(server.log.has("room " + keys.id + " journal cannot be carried on"))
        << server.log.all();
    // Counts names that begin "TRJOURNAL-", adding 1 for each match. The journal in use is
    // TRJOURNAL.TXT, with a dot in that place, and so is not counted.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        aside += entry.path().filename().string().rfind("TRJOURNAL-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

// One HTTP request on a connection of its own: the response.
boost::beast::http::response<boost::beast::http::string_body> fetch(unsigned short port,
                                                                    boost::beast::http::verb verb,
                                                                    const std::string& target) {
    namespace http = beast::http;
    asio::io_context io;
    tcp::socket socket(io);
    tcp::resolver resolver(io);
    asio::connect(socket, resolver.resolve("127.0.0.1", std::to_string(port)));
    // The 11 is Beast's way of writing HTTP/1.1.
    http::request<http::empty_body> request(verb, target, 11);
    request.set(http::field::host, "127.0.0.1");
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // The answer to a HEAD request states a length but carries no body. Without skip the parser
    // would wait for bytes that do not come.
    parser.skip(verb == http::verb::head);
    http::read(socket, buffer, parser);
    return parser.release();
}

TEST_F(Online, TheSiteIsServedAndNothingOutsideIt) {
    namespace http = beast::http;
    // Lies beside the site folder, one step up from it, where "/../secret.txt" would lead if the
    // path were followed as written.
    std::ofstream(data_ / "secret.txt") << "not for pages";
    Server server(data_);
    const auto page = fetch(server.port(), http::verb::get, "/");
    EXPECT_EQ(page.result(), http::status::ok);
    EXPECT_EQ(page.body(), "<p>the page</p>");
    EXPECT_EQ(page[http::field::content_type], "text/html; charset=utf-8");
    const auto head = fetch(server.port(), http::verb::head, "/index.html");
    EXPECT_EQ(head.result(), http::status::ok);
    // The length of "<p>the page</p>", 3 + 8 + 4, is told even though no body is sent.
    EXPECT_EQ(head[http::field::content_length], "15");
    EXPECT_EQ(head.body(), "");
    // fetch sends each target as it stands, so the server itself has to deal with the dots, plain
    // or written as %2e.
    for (const char* target : {"/../secret.txt", "/%2e%2e/secret.txt", "/../data/rooms/.lock"})
        EXPECT_EQ(fetch(server.port(), http::verb::get, target).result(), http::status::not_found)
            << target;
    EXPECT_EQ(fetch(server.port(), http::verb::post, "/").result(),
              http::status::method_not_allowed);
    // The page learns here that it may offer to play online.
    const auto online = fetch(server.port(), http::verb::get, "/online.json");
    EXPECT_EQ(online.result(), http::status::ok);
    EXPECT_NE(online.body().find(R"("rooms":true)"), std::string::npos) << online.body();
}

TEST_F(Online, OneServerAtATimeKeepsADataFolder) {
    Server server(data_);
    // This second Rooms is in the same process as the server, so the hold on the folder must work
    // there too and not just between processes.
    Rooms other((data_ / "data").string(), 1, [](const std::string&) {});
    std::string why;
    EXPECT_FALSE(other.holdFolder(why));
    EXPECT_NE(why.find("another server"), std::string::npos) << why;
}

// A port nothing listens on just now.
unsigned short freePort() {
    // Port 0 asks the system for a free port; the acceptor closes on return, which leaves the
    // number for the program to listen on.
    asio::io_context io;
    tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

TEST_F(Online, TheProgramServesUntilItIsStoppedAndKeepsItsRooms) {
    const unsigned short port = freePort();
    const std::string log = (data_ / "log.txt").string();
    // The real program is run here, so that its options, its signal handling and its exit code are
    // tested along with the rooms.
    const pid_t child = ::fork();
    if (child == 0) {
        // The program logs to stderr, so that is turned into a file which the parent reads later.
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit leaves without running the test program's own cleanup a second time in the child.
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) ::_exit(126);
        const std::string listen = "127.0.0.1:" + std::to_string(port);
        const std::string data = (data_ / "data").string();
        const std::string site = (data_ / "site").string();
        ::execl(TRUDGEMERE_SERVER_BINARY, "trudgemere-server", "--listen", listen.c_str(), "--data",
                data.c_str(), "--site", site.c_str(), nullptr);
        ::_exit(127);
    }
    std::optional<Page> host;
    // The program needs a moment before it listens, and until then connecting throws and leaves
    // host empty. 200 tries with 10 ms between them give it about two seconds.
    for (int i = 0; i < 200 && !host; ++i) {
        try {
            host.emplace(port);
        } catch (const beast::system_error&) {
            std::this_thread::sleep_for(10ms);
        }
    }
    ASSERT_TRUE(host);
    const Made room = makeRoom(*host, 1);
    join(*host, room.seats[0], "seat 1");
    // An EXPECT, so that a failure here still goes on to stop the child and wait for it.
    EXPECT_TRUE(host->waitFor(namePrompt));
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 shows that SIGTERM was caught and main ran to its end; a child killed by the
    // signal would fail WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Read only after waitpid, when the program has ended and can add no more lines.
    std::ifstream in(log);
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("room " + room.id + " made, 1 seats\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("room " + room.id + " seat 1 joined\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find(room.seats[0]), std::string::npos);
    // The game was not over, so both files stay for the next start, whereas a room whose game has
    // ended keeps neither.
    EXPECT_TRUE(fs::exists(data_ / "data" / "rooms" / room.id / "room.txt"));
    EXPECT_TRUE(fs::exists(data_ / "data" / "rooms" / room.id / "TRJOURNAL.TXT"));
}

}  // namespace
}  // namespace trudgemere::server
