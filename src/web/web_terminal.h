// The terminal on the web page: the painter's bytes go to xterm.js, and the
// bytes xterm.js sends for the keys go through the same key decoder as a real
// terminal's. Waiting for a key suspends the game until the page has one. The
// plain transcript of the same paints, the lines a pipe would get, goes to the
// page too, for a screen reader.
#pragma once

#include <string>
#include <string_view>

#include "model/platform.h"
#include "portable/key_decoder.h"
#include "portable/plain_transcript.h"
#include "portable/screen_painter.h"

namespace trudgemere {

// The transcript as UTF-8 text kept until the page takes it.
class PageTranscript : public PlainTranscript {
  public:
    std::string take() { return std::move(text_); }

  private:
    void output(std::string_view text) override;

    std::string text_;
};

class WebTerminal : public Terminal {
  public:
    // Sends the cells that changed, in the PC palette's 24-bit colours, with
    // every sequence the painter knows: xterm.js has them all.
    void paint(Screen& screen) override;
    // Paints, then waits for the next key without using the processor. A lone
    // Esc is told from the start of a longer key by a short wait for more.
    Key readKey(Screen& screen) override;
    // The last paint, the transcript ended with a line break.
    void finish(Screen& screen);

  private:
    // The transcript since the last paint, and the answer being typed, to the page.
    void speak();

    KeyDecoder decoder_;
    PageTranscript transcript_;
    bool typing_ = false;  // the last key taken belongs to an unfinished line
    ScreenPainter painter_{ColourMode::trueColour, TerminalCapabilities::all()};
};

}  // namespace trudgemere
