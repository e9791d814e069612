// The rooms server under load, without a browser: a server in a child process
// (the server's own code, its games on a clock that skips their waits) and, in
// this one, three scripted WebSocket pages a room over loopback, every room
// playing a whole three-player game at the same time. Each page reads the
// painter's bytes into a virtual terminal and answers its own prompts from
// what the screen shows: its names at set-up, its offers, and the host every
// "Press RETURN".
//
//   trudgemere_server_load [--rooms N] [--data DIR] [--client-threads N]
//                          [--server-threads N] [--seconds S] [--check]
//
// Prints the rooms held at once, the time from a key sent to the first paint
// it causes (median, 99th percentile, worst), the server's processor time and
// peak memory (and per room), and the bytes sent to each page for a game.
// The rooms are kept in a fresh folder under DIR (by default the current one,
// as the server's --data is), removed at the end. With --check, exit status 1
// unless every game ended within S seconds and the figures are sane.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rooms.h"
#include "testing/test_platform.h"
#include "testing/virtual_terminal.h"
#include "web_server.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr int seatsPerRoom = 3;
// Each seat's player and people, so that a prompt's owner can be read off the
// screen: the names answered above a name prompt, the player's name above an
// offer.
const char* const playerNames[seatsPerRoom] = {"Ann", "Bob", "Cy"};
const char letters[seatsPerRoom] = {'A', 'B', 'C'};

struct Settings {
    int rooms = 300;
    std::string data = ".";
    int clientThreads = 4;
    int serverThreads =
        trudgemere::server::defaultNetworkThreads();  // the network's, as the server's
    int seconds = 600;
    bool check = false;
};

// ---------------------------------------------------------------- the server

// What the server's process tells this one at its end.
struct ServerFigures {
    long gamesEnded = 0;
    double userSeconds = 0;
    double systemSeconds = 0;
    long peakKilobytes = 0;
};

std::atomic<long> gamesEnded{0};

// The child: the server on a free loopback port, which it writes to `out`,
// until SIGTERM; then its figures, all its threads' included.
[[noreturn]] void runServer(const std::string& data, int rooms, int threads, int out) {
    try {
        asio::io_context io;
        const auto log = [](const std::string& line) {
            if (line.find(" game ended") != line.npos) {
                ++gamesEnded;
            } else if (line.find(" made, ") == line.npos && line.find(" joined") == line.npos) {
                std::fprintf(stderr, "server: %s\n", line.c_str());
            }
        };
        trudgemere::server::Rooms kept(data, rooms, log, [] {
            return std::make_unique<trudgemere::testing::SkippingClock>();
        });
        std::string why;
        if (!kept.holdFolder(why)) throw std::runtime_error(why);
        fs::create_directories(data + "/site");
        trudgemere::server::WebServer server(
            io, {asio::ip::make_address("127.0.0.1"), 0},
            trudgemere::server::WebSetting{trudgemere::server::SiteFiles(data + "/site"), "", log},
            kept);
        asio::signal_set stop(io, SIGTERM);
        stop.async_wait([&](const boost::system::error_code&, int) { io.stop(); });
        const unsigned short port = server.port();
        if (::write(out, &port, sizeof port) != sizeof port) ::_exit(1);
        trudgemere::server::runNetwork(io, threads);
        kept.stopAll();
        rusage used{};
        ::getrusage(RUSAGE_SELF, &used);
        ServerFigures figures;
        figures.gamesEnded = gamesEnded.load();
        figures.userSeconds = used.ru_utime.tv_sec + used.ru_utime.tv_usec / 1e6;
        figures.systemSeconds = used.ru_stime.tv_sec + used.ru_stime.tv_usec / 1e6;
        figures.peakKilobytes = used.ru_maxrss;
        if (::write(out, &figures, sizeof figures) != sizeof figures) ::_exit(1);
        ::_exit(0);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "server: %s\n", failure.what());
        ::_exit(1);
    }
}

// A field of /proc/PID/status in kB (VmRSS, VmHWM), 0 when it cannot be read.
long statusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

long threadsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Threads:", 0) == 0) return std::atol(line.c_str() + 8);
    }
    return 0;
}

long descriptorsOf(pid_t pid) {
    std::error_code error;
    long count = 0;
    for (fs::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error), end;
         !error && entry != end; entry.increment(error)) {
        ++count;
    }
    return count;
}

// ----------------------------------------------------------------- the pages

