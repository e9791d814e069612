// The terminal on the web page: the painter's bytes go to xterm.js, and the
// bytes xterm.js sends for the keys go through the same key decoder as a real
// terminal's. Waiting for a key suspends the game until the page has one.
#pragma once

#include "model/platform.h"
#include "portable/key_decoder.h"
#include "portable/screen_painter.h"

namespace trudgemere {

class WebTerminal : public Terminal {
  public:
    // Sends the cells that changed, in the PC palette's 24-bit colours, with
    // every sequence the painter knows: xterm.js has them all.
    void paint(Screen& screen) override;
    // Paints, then waits for the next key without using the processor. A lone
    // Esc is told from the start of a longer key by a short wait for more.
    Key readKey(Screen& screen) override;

  private:
    KeyDecoder decoder_;
    ScreenPainter painter_{ColourMode::trueColour, TerminalCapabilities::all()};
};

}  // namespace trudgemere
