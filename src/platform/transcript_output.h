// Output that is not a terminal (a file, a pipe, `| tee game.txt`): a plain
// UTF-8 transcript of what the game prints, without escape sequences. Each
// prompt is written before the game reads its answer. When the keys come from
// a terminal, the line being typed is echoed on that terminal only, and goes
// into the transcript as taken once it is finished.
#pragma once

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

    int outputFd_;
    int echoFd_;
    std::string echoed_;  // the line being typed as the terminal shows it
    bool atLineStart_ = true;
    bool outputUnseen_ = false;  // written since the last echo
};

}  // namespace trudgemere