// What a page does next, read off its screen.
struct Answer {
    bool due = false;
    std::string keys;
    bool last = false;  // the game's last prompt
};

std::string rowText(const trudgemere::testing::VirtualTerminal& screen, int row) {
    std::string text;
    for (int column = 1; column <= screen.columns(); ++column) {
        const char32_t glyph = screen.cell(row, column).glyph;
        text += glyph < 128 ? static_cast<char>(glyph) : '~';
    }
    return text;
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == text.npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The seat (0-based) whose name prompt is at `row`: the one whose names are
// answered right above it, or the next one after a player's fifth person.
int nameSeat(const trudgemere::testing::VirtualTerminal& screen, int row) {
    for (int above = row - 1; above >= 1; --above) {
        const std::string text = trimmed(rowText(screen, above));
        if (text.empty()) continue;
        const auto colon = text.find("):");
        if (text.find("Name (") == text.npos || colon == text.npos) return 0;
        const std::string answered = text.substr(colon + 2);
        for (int seat = 0; seat < seatsPerRoom; ++seat) {
            if (!answered.empty() && answered[0] == letters[seat]) {
                return answered == std::string(1, letters[seat]) + "5" ? seat + 1 : seat;
            }
        }
        return -1;
    }
    return 0;
}

// The seat whose offer is asked at `row`: the player whose name heads the
// block above it (with its money once the player has some).
int offerSeat(const trudgemere::testing::VirtualTerminal& screen, int row) {
    for (int above = row - 1; above >= 1; --above) {
        const std::string text = trimmed(rowText(screen, above));
        for (int seat = 0; seat < seatsPerRoom; ++seat) {
            // The name alone, or with the player's money beside it.
            const std::string name = playerNames[seat];
            if (text == name || text.rfind(name + " ", 0) == 0) return seat;
        }
    }
    return -1;
}

// Whether the screen waits for this seat's keys, and which.
Answer answerFor(const trudgemere::testing::VirtualTerminal& screen, int seat, unsigned& draw) {
    const int row = screen.row();
    const std::string line = rowText(screen, row);
    std::string before = line.substr(0, std::max(0, screen.column() - 1));
    if (trimmed(line.substr(before.size())) != "") return {};
    // The painter leaves out a blank where the screen has one already, so the
    // cursor may stand after a prompt's closing space or on it.
    while (!before.empty() && before.back() == ' ') before.pop_back();
    Answer answer;
    if (endsWith(before, "(0 for no-one)?")) {
        if (offerSeat(screen, row) != seat) return {};
        draw = draw * 1103515245u + 12345u;
        answer.keys = std::to_string((draw >> 16) % 6) + "\r";
    } else if (endsWith(before, "that is):") || endsWith(before, "for this game):")) {
        if (nameSeat(screen, row) != seat) return {};
        // The player's name, then people named by letter and number in turn.
        int answered = 0;
        for (int above = row - 1; above >= 1; --above) {
            const std::string text = trimmed(rowText(screen, above));
            if (text.find("for this game):") == text.npos) break;
            ++answered;
        }
        answer.keys = endsWith(before, "that is):")
                          ? std::string(playerNames[seat]) + "\r"
                          : std::string(1, letters[seat]) + std::to_string(answered + 1) + "\r";
    } else if (endsWith(before, "Press RETURN") || endsWith(before, "Press RETURN to finish")) {
        // A prompt for anyone: the host answers it.
        if (seat != 0) return {};
        answer.keys = "\r";
        answer.last = endsWith(before, "to finish");
    } else {
        return {};
    }
    answer.due = true;
    return answer;
}

struct Totals {
    std::mutex mutex;
    std::vector<double> latencies;   // seconds, every key of every page
    std::vector<long> payloadBytes;  // every page's, over its game
    std::vector<long> wireBytes;     // the same with the WebSocket frames' headers
    std::vector<std::string> faults;
    std::atomic<int> live{0};
    std::atomic<int> mostLive{0};
    std::atomic<int> finished{0};  // rooms whose host answered the last prompt
    std::atomic<int> failed{0};
};

class Room;

// One page: a WebSocket client that joins a seat and plays it.
class Page : public std::enable_shared_from_this<Page> {
  public:
    Page(asio::io_context& io, unsigned short port, int seat, Totals& totals,
         std::shared_ptr<Room> room)
        : socket_(asio::make_strand(io)),
          port_(port),
          seat_(seat),
          totals_(totals),
          room_(std::move(room)),
          draw_(static_cast<unsigned>(seat + 1) * 2654435761u) {}

    // Connects from `from`; the host asks for a room, the others wait for `join`.
    void open(const tcp::endpoint& where, const asio::ip::address& from) {
        auto& lowest = beast::get_lowest_layer(socket_).socket();
        beast::error_code error;
        lowest.open(tcp::v4(), error);
        if (!error) lowest.bind({from, 0}, error);
        if (error) return fail("bind: " + error.message());
        beast::get_lowest_layer(socket_).async_connect(where, [self = shared_from_this()](
                                                                  beast::error_code error) {
            if (error) return self->fail("connect: " + error.message());
            // As a browser does: each key goes out at once.
            beast::get_lowest_layer(self->socket_).socket().set_option(tcp::no_delay(true), error);
            const std::string host = "127.0.0.1:" + std::to_string(self->port_);
            self->socket_.set_option(
                websocket::stream_base::decorator([host](websocket::request_type& request) {
                    request.set("Origin", "http://" + host);
                }));
            self->socket_.async_handshake(host, "/ws", [self](beast::error_code error) {
                if (error) return self->fail("handshake: " + error.message());
                self->opened();
            });
        });
    }

    // From another page's strand: this page's token.
    void join(std::string token) {
        asio::post(socket_.get_executor(), [self = shared_from_this(), token] {
            self->token_ = token;
            if (self->open_) self->say("join " + token);
        });
    }

    // The screen as this page shows it, for a room that never ended.
    std::string screenText() const {
        std::string text;
        for (int row = 1; row <= screen_.rows(); ++row) text += rowText(screen_, row) + "|\n";
        return text + "cursor at row " + std::to_string(screen_.row()) + ", column " +
               std::to_string(screen_.column()) + "\n";
    }
    bool ended() const { return ended_; }

  private:
    void opened();
    void read();
    void take(const std::string& message, bool text);
    void fail(const std::string& why);
    void finish();
    void close();

    void say(std::string message) {
        outgoing_.push_back(std::move(message));
        if (outgoing_.size() == 1) write();
    }
    void write() {
        socket_.text(true);
        socket_.async_write(asio::buffer(outgoing_.front()),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                if (error) return self->fail("write: " + error.message());
                                self->outgoing_.pop_front();
                                if (!self->outgoing_.empty()) {
                                    self->write();
                                } else if (self->done_) {
                                    self->close();
                                }
                            });
    }

    websocket::stream<beast::tcp_stream> socket_;
    unsigned short port_;
    int seat_;
    Totals& totals_;
    std::shared_ptr<Room> room_;
    unsigned draw_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outgoing_;
    trudgemere::testing::VirtualTerminal screen_;
    std::string token_;
    bool open_ = false;
    bool waiting_ = false;  // for the paint the last keys cause
    bool done_ = false;
    bool ended_ = false;  // this page answered the game's last prompt
    Clock::time_point sent_;
    std::vector<double> latencies_;
    long payload_ = 0;
    long wire_ = 0;
};

