// Output that is not a terminal (a file, a pipe, `| tee game.txt`): the plain
// transcript of portable/plain_transcript.h in UTF-8. When the keys come from
// a terminal, the line being typed is echoed on that terminal only, and goes
// into the transcript as taken once it is finished.
#pragma once

#include <string>
#include <string_view>

#include "portable/plain_transcript.h"

namespace trudgemere {

// Writes all of `bytes` to `fd`, waiting on a non-blocking descriptor; gives up
// quietly when the descriptor takes no more (output gone: the game goes on unseen).
void writeFully(int fd, std::string_view bytes);

class TranscriptOutput : public PlainTranscript {
  public:
    // `outputFd` gets the transcript; `echoFd` is the terminal the keys are typed
    // on, or -1 when they do not come from a terminal.
    TranscriptOutput(int outputFd, int echoFd) : outputFd_(outputFd), echoFd_(echoFd) {}

  private:
    // Writes code page 437 text to the output, the echo taken off the
    // terminal first.
    void output(std::string_view text) override;
    // Brings the echo on the terminal from what it shows to `typed`.
    void echo(std::string_view typed) override;
    void clearEcho() override;
    // Waits a little for the reader of a pipe to take what was written to it.
    void waitForReader();

    int outputFd_;
    int echoFd_;
    std::string echoed_;         // the line being typed as the terminal shows it
    bool outputUnseen_ = false;  // written since the last echo
};

}  // namespace trudgemere
