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

namespace {

// Code page 437 text as UTF-8 glyphs, line breaks kept: no control character
// from the game reaches the output.
void appendGlyphs(std::string& out, std::string_view cp437) {
    for (char c : cp437) {
        if (c == '\n')
            out += '\n';
        else
            appendUtf8(out, cp437Glyph(static_cast<unsigned char>(c)));
    }
}

}  // namespace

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
    if (echoFd_ < 0) return;
    // Keys typed ahead are echoed only once the prompt before them has gone
    // through the pipe, which may lead to this same terminal (`| tee`).
    if (outputUnseen_ && !typed.empty()) waitForReader();
    outputUnseen_ = false;
    std::size_t kept = 0;
    while (kept < echoed_.size() && kept < typed.size() && echoed_[kept] == typed[kept]) ++kept;
    std::string out;
    for (std::size_t i = kept; i < echoed_.size(); ++i) out += "\b \b";
    appendGlyphs(out, typed.substr(kept));
    echoed_.assign(typed);
    writeFully(echoFd_, out);
}

void TranscriptOutput::clearEcho() {
    if (echoFd_ >= 0 && !echoed_.empty()) echo("");
}

void TranscriptOutput::output(std::string_view text) {
    // The echo goes before the text arrives through the output, which may well
    // be shown on the same terminal.
    clearEcho();
    std::string out;
    out.reserve(text.size() * 2);
    appendGlyphs(out, text);
    writeFully(outputFd_, out);
    outputUnseen_ = true;
}

}  // namespace trudgemere
