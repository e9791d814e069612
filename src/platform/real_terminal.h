// The program's terminal: standard input and output. A terminal on input is
// read in raw mode and decoded key by key; a terminal on output is painted cell
// by cell on its alternate screen. A file or pipe on input is read as lines of
// UTF-8, and a file or pipe on output gets a plain UTF-8 transcript, so any of
// the four combinations works.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

#include "model/platform.h"
#include "platform/transcript_output.h"
#include "portable/key_decoder.h"
#include "portable/line_keys.h"
#include "portable/screen_painter.h"

namespace trudgemere {

class RealTerminal : public Terminal {
  public:
    // Takes over the descriptors: raw mode (no line editing, no echo, the break
    // key kept) on a terminal input, switched without a flush so that keys
    // typed ahead survive, and the handlers that put it back on every way out.
    explicit RealTerminal(int inputFd = STDIN_FILENO, int outputFd = STDOUT_FILENO);
    // Puts the terminal settings back if finish was not called.
    ~RealTerminal() override;
    RealTerminal(const RealTerminal&) = delete;
    RealTerminal& operator=(const RealTerminal&) = delete;

    void paint(Screen& screen) override;
    // Waits without using the processor for the next key, repainting after a
    // resize or a resume. Throws InputClosed when the input has ended.
    Key readKey(Screen& screen) override;
    // Repaints the last screen painted if the window was resized or the program
    // resumed meanwhile (called by the clock when a signal breaks into a wait).
    void serviceSignals();
    // The end of the program: the terminal's settings as they were, and the
    // terminal back on the shell's screen. With `keepScreen` (the normal end) the
    // screen is written there once more, colours reset and the cursor below it,
    // so that it stays after the program.
    void finish(Screen& screen, bool keepScreen);

  private:
    void write(std::string_view bytes);
    void paintCells(const Screen& screen);
    void measureWindow();
    // Drains the signal wake-ups; after a resize or a resume the next paint is whole.
    void takeSignalEvents();
    bool fitsScreen() const;
    std::optional<Key> queuedKey();
    // Reads what the keyboard has; false when the input has ended. Keys typed
    // while the window is too small for the screen, or not to be kept, are let go.
    bool readInput(bool keep);
    // Reads what has been typed and is waiting, without waiting for more.
    void takeWaitingInput(bool keep);

    int inputFd_;
    int outputFd_;
    bool inputIsTerminal_;
    bool outputIsTerminal_;
    bool finished_ = false;
    bool inputEnded_ = false;
    bool onAlternateScreen_ = false;
    bool paintSkipped_ = false;  // a paint came while in the background
    bool typing_ = false;        // the last key taken belongs to an unfinished line
    KeyDecoder decoder_;
    LineKeys lineKeys_;
    ColourMode colourMode_;
    ScreenPainter painter_;
    int echoFd_ = -1;  // the keyboard's terminal when the output is not one, else -1
    bool ownsEchoFd_ = false;
    TranscriptOutput transcript_;
    Screen* lastScreen_ = nullptr;
    int windowColumns_ = 0;
    int windowRows_ = 0;
    bool noticeShown_ = false;     // the notice for this window size is on the terminal
    bool windowTooSmall_ = false;  // the notice is up, and keys typed are not the game's
    double lastKeyByteAt_ = 0;     // monotonic seconds of the last byte of an unfinished key
};

}  // namespace trudgemere
