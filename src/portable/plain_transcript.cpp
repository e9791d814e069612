#include "portable/plain_transcript.h"

#include <algorithm>

namespace trudgemere {

void PlainTranscript::write(std::string_view text) {
    output(text);
    atLineStart_ = text.back() == '\n';
}

void PlainTranscript::startAnswer(const Screen& screen, int rowStart) {
    answerRow_ = screen.cursorRow();
    answerColumn_ = screen.cursorColumn();
    answerScrolls_ = screen.scrollCount();
    answerWritten_.clear();
    answerRest_.clear();
    rowStart_ = rowStart;
}

std::optional<std::string> PlainTranscript::keptAnswer(const Screen& screen) const {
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

void PlainTranscript::typeAnswer(Screen& screen) {
    // The answer is read from the screen's cells, which take back Backspace
    // and Esc in full; the model's transcript of the typing is let go.
    std::optional<std::string> kept = keptAnswer(screen);
    screen.dropTranscript();
    if (!kept) {
        // Taken back past its start as the output has it (a game carried on
        // in the middle of a line, its first paint after the typing): the
        // row as the screen shows it, up to the cursor, goes on on a new line.
        if (!atLineStart_) write("\n");
        echo("");
        startAnswer(screen, 1);
        answerColumn_ = 1;
        kept = keptAnswer(screen);
    }
    if (!kept->starts_with(answerWritten_)) {
        // An edit reached back over a row of the answer already written out,
        // which the output cannot take back: the answer as kept is written
        // again from the start of the next line (every row written ends one).
        echo("");
        answerWritten_.clear();
        rowStart_ = 1;
    }
    // Each row the answer fills is written out as the screen wraps it; the
    // row being typed is echoed, where editing keys work on it.
    for (auto room = static_cast<std::size_t>(Screen::columns + 1 - rowStart_);
         kept->size() - answerWritten_.size() >= room; room = Screen::columns) {
        const std::string row = kept->substr(answerWritten_.size(), room);
        write(row + '\n');
        answerWritten_ += row;
        rowStart_ = 1;
    }
    answerRest_ = kept->substr(answerWritten_.size());
    echo(answerRest_);
}

void PlainTranscript::paint(Screen& screen, bool typing) {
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
    } else {
        clearEcho();
    }
    // The next answer starts at the cursor, where the prompt left it.
    startAnswer(screen, screen.cursorColumn());
}

void PlainTranscript::finish(Screen& screen) {
    paint(screen, false);
    if (!atLineStart_) output("\n");
    atLineStart_ = true;
}

}  // namespace trudgemere