// A room's three pages: the host makes the room and hands the others their
// tokens.
class Room {
  public:
    std::vector<std::shared_ptr<Page>> pages;
};

void Page::opened() {
    open_ = true;
    read();
    if (seat_ == 0) {
        say("make " + std::to_string(seatsPerRoom));
    } else if (!token_.empty()) {
        say("join " + token_);
    }
}

void Page::read() {
    socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            if (!self->done_) self->fail("read: " + error.message());
            return;
        }
        const std::string message = beast::buffers_to_string(self->buffer_.data());
        self->buffer_.consume(self->buffer_.size());
        self->take(message, self->socket_.got_text());
        if (!self->done_) self->read();
    });
}

// A server's frame header: 2 bytes, 4 from 126 bytes on, 10 from 64 KB.
long frameHeader(std::size_t size) {
    return size < 126 ? 2 : size < 65536 ? 4 : 10;
}

void Page::take(const std::string& message, bool text) {
    payload_ += static_cast<long>(message.size());
    wire_ += static_cast<long>(message.size()) + frameHeader(message.size());
    if (text) {
        if (message.rfind("made ", 0) == 0) {
            std::istringstream words(message.substr(5));
            std::string id;
            std::vector<std::string> tokens;
            words >> id;
            for (std::string token; words >> token;) tokens.push_back(token);
            if (tokens.size() != seatsPerRoom + 1) return fail("made: " + message);
            const int live = ++totals_.live;
            for (int most = totals_.mostLive; live > most;) {
                if (totals_.mostLive.compare_exchange_weak(most, live)) break;
            }
            for (int seat = 1; seat < seatsPerRoom; ++seat) room_->pages[seat]->join(tokens[seat]);
            say("join " + tokens[0]);
        } else if (message.rfind("seat ", 0) != 0 && message.rfind("status ", 0) != 0) {
            // A seat taken and where the room stands are fine; anything else
            // is a refusal.
            fail("told: " + message);
        }
        return;
    }
    if (waiting_) {
        latencies_.push_back(std::chrono::duration<double>(Clock::now() - sent_).count());
        waiting_ = false;
    }
    screen_.feed(message);
    const Answer answer = answerFor(screen_, seat_, draw_);
    if (!answer.due) return;
    waiting_ = !answer.last;
    sent_ = Clock::now();
    say("keys " + answer.keys);
    if (answer.last) {
        ended_ = true;
        --totals_.live;
        ++totals_.finished;
        // The game is over: every page of the room goes.
        for (const auto& page : room_->pages) {
            asio::post(page->socket_.get_executor(), [page] { page->finish(); });
        }
    }
}

