/*
 * Each paint goes out twice, as the painter's bytes to the terminal and as transcript text to the
 * page's speech. Keys come back through the decoder, and the page is waited on only when the
 * decoder has no key ready.
 */
#include "web/web_terminal.h"

#include <algorithm>

#include "model/cp437.h"
#include "model/screen.h"
#include "web/page_bridge.h"

namespace trudgemere {

void PageTranscript::output(std::string_view text) {
    // Code page 437 glyphs, the line breaks kept as line breaks.
    for (std::size_t start = 0; start <= text.size();) {
        // Without a further line break, find gives npos and min cuts it to the size; start then
        // passes the size and ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        text_ += toUtf8(text.substr(start, end - start));
        if (end < text.size()) text_ += '\n';
        start = end + 1;
    }
}

void WebTerminal::paint(Screen& screen) {
    page::writeToTerminal(painter_.paint(screen));
    transcript_.paint(screen, typing_);
    speak();
}

void WebTerminal::finish(Screen& screen) {
    page::writeToTerminal(painter_.paint(screen));
    typing_ = false;
    transcript_.finish(screen);
    speak();
}

void WebTerminal::speak() {
    page::speak(transcript_.take(), toUtf8(transcript_.unwrittenAnswer()));
}

Key WebTerminal::readKey(Screen& screen) {
    paint(screen);
    for (;;) {
        if (const auto key = decoder_.nextKey()) {
            // Remembered for the next paint, which passes it to the transcript: Enter ends the
            // line being typed.
            typing_ = key->kind != Key::Kind::enter;
            return *key;
        }
        // -1 waits for ever; the short wait applies only while the decoder holds an unfinished
        // sequence, which an empty answer then settles through timeOut.
        const int timeout = decoder_.waitingForMore() ? KeyDecoder::escapeWaitMilliseconds : -1;
        const std::string bytes = page::waitForKeys(timeout);
        if (bytes.empty())
            decoder_.timeOut();
        else
            decoder_.feed(bytes);
    }
}

}  // namespace trudgemere
