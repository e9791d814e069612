#include "platform/transcript_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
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

void TranscriptOutput::write(std::string_view text) {
    // The echo goes before the text arrives through the output, which may well
    // be shown on the same terminal.
    if (echoFd_ >= 0 && !echoed_.empty()) echo("");
    std::string out;
    out.reserve(text.size() * 2);
    appendGlyphs(out, text);
    atLineStart_ = text.back() == '\n';
    writeFully(outputFd_, out);
    outputUnseen_ = true;
}

void TranscriptOutput::startAnswer(const Screen& screen, int rowStart) {
    answerRow_ = screen.cursorRow();
    answerColumn_ = screen.cursorColumn();
    answerScrolls_ = screen.scrollCount();
    answerWritten_.clear();
    answerRest_.clear();
    rowStart_ = rowStart;
}

std::optional<std::string> TranscriptOutput::keptAnswer(const Screen& screen) const {
    constexpr long columns = Screen::columns;
    const auto scrolled = static_cast<long>(screen.scrollCount() - answerScrolls_);
    const long from = (answerRow_ - 1 - scrolled) * columns + (answerColumn_ - 1);
    const long to = (screen.cursorRow() - 1) * columns + (screen.cursorColumn() - 1);
    if (from < 0 || to < from) return std::nullopt;
    std::string kept;
    for (long at = from; at < to;) {
        const long row = at / columns, column = at % columns;
        const long piece = std::min(to - at, columns - column);
        kept += screen.rowView(static_cast<int>(row + 1))
                    .substr(static_cast<std::size_t>(column), static_cast<std::size_t>(piece));
        at += piece;
    }
    return kept;
}

void TranscriptOutput::typeAnswer(Screen& screen) {
    // The answer is read from the screen's cells, which take back Backspace
    // and Esc in full; the model's transcript of the typing is let go.
    std::optional<std::string> kept = keptAnswer(screen);
    screen.dropTranscript();
    if (!kept) {
        // Taken back past its start as the output has it (a game carried on
        // in the middle of a line, its first paint after the typing): the
        // row as the screen shows it, up to the cursor, goes on on a new line.
        if (!atLineStart_) write("\n");
        if (echoFd_ >= 0) echo("");
        startAnswer(screen, 1);
        answerColumn_ = 1;
        kept = keptAnswer(screen);
    }
    if (!kept->starts_with(answerWritten_)) {
        // An edit reached back over a row of the answer already written out,
        // which the output cannot take back: the answer as kept is written
        // again from the start of the next line (every row written ends one).
        if (echoFd_ >= 0) echo("");
        answerWritten_.clear();
        rowStart_ = 1;
    }
    // Each row the answer fills is written out as the screen wraps it; the
    // row being typed is echoed on the terminal, where editing keys work on it.
    for (auto room = static_cast<std::size_t>(Screen::columns + 1 - rowStart_);
         kept->size() - answerWritten_.size() >= room; room = Screen::columns) {
        const std::string row = kept->substr(answerWritten_.size(), room);
        write(row + '\n');
        answerWritten_ += row;
        rowStart_ = 1;
    }
    answerRest_ = kept->substr(answerWritten_.size());
    if (echoFd_ >= 0) echo(answerRest_);
}

void TranscriptOutput::paint(Screen& screen, bool typing) {
    if (typing) {
        typeAnswer(screen);
        return;
    }
    // An answer just ended: what of it was not yet written goes before its
    // Enter's line break and whatever followed.
    const std::string text = answerRest_ + std::string(screen.transcript());
    screen.dropTranscript();  // all written: the model's copy is let go
    if (!text.empty()) {
        write(text);
    } else if (echoFd_ >= 0 && !echoed_.empty()) {
        echo("");
    }
    // The next answer starts at the cursor, where the prompt left it.
    startAnswer(screen, screen.cursorColumn());
}

void TranscriptOutput::finish(Screen& screen) {
    paint(screen, false);
    if (!atLineStart_) writeFully(outputFd_, "\n");
    atLineStart_ = true;
}

}  // namespace trudgemere
