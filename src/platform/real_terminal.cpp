#include "platform/real_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/terminal_signals.h"
#include "platform/terminfo_capabilities.h"
#include "portable/alternate_screen.h"

namespace trudgemere {

namespace {

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Whether the program is the foreground job of the terminal `fd`; a terminal
// that cannot tell counts as the program's own.
bool inForeground(int fd) {
    const pid_t group = ::tcgetpgrp(fd);
    return group < 0 || group == ::getpgrp();
}

// How often a game in the background looks whether it is back in the
// foreground, in case no resume came to say so.
constexpr int backgroundLookMilliseconds = 200;

// A descriptor to echo typed keys on the terminal `inputFd`: itself when it
// was opened for writing too (as a shell opens its terminal), else the terminal
// opened anew by its name. -1 when neither works.
int echoDescriptor(int inputFd, bool& owned) {
    owned = false;
    const int mode = ::fcntl(inputFd, F_GETFL);
    if (mode >= 0 && (mode & O_ACCMODE) != O_RDONLY) return inputFd;
    const char* name = ::ttyname(inputFd);
    const int fd = name == nullptr ? -1 : ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    owned = fd >= 0;
    return fd;
}

}  // namespace

RealTerminal::RealTerminal(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      inputIsTerminal_(::isatty(inputFd) == 1),
      outputIsTerminal_(::isatty(outputFd) == 1 && drawsScreens(std::getenv("TERM"))),
      colourMode_(colourModeFor(std::getenv("COLORTERM"), std::getenv("TERM"),
                                std::getenv("NO_COLOR"), terminfoColours(std::getenv("TERM")))),
      painter_(colourMode_, outputIsTerminal_ ? terminfoCapabilities(std::getenv("TERM"))
                                              : TerminalCapabilities::vt100()),
      echoFd_(inputIsTerminal_ && !outputIsTerminal_ ? echoDescriptor(inputFd, ownsEchoFd_) : -1),
      transcript_(outputFd, echoFd_) {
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
    if (outputIsTerminal_) {
        terminal_signals::setFarewell(leaveAlternateScreen);
        measureWindow();
    }
}

RealTerminal::~RealTerminal() {
    if (!finished_) terminal_signals::restore();
    if (ownsEchoFd_) ::close(echoFd_);
}

void RealTerminal::write(std::string_view bytes) {
    writeFully(outputFd_, bytes);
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
    // Row 25 is never written by the game: a window of 24 rows shows it all.
    painter_.setWindow(windowColumns_, windowRows_);
}

bool RealTerminal::fitsScreen() const {
    return windowColumns_ >= Screen::columns && windowRows_ >= Screen::lastLineRow;
}

void RealTerminal::paint(Screen& screen) {
    lastScreen_ = &screen;
    if (outputIsTerminal_)
        paintCells(screen);
    else
        transcript_.paint(screen, typing_);
}

void RealTerminal::takeSignalEvents() {
    const terminal_signals::Events events = terminal_signals::takeEvents();
    if (outputIsTerminal_ && (events.resized || events.resumed)) {
        measureWindow();
        painter_.forget();
        noticeShown_ = false;
    }
    // A stop left the alternate screen for the shell's.
    if (events.farewellWritten) onAlternateScreen_ = false;
}

void RealTerminal::paintCells(const Screen& screen) {
    takeSignalEvents();
    // In the background (Ctrl-Z, then bg) the terminal is the shell's: nothing
    // is written to it, and the game is painted whole once it is brought back
    // (on the resume that brings it, or the first paint after).
    if (!inForeground(outputFd_)) {
        paintSkipped_ = true;
        return;
    }
    if (paintSkipped_) painter_.forget();
    paintSkipped_ = false;
    if (!onAlternateScreen_) {
        terminal_signals::setPainted(true);  // from here on, every way out leaves it
        write(enterAlternateScreen);
        painter_.forget();
        onAlternateScreen_ = true;
    }
    if (!fitsScreen()) {
        // What was typed before the notice went up was typed at the game; what
        // comes while it is up is not (readInput).
        if (!windowTooSmall_) takeWaitingInput(true);
        windowTooSmall_ = true;
        if (!noticeShown_) write(painter_.tooSmallNotice(windowColumns_, windowRows_));
        noticeShown_ = true;
        terminal_signals::setPainted(true);
        return;
    }
    // Typed while the notice was up, and not yet read (during a wait): let go.
    if (windowTooSmall_) takeWaitingInput(false);
    windowTooSmall_ = false;
    noticeShown_ = false;
    const std::string bytes = painter_.paint(screen);
    terminal_signals::setPainted(true);
    write(bytes);
}

void RealTerminal::serviceSignals() {
    if (lastScreen_ != nullptr && outputIsTerminal_) paintCells(*lastScreen_);
}

std::optional<Key> RealTerminal::queuedKey() {
    return inputIsTerminal_ ? decoder_.nextKey() : lineKeys_.nextKey();
}

bool RealTerminal::readInput(bool keep) {
    char buffer[512];
    const ssize_t count = ::read(inputFd_, buffer, sizeof buffer);
    if (count > 0) {
        const std::string_view bytes(buffer, static_cast<std::size_t>(count));
        if (!inputIsTerminal_) {
            lineKeys_.feed(bytes);  // lines from a script are answers whatever is shown
        } else if (keep && !windowTooSmall_) {
            decoder_.feed(bytes);
            lastKeyByteAt_ = monotonicSeconds();
        }
        // Otherwise typed at the notice of a window too small, where the player
        // sees nothing of the game: no key of it.
        return true;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // End of file, a hung-up terminal or an unreadable descriptor: no key can come.
    lineKeys_.finish();
    return false;
}

void RealTerminal::takeWaitingInput(bool keep) {
    if (!inputIsTerminal_) return;  // a script's lines are read as the game asks
    pollfd input{inputFd_, POLLIN, 0};
    while (!inputEnded_ && ::poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0) {
        if (!readInput(keep)) inputEnded_ = true;
    }
}

Key RealTerminal::readKey(Screen& screen) {
    paint(screen);
    for (;;) {
        if (const auto key = queuedKey()) {
            typing_ = key->kind != Key::Kind::enter;
            return *key;
        }
        if (inputEnded_) throw InputClosed();
        // In the background the keyboard is the shell's: a read would stop the
        // game (SIGTTIN), and a shell that sees that stop late takes the
        // terminal back from the fg that follows. The game waits for the
        // resume that brings it back, looking now and then, as a shell's fg
        // of a job that goes on in the background sends none.
        const bool background = inputIsTerminal_ && !inForeground(inputFd_);
        if (!background) {
            terminal_signals::takeBackRawMode();
            if (paintSkipped_) paint(screen);
        }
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
        if (background) timeout = timeout < 0 ? backgroundLookMilliseconds : timeout;
        pollfd fds[2] = {{background ? -1 : inputFd_, POLLIN, 0},
                         {terminal_signals::wakeFd(), POLLIN, 0}};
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
            if (!background) decoder_.timeOut();
            continue;
        }
        if (fds[1].revents != 0) {
            takeSignalEvents();
            paint(screen);
            continue;  // the paint may have read the input: ask again what is waiting
        }
        if (fds[0].revents != 0 && !readInput(true)) inputEnded_ = true;
    }
}

void RealTerminal::finish(Screen& screen, bool keepScreen) {
    if (finished_) return;
    typing_ = false;
    if (outputIsTerminal_) {
        if (onAlternateScreen_) write(leaveAlternateScreen);
        onAlternateScreen_ = false;
        if (keepScreen) write(screenAsLines(screen, colourMode_));
    } else {
        transcript_.finish(screen);
    }
    terminal_signals::setPainted(false);
    terminal_signals::restoreSettings();
    finished_ = true;
}

}  // namespace trudgemere
