#include "platform/transcript_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "model/cp437.h"

namespace trudgemere {

void writeFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking descriptor inherited from the shell: wait until it
            // takes more, so that no paint is cut short.
            pollfd out{fd, POLLOUT, 0};
            if (::poll(&out, 1, 5000) > 0) continue;
            return;
        }
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TranscriptOutput::waitForReader() {
    // A pipe tells how much of it is still unread; a file does not, and there
    // is nothing to wait for.
    for (int tries = 0; tries < 40; ++tries) {
        int unread = 0;
        if (::ioctl(outputFd_, FIONREAD, &unread) != 0 || unread == 0) break;
        ::usleep(5000);
    }
    ::usleep(5000);  // the reader writes what it has just read
}

void TranscriptOutput::echo(std::string_view typed) {
    // Keys typed ahead are echoed only once the prompt before them has gone
    // through the pipe, which may lead to this same terminal (`| tee`).
    if (outputUnseen_ && !typed.empty()) waitForReader();
    outputUnseen_ = false;
    std::size_t kept = 0;
    while (kept < echoed_.size() && kept < typed.size() && echoed_[kept] == typed[kept]) ++kept;
    std::string out;
    for (std::size_t i = kept; i < echoed_.size(); ++i) out += "\b \b";
    for (std::size_t i = kept; i < typed.size(); ++i) {
        appendUtf8(out, cp437Glyph(static_cast<unsigned char>(typed[i])));
    }
    echoed_.assign(typed);
    writeFully(echoFd_, out);
}

void TranscriptOutput::paint(Screen& screen, bool typing) {
    const std::string_view pending = screen.transcript();
    if (typing && pending.find('\n') == std::string::npos) {
        if (echoFd_ >= 0) echo(pending);
        return;
    }
    // The echo goes before the line arrives through the output, which may well
    // be shown on the same terminal.
    if (echoFd_ >= 0 && !echoed_.empty()) echo("");
    if (pending.empty()) return;
    // Line breaks stay line breaks; every other byte is its glyph, so no
    // control character from the game reaches the output.
    std::string out;
    out.reserve(pending.size() * 2);
    for (char c : pending) {
        if (c == '\n')
            out += '\n';
        else
            appendUtf8(out, cp437Glyph(static_cast<unsigned char>(c)));
    }
    atLineStart_ = pending.back() == '\n';
    screen.dropTranscript();  // all written: the model's copy is let go
    writeFully(outputFd_, out);
    outputUnseen_ = true;
}

void TranscriptOutput::finish(Screen& screen) {
    paint(screen, false);
    if (!atLineStart_) writeFully(outputFd_, "\n");
    atLineStart_ = true;
}

}  // namespace trudgemere
