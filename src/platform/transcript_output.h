// Output that is not a terminal (a file, a pipe, `| tee game.txt`): a plain
// UTF-8 transcript of what the game prints, without escape sequences. Each
// prompt is written before the game reads its answer. When the keys come from
// a terminal, the line being typed is echoed on that terminal only, and goes
// into the transcript as taken once it is finished. An answer that reaches
// past column 80 goes out a row at a time as the screen wraps it; an edit
// that takes back part of a row already written out has the answer written
// again as kept, on a new line, in the transcript and the echo alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/screen.h"

namespace trudgemere {

// Writes all of `bytes` to `fd`, waiting on a non-blocking descriptor; gives up
// quietly when the descriptor takes no more (output gone: the game goes on unseen).
void writeFully(int fd, std::string_view bytes);

class TranscriptOutput {
  public:
    // `outputFd` gets the transcript; `echoFd` is the terminal the keys are typed
    // on, or -1 when they do not come from a terminal.
    TranscriptOutput(int outputFd, int echoFd) : outputFd_(outputFd), echoFd_(echoFd) {}

    // Writes what the screen printed since the last call. With `typing` (a key of
    // the line being typed was just taken), the unfinished line stays out of the
    // transcript and is echoed on the terminal, so that editing keys work on it.
    void paint(Screen& screen, bool typing);
    // Everything written, ending with a line break.
    void finish(Screen& screen);

  private:
    // Brings the echo on the terminal from what it shows to `typed`.
    void echo(std::string_view typed);
    // Waits a little for the reader of a pipe to take what was written to it.
    void waitForReader();
    // Writes code page 437 text (not empty) to the output, the echo taken
    // off the terminal first.
    void write(std::string_view text);
    // The answer about to be typed starts at the cursor; `rowStart` is the
    // column of the output's line where it begins.
    void startAnswer(const Screen& screen, int rowStart);
    // The answer as the line editor keeps it: the cells from its start to the
    // cursor. Nothing when the cursor is before its start.
    std::optional<std::string> keptAnswer(const Screen& screen) const;
    // A paint in the middle of an answer: the rows it fills are written out,
    // the rest echoed; an edit that reaches back over a row written out has
    // the answer written again on the next line.
    void typeAnswer(Screen& screen);

    int outputFd_;
    int echoFd_;
    std::string echoed_;  // the line being typed as the terminal shows it
    bool atLineStart_ = true;
    bool outputUnseen_ = false;  // written since the last echo
    // Where the answer being typed starts on the screen (the cursor after its
    // prompt), and how often the screen had scrolled then.
    int answerRow_ = 1;
    int answerColumn_ = 1;
    std::uint64_t answerScrolls_ = 0;
    std::string answerWritten_;  // its characters in the output, which keeps them
    std::string answerRest_;     // its characters after those, as last painted
    int rowStart_ = 1;           // the output line's column where answerRest_ starts
};

}  // namespace trudgemere
