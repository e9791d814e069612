// The plain transcript of what the game prints, as output that is not a
// terminal gets it (a file, a pipe, `| tee game.txt`) and as the page's
// announcements for a screen reader read it: the text printed, a line break
// at every new row, no cells, colours or escape sequences. Each prompt goes
// out before the game reads its answer. The line being typed stays out until
// it is finished, and then goes out as the line editor kept it, read from the
// screen's cells; an answer that reaches past column 80 goes out a row at a
// time as the screen wraps it, and an edit that takes back part of a row
// already written out has the answer written again as kept, on a new line.
// Where the transcript goes, and whether the typing is echoed somewhere
// meanwhile, is the subclass's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/screen.h"

namespace trudgemere {

class PlainTranscript {
  public:
    virtual ~PlainTranscript() = default;

    // Writes what the screen printed since the last call. With `typing` (a key
    // of the line being typed was just taken), the unfinished line stays out
    // of the transcript and is echoed, so that editing keys work on it.
    void paint(Screen& screen, bool typing);
    // Everything written, ending with a line break.
    void finish(Screen& screen);
    // The characters of the answer being typed that are not written out yet,
    // as last painted (code page 437).
    std::string_view unwrittenAnswer() const { return answerRest_; }

  protected:
    // Code page 437 text (not empty) for the transcript.
    virtual void output(std::string_view text) = 0;
    // Shows the unfinished answer as `typed` wherever it is echoed.
    virtual void echo(std::string_view typed) { (void)typed; }
    // Takes the echo away, when something is echoed.
    virtual void clearEcho() {}

  private:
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

    bool atLineStart_ = true;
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
