// The line editor and the answer rules of text and number input, on any bytes:
// the bytes are turned into key presses (some of them editing keys), typed at a
// prompt anywhere on the screen, and the answers are checked for what must hold.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/line_input.h"
#include "testing/test_platform.h"

using namespace trudgemere;
using namespace trudgemere::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string text = textAnswer(bytes);
    if (text.size() > bytes.size()) std::abort();
    // The answer is a piece of the line: a quoted one holds no quote, an
    // unquoted one no comma.
    if (bytes.find(text) == std::string::npos) std::abort();
    const std::size_t first =
        bytes.find_first_not_of(" \t");  // the blanks an answer may start with
    const bool quoted = first != std::string::npos && bytes[first] == '"';
    if (text.find(quoted ? '"' : ',') != std::string::npos) std::abort();
    const float number = numberAnswer(bytes);
    if (std::isnan(number) || std::isinf(number)) std::abort();
    // Blanks ahead of an answer change neither answer.
    if (numberAnswer("  " + bytes) != number) std::abort();
    if (!quoted && textAnswer("  " + bytes) != text) std::abort();

    TestGame t;
    if (size > 0) t.game.screen.moveCursor(1 + data[0] % 25, 1 + data[size - 1] % 80);
    for (std::uint8_t byte : bytes) {
        switch (byte) {
            case 0x08:
                t.keyboard.press({Key::Kind::backspace, 0});
                break;
            case 0x02:
                t.keyboard.press({Key::Kind::left, 0});
                break;
            case 0x1B:
                t.keyboard.press({Key::Kind::escape, 0});
                break;
            case 0x0D:
                t.keyboard.press({Key::Kind::enter, 0});
                break;
            default:
                t.keyboard.pressCharacter(byte);
        }
    }
    t.keyboard.press({Key::Kind::enter, 0});
    while (t.keyboard.keysLeft() > 0) {
        const std::string line = readLine(t.game, "Prompt:", size % 2 == 0);
        if (line.size() > maxLineLength) std::abort();
        const Screen& screen = t.game.screen;
        if (screen.cursorRow() < 1 || screen.cursorRow() > 25 || screen.cursorColumn() != 1) {
            std::abort();
        }
    }
    return 0;
}
