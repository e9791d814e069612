#include "platform/real_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>

#include "console/cp437.h"
#include "platform/terminal_signals.h"

namespace trudgemere {

namespace {

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The terminal announces 24-bit colour through COLORTERM.
bool terminalHasTrueColour() {
    const char* colorTerm = std::getenv("COLORTERM");
    return colorTerm != nullptr &&
           (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0);
}

}  // namespace

RealTerminal::RealTerminal(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      inputIsTerminal_(::isatty(inputFd) == 1),
      outputIsTerminal_(::isatty(outputFd) == 1),
      painter_(outputIsTerminal_ && terminalHasTrueColour()) {
    termios original{};
    termios raw{};
    if (inputIsTerminal_ && ::tcgetattr(inputFd_, &original) != 0) inputIsTerminal_ = false;
    if (inputIsTerminal_) {
        raw = original;
        // No line editing and no echo, but ISIG stays: Ctrl-C is the break key
        // and Ctrl-Z suspends. No flow control or literal-next, so Ctrl-S, Ctrl-Q
        // and Ctrl-V are just dropped keys. CR and LF arrive as typed, so that
        // the decoder can count a CR LF as one Enter.
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        terminal_signals::install(inputFd_, &original, &raw, outputIsTerminal_ ? outputFd_ : -1);
        ::tcsetattr(inputFd_, TCSANOW, &raw);  // TCSANOW: no flush, type-ahead survives
    } else if (outputIsTerminal_) {
        terminal_signals::install(inputFd_, nullptr, nullptr, outputFd_);
    }
    if (outputIsTerminal_) measureWindow();
}

RealTerminal::~RealTerminal() {
    if (!finished_) terminal_signals::restore();
}

void RealTerminal::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(outputFd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking descriptor inherited from the shell: wait until it
            // takes more, so that no paint is cut short.
            pollfd out{outputFd_, POLLOUT, 0};
            if (::poll(&out, 1, 5000) > 0) continue;
            return;
        }
        if (written <= 0) return;  // output gone: the game goes on unseen
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void RealTerminal::measureWindow() {
    winsize size{};
    if (::ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        windowColumns_ = size.ws_col;
        windowRows_ = size.ws_row;
    } else {
        // A terminal that cannot tell its size is taken to fit the screen.
        windowColumns_ = Screen::columns;
        windowRows_ = Screen::rows;
    }
    painter_.setWindow(windowColumns_, windowRows_);
    terminal_signals::setFarewell(ScreenPainter::farewell(windowRows_));
}

bool RealTerminal::fitsScreen() const {
    return windowColumns_ >= Screen::columns && windowRows_ >= Screen::rows;
}

void RealTerminal::paint(Screen& screen) {
    lastScreen_ = &screen;
    if (outputIsTerminal_) paintCells(screen);
    else paintTranscript(screen, inputIsTerminal_);
}

void RealTerminal::takeSignalEvents() {
    const terminal_signals::Events events = terminal_signals::takeEvents();
    if (outputIsTerminal_ && (events.resized || events.resumed)) {
        measureWindow();
        painter_.forget();
        noticeShown_ = false;
    }
}

void RealTerminal::paintCells(const Screen& screen) {
    takeSignalEvents();
    if (!fitsScreen()) {
        if (!noticeShown_) write(painter_.tooSmallNotice(windowColumns_, windowRows_));
        noticeShown_ = true;
        terminal_signals::setPainted(true);
        return;
    }
    noticeShown_ = false;
    const std::string bytes = painter_.paint(screen);
    terminal_signals::setPainted(true);
    write(bytes);
}

void RealTerminal::paintTranscript(Screen& screen, bool wholeLinesOnly) {
    // Keys from a terminal can erase what was typed: the line being typed stays
    // in the model's transcript until it is finished, so that the transcript
    // shows the answer as taken. Only the finished lines are written then.
    const std::string& pending = screen.transcript();
    if (transcriptWritten_ > pending.size()) transcriptWritten_ = 0;
    std::size_t end = pending.size();
    if (wholeLinesOnly) {
        const std::size_t lastLineEnd = pending.rfind('\n');
        end = lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1;
    }
    if (end > transcriptWritten_) {
        // Line breaks stay line breaks; every other byte is its glyph, so no
        // control character from the game reaches the output.
        std::string out;
        out.reserve((end - transcriptWritten_) * 2);
        for (std::size_t i = transcriptWritten_; i < end; ++i) {
            if (pending[i] == '\n') out += '\n';
            else appendUtf8(out, cp437Glyph(static_cast<unsigned char>(pending[i])));
        }
        transcriptAtLineStart_ = pending[end - 1] == '\n';
        transcriptWritten_ = end;
        write(out);
    }
    if (transcriptWritten_ == pending.size()) {
        screen.takeTranscript();  // all written: the model's copy is let go
        transcriptWritten_ = 0;
    }
}

void RealTerminal::serviceSignals() {
    if (lastScreen_ != nullptr && outputIsTerminal_) paintCells(*lastScreen_);
}

std::optional<Key> RealTerminal::queuedKey() {
    return inputIsTerminal_ ? decoder_.nextKey() : lineKeys_.nextKey();
}

bool RealTerminal::readInput() {
    char buffer[512];
    const ssize_t count = ::read(inputFd_, buffer, sizeof buffer);
    if (count > 0) {
        const std::string_view bytes(buffer, static_cast<std::size_t>(count));
        if (inputIsTerminal_) {
            decoder_.feed(bytes);
            lastKeyByteAt_ = monotonicSeconds();
        } else {
            lineKeys_.feed(bytes);
        }
        return true;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // End of file, a hung-up terminal or an unreadable descriptor: no key can come.
    lineKeys_.finish();
    return false;
}

Key RealTerminal::readKey(Screen& screen) {
    paint(screen);
    for (;;) {
        if (const auto key = queuedKey()) return *key;
        if (inputEnded_) throw InputClosed();
        int timeout = -1;
        if (inputIsTerminal_ && decoder_.waitingForMore()) {
            const double waited = monotonicSeconds() - lastKeyByteAt_;
            const double left = KeyDecoder::escapeWaitMilliseconds / 1000.0 - waited;
            if (left <= 0) {
                decoder_.timeOut();
                continue;
            }
            timeout = static_cast<int>(left * 1000) + 1;
        }
        pollfd fds[2] = {{inputFd_, POLLIN, 0}, {terminal_signals::wakeFd(), POLLIN, 0}};
        const int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
        if (ready < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                paint(screen);  // a resize or a resume may have come
                continue;
            }
            inputEnded_ = true;
            continue;
        }
        if (ready == 0) {
            decoder_.timeOut();
            continue;
        }
        if (fds[1].revents != 0) {
            takeSignalEvents();
            paint(screen);
        }
        if (fds[0].revents != 0 && !readInput()) inputEnded_ = true;
    }
}

void RealTerminal::finish(Screen& screen) {
    if (finished_) return;
    if (outputIsTerminal_) {
        paintCells(screen);
        write(ScreenPainter::farewell(windowRows_));
    } else {
        paintTranscript(screen, false);
        if (!transcriptAtLineStart_) write("\n");
    }
    terminal_signals::setPainted(false);
    terminal_signals::restoreSettings();
    finished_ = true;
}

}  // namespace trudgemere
