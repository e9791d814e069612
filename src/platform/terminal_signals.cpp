#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace trudgemere::terminal_signals {

namespace {

// Everything here is read by the signal handlers.
int inputFd_ = -1;
int outputFd_ = -1;
termios original_{};
termios raw_{};
volatile std::sig_atomic_t hasSettings_ = 0;
volatile std::sig_atomic_t rawActive_ = 0;
volatile std::sig_atomic_t painted_ = 0;
volatile std::sig_atomic_t resized_ = 0;
volatile std::sig_atomic_t resumed_ = 0;
volatile std::sig_atomic_t farewellWritten_ = 0;
int wakeRead_ = -1;
int wakeWrite_ = -1;

// Two farewell buffers: the one in use is never being rewritten.
struct Farewell {
    char bytes[64];
    std::size_t length;
};
Farewell farewells_[2] = {};
std::atomic<int> farewellInUse_{0};

// SIGPIPE among them: output nobody reads any more ends the game like a hang-up.
constexpr int endingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                 SIGSEGV, SIGBUS,  SIGILL, SIGFPE,  SIGABRT};

void writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

void wake() {
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite_, &byte, 1);
    }
}

void restoreNow() {
    if (rawActive_) {
        ::tcsetattr(inputFd_, TCSANOW, &original_);
        rawActive_ = 0;
    }
    if (painted_ && outputFd_ >= 0) {
        const Farewell& farewell = farewells_[farewellInUse_.load()];
        writeAll(outputFd_, farewell.bytes, farewell.length);
        painted_ = 0;
        farewellWritten_ = 1;
    }
}

// Raw mode again, but only when the program is in the foreground: a program
// resumed in the background must not take the shell's terminal.
void resumeNow() {
    if (hasSettings_ && ::tcgetpgrp(inputFd_) == ::getpgrp()) {
        ::tcsetattr(inputFd_, TCSANOW, &raw_);
        rawActive_ = 1;
    }
    resumed_ = 1;
    wake();
}

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(signal, &action, nullptr);
}

// Restores, then lets the signal do what it would have done: the shell sees
// the program ended by it (status 130 for the break key).
void onEndingSignal(int signal) {
    const int savedErrno = errno;
    restoreNow();
    setHandler(signal, SIG_DFL);
    ::raise(signal);  // delivered as soon as this handler returns
    errno = savedErrno;
}

void onStop(int) {
    const int savedErrno = errno;
    restoreNow();
    setHandler(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the program stops here
    setHandler(SIGTSTP, onStop);
    resumeNow();
    errno = savedErrno;
}

void onContinue(int) {
    const int savedErrno = errno;
    resumeNow();
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    resized_ = 1;
    wake();
    errno = savedErrno;
}

}  // namespace

void install(int inputFd, const termios* original, const termios* raw, int outputFd) {
    inputFd_ = inputFd;
    outputFd_ = outputFd;
    hasSettings_ = original != nullptr && raw != nullptr ? 1 : 0;
    if (hasSettings_) {
        original_ = *original;
        raw_ = *raw;
        rawActive_ = 1;
    }
    int fds[2];
    if (wakeRead_ < 0 && ::pipe(fds) == 0) {
        for (int fd : fds) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
    for (int signal : endingSignals) setHandler(signal, onEndingSignal);
    // A file grown past the size limit makes its write fail (EFBIG), so a save
    // reports the failure and keeps the old file instead of killing the game.
    setHandler(SIGXFSZ, SIG_IGN);
    setHandler(SIGTSTP, onStop);
    setHandler(SIGCONT, onContinue);
    setHandler(SIGWINCH, onResize);
}

void setFarewell(std::string_view bytes) {
    const int next = 1 - farewellInUse_.load();
    Farewell& farewell = farewells_[next];
    farewell.length = std::min(bytes.size(), sizeof farewell.bytes - 1);
    std::memcpy(farewell.bytes, bytes.data(), farewell.length);
    farewellInUse_.store(next);
}

void setPainted(bool painted) {
    painted_ = painted ? 1 : 0;
}

void restore() {
    restoreNow();
}

void takeBackRawMode() {
    if (!hasSettings_ || rawActive_) return;
    // No handler may come between the look and the change; SIGTTOU stays
    // open, so that a change made from the background after all stops the
    // program rather than being made.
    sigset_t all, old;
    sigfillset(&all);
    sigdelset(&all, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &all, &old);
    if (hasSettings_ && !rawActive_ && ::tcgetpgrp(inputFd_) == ::getpgrp()) {
        ::tcsetattr(inputFd_, TCSANOW, &raw_);
        rawActive_ = 1;
    }
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void restoreSettings() {
    if (rawActive_) {
        ::tcsetattr(inputFd_, TCSANOW, &original_);
        rawActive_ = 0;
    }
    hasSettings_ = 0;  // a later resume leaves the terminal alone
}

int wakeFd() {
    return wakeRead_;
}

Events takeEvents() {
    char buffer[64];
    if (wakeRead_ >= 0) {
        while (::read(wakeRead_, buffer, sizeof buffer) > 0) {
        }
    }
    Events events;
    if (resized_) {
        resized_ = 0;
        events.resized = true;
    }
    if (resumed_) {
        resumed_ = 0;
        events.resumed = true;
    }
    if (farewellWritten_) {
        farewellWritten_ = 0;
        events.farewellWritten = true;
    }
    return events;
}

}  // namespace trudgemere::terminal_signals