void Page::finish() {
    if (done_) return;
    done_ = true;
    {
        const std::lock_guard lock(totals_.mutex);
        totals_.latencies.insert(totals_.latencies.end(), latencies_.begin(), latencies_.end());
        totals_.payloadBytes.push_back(payload_);
        totals_.wireBytes.push_back(wire_);
        for (const auto& fault : screen_.faults()) totals_.faults.push_back(fault);
    }
    // Closed once the last keys are out.
    if (outgoing_.empty()) close();
}

void Page::close() {
    socket_.async_close(websocket::close_code::normal,
                        [self = shared_from_this()](beast::error_code) {
                            self->room_.reset();  // the room's pages hold each other until here
                        });
}

void Page::fail(const std::string& why) {
    if (done_) return;
    done_ = true;
    ++totals_.failed;
    const std::lock_guard lock(totals_.mutex);
    if (totals_.faults.size() < 10)
        totals_.faults.push_back("seat " + std::to_string(seat_ + 1) + ": " + why);
    room_.reset();
}

// ------------------------------------------------------------------- figures

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

long median(std::vector<long> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool parse(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc;
        if (name == "--check") {
            settings.check = true;
        } else if (name == "--rooms" && hasValue) {
            settings.rooms = std::atoi(argv[++i]);
        } else if (name == "--data" && hasValue) {
            settings.data = argv[++i];
        } else if (name == "--client-threads" && hasValue) {
            settings.clientThreads = std::atoi(argv[++i]);
        } else if (name == "--server-threads" && hasValue) {
            settings.serverThreads = std::atoi(argv[++i]);
        } else if (name == "--seconds" && hasValue) {
            settings.seconds = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return settings.rooms >= 1 && settings.clientThreads >= 1 && settings.serverThreads >= 1 &&
           settings.seconds >= 1;
}

// Every page and the server's sockets, journals and locks: as many descriptors
// as the hard limit allows.
void raiseDescriptorLimit(int rooms) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const auto needed = static_cast<rlim_t>(rooms) * (seatsPerRoom * 2 + 4) + 64;
    if (limit.rlim_cur < needed) {
        std::fprintf(stderr, "note: %lu descriptors allowed, some %lu wanted\n",
                     static_cast<unsigned long>(limit.rlim_cur),
                     static_cast<unsigned long>(needed));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: trudgemere_server_load [--rooms N] [--data DIR] "
                     "[--client-threads N] [--server-threads N] [--seconds S] [--check]\n");
        return 2;
    }
    raiseDescriptorLimit(settings.rooms);
    const fs::path data =
        fs::absolute(settings.data) / ("server-load-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);

    // The server's process is made before this one has any thread.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return 1;
    const pid_t server = ::fork();
    if (server == 0) {
        ::close(pipeEnds[0]);
        runServer(data.string(), settings.rooms, settings.serverThreads, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    unsigned short port = 0;
    if (::read(pipeEnds[0], &port, sizeof port) != sizeof port) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    const long startKilobytes = statusKilobytes(server, "VmRSS");

    Totals totals;
    asio::io_context io;
    const tcp::endpoint where(asio::ip::make_address("127.0.0.1"), port);
    const auto began = Clock::now();
    std::vector<std::shared_ptr<Room>> rooms;
    for (int r = 0; r < settings.rooms; ++r) {
        auto room = rooms.emplace_back(std::make_shared<Room>());
        for (int seat = 0; seat < seatsPerRoom; ++seat) {
            room->pages.push_back(std::make_shared<Page>(io, port, seat, totals, room));
        }
        // Each room's pages from an address of their own, as players at home
        // are: the server's caps per address hold as they would for them.
        const auto from = asio::ip::make_address_v4(asio::ip::address_v4::uint_type{0x7f000002u} +
                                                    static_cast<std::uint32_t>(r));
        for (const auto& page : room->pages) page->open(where, from);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < settings.clientThreads; ++t) threads.emplace_back([&] { io.run(); });

    // Watched from here: the server's memory and threads at their highest.
    long mostThreads = 0;
    long mostDescriptors = 0;
    const auto deadline = began + std::chrono::seconds(settings.seconds);
    while (totals.finished < settings.rooms && totals.failed == 0 && Clock::now() < deadline) {
        mostThreads = std::max(mostThreads, threadsOf(server));
        mostDescriptors = std::max(mostDescriptors, descriptorsOf(server));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    const long peakKilobytes = statusKilobytes(server, "VmHWM");
    // Pages still open are let go when the server stops.
    ::kill(server, SIGTERM);
    ServerFigures figures;
    const bool told = ::read(pipeEnds[0], &figures, sizeof figures) == sizeof figures;
    int status = 0;
    ::waitpid(server, &status, 0);
    io.stop();
    for (auto& thread : threads) thread.join();
    fs::remove_all(data);

    const std::lock_guard lock(totals.mutex);
    const double processor = figures.userSeconds + figures.systemSeconds;
    const int players = static_cast<int>(totals.payloadBytes.size());
    std::printf("rooms: %d of %d games ended (%ld by the server's count), %d failed, in %.1f s\n",
                totals.finished.load(), settings.rooms, figures.gamesEnded, totals.failed.load(),
                wall);
    std::printf(
        "rooms held at once: %d (%d pages), server threads at most %ld, "
        "descriptors at most %ld\n",
        totals.mostLive.load(), totals.mostLive.load() * seatsPerRoom, mostThreads,
        mostDescriptors);
    std::printf("key to paint: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms (%zu keys)\n",
                1e3 * percentile(totals.latencies, 0.5), 1e3 * percentile(totals.latencies, 0.99),
                1e3 * percentile(totals.latencies, 1.0), totals.latencies.size());
    std::printf("server processor: %.2f s user + %.2f s system = %.2f s, %.1f ms a game\n",
                figures.userSeconds, figures.systemSeconds, processor,
                settings.rooms ? 1e3 * processor / settings.rooms : 0.0);
    std::printf("server memory: %.1f MB at start, %.1f MB at most, %.0f kB a room held\n",
                startKilobytes / 1024.0, peakKilobytes / 1024.0,
                totals.mostLive ? double(peakKilobytes - startKilobytes) / totals.mostLive : 0.0);
    std::printf(
        "sent to a page for a game: median %ld bytes of paints (%ld on the wire), "
        "most %ld, over %d pages\n",
        median(totals.payloadBytes), median(totals.wireBytes),
        totals.payloadBytes.empty()
            ? 0L
            : *std::max_element(totals.payloadBytes.begin(), totals.payloadBytes.end()),
        players);
    for (const auto& fault : totals.faults) std::printf("fault: %s\n", fault.c_str());
    // The first room that did not end, as its host saw it last.
    for (const auto& room : rooms) {
        if (room->pages[0]->ended()) continue;
        std::printf("a room that did not end, its host's screen:\n%s",
                    room->pages[0]->screenText().c_str());
        break;
    }
    if (!settings.check) return 0;

    // Bounds no machine should miss, however busy: every game over, every page
    // painted, each game some kilobytes a page and the keys answered in time.
    bool good = told && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    good = good && totals.finished == settings.rooms && figures.gamesEnded == settings.rooms;
    good = good && totals.faults.empty() && players == settings.rooms * seatsPerRoom;
    good = good && median(totals.payloadBytes) > 10'000 && median(totals.payloadBytes) < 10'000'000;
    good = good && !totals.latencies.empty() && percentile(totals.latencies, 0.5) < 2.0;
    std::printf("%s\n", good ? "check: passed" : "check: FAILED");
    return good ? 0 : 1;
}
