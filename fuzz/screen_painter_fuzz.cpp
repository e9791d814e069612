// The painter's bytes played into a small terminal of one of the tested
// profiles (xterm's, GNU screen's, the Linux console's, a plain VT100's ...) after any run
// of screen operations (writing, colours, cursor moves, scrolling, clearing,
// a forgotten or too-small terminal), in a window of just the screen's size,
// of 24 rows or a larger one: after every paint the terminal must
// show exactly the screen model, glyph for glyph, each non-blank cell in its
// colour, with the cursor where the model has it, and nothing outside the
// screen painted. The painter must send only the controls the virtual
// terminal knows and the profile lists (erases and repeats among them), and
// no raw control byte.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "model/screen.h"
#include "portable/screen_painter.h"
#include "testing/terminal_profiles.h"
#include "testing/virtual_terminal.h"

using namespace trudgemere;

namespace {

// A fault or a difference from the model stops the fuzzer with the input saved.
void checkShows(const testing::VirtualTerminal& terminal, const Screen& screen, ColourMode mode,
                int rows) {
    if (!terminal.faults().empty() ||
        !testing::differenceFrom(terminal, screen, mode, rows).empty()) {
        std::abort();
    }
}

}  // namespace

// The first byte picks 16 colours, 256 or 24-bit, the window (80 x 25,
// 80 x 24 or 100 x 30) and the terminal's profile; then each byte is an operation,
// some taking the next byte as their argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Some hundreds of operations reach every state; longer inputs only slow the search.
    size = std::min<std::size_t>(size, 512);
    const ColourMode mode = static_cast<ColourMode>(data[0] % 3);
    struct {
        int columns, rows;
    } const windows[] = {{80, 25}, {80, 24}, {100, 30}};
    const auto window = windows[(data[0] / 3) % 3];
    constexpr std::size_t profiles = std::size(testing::terminalProfiles);
    const TerminalCapabilities capabilities =
        testing::terminalProfiles[(data[0] / 9) % profiles].capabilities;
    const int rows = std::min(window.rows, int{Screen::rows});
    ScreenPainter painter(mode, capabilities);
    painter.setWindow(window.columns, window.rows);
    Screen screen;
    testing::VirtualTerminal terminal(window.rows, window.columns, capabilities);
    bool painted = false;
    const auto paint = [&] {
        terminal.feed(painter.paint(screen));
        checkShows(terminal, screen, mode, rows);
        painted = true;
    };
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t op = data[i];
        const std::uint8_t arg = i + 1 < size ? data[i + 1] : 0;
        switch (op % 12) {
            case 0:
                paint();
                break;
            case 1:
                screen.setColour(arg % 16);
                ++i;
                break;
            case 2:
                screen.moveCursor(1 + arg % 25, 1 + (arg * 7) % 80);
                ++i;
                break;
            case 3:
                screen.writeText(std::string(1, static_cast<char>(arg)));
                ++i;
                break;
            case 4:
                screen.writeText(std::string(1 + arg % 90, static_cast<char>(arg ^ 0x55)));
                ++i;
                break;
            case 5:
                screen.newLine();
                break;
            case 6:
                for (int k = 0; k < 1 + arg % 30; ++k) screen.newLine();
                ++i;
                break;
            case 7:
                screen.clear();
                break;
            case 8:
                screen.writeItem(std::string(1 + arg % 100, static_cast<char>(arg)));
                ++i;
                break;
            case 9:
                screen.eraseBack();
                break;
            case 10:
                painter.forget();
                break;
            case 11:
                // A window too small for a while: its notice, then a whole paint.
                terminal.feed(painter.tooSmallNotice(window.columns, window.rows));
                painted = false;
                break;
        }
    }
    paint();
    (void)painted;
    return 0;
}
