#include "web/web_terminal.h"

#include "model/screen.h"
#include "web/page_bridge.h"

namespace trudgemere {

void WebTerminal::paint(Screen& screen) {
    page::writeToTerminal(painter_.paint(screen));
    screen.dropTranscript();  // the page shows cells; the plain transcript is let go
}

Key WebTerminal::readKey(Screen& screen) {
    paint(screen);
    for (;;) {
        if (const auto key = decoder_.nextKey()) return *key;
        const int timeout = decoder_.waitingForMore() ? KeyDecoder::escapeWaitMilliseconds : -1;
        const std::string bytes = page::waitForKeys(timeout);
        if (bytes.empty())
            decoder_.timeOut();
        else
            decoder_.feed(bytes);
    }
}

}  // namespace trudgemere
