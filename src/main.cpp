// The real program: the game on this machine's terminal, clock, random source,
// calendar, record files and print file. No command line, no environment.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "game/run_game.h"
#include "model/game.h"
#include "platform/print_file.h"
#include "platform/real_terminal.h"
#include "platform/record_folder.h"
#include "platform/system_clock.h"
#include "portable/clock_random.h"

namespace {

// A standard descriptor that was closed is opened on /dev/null, so that no
// record file opened later can take its number and receive the screen.
void openStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
    }
}

}  // namespace

int main() {
    using namespace trudgemere;
    openStandardDescriptors();
    RealTerminal terminal;
    SystemClock clock;
    ClockRandom random(clock);
    SystemCalendar calendar;
    RecordFolder files(".");
    PrintFile printer("JOBLIST.TXT");
    Game game(Platform{terminal, clock, random, calendar, files, printer});
    // A resize or a resume during a wait is repainted at once.
    clock.onInterrupted = [&] { terminal.serviceSignals(); };

    try {
        runGame(game);
    } catch (const InputClosed&) {
        terminal.finish(game.screen, false);
        std::fprintf(stderr, "trudgemere: %s\n", inputEndedNotice(files.saved()).c_str());
        return 1;
    } catch (const std::exception& error) {
        terminal.finish(game.screen, false);
        std::fprintf(stderr, "trudgemere: %s\n", error.what());
        return 1;
    }
    // The closing screen stays on the shell's screen after the program.
    terminal.finish(game.screen, true);
    return 0;
}
