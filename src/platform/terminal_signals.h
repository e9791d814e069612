// Puts the terminal back the way it was on every way out of the program: the
// break key, SIGTERM, SIGHUP, the fatal signals and around Ctrl-Z. Signal
// handlers can reach only process-wide state, so this one part of the program
// keeps its state at file scope; the handlers use async-signal-safe calls only.
#pragma once

#include <termios.h>

#include <string_view>

namespace trudgemere::terminal_signals {

// Installs the handlers. `inputFd` is put back to `original` (and to `raw` again
// after a resume) when `original` is given; `outputFd`, when not -1, shows the
// painted screen and gets the farewell bytes on the way out.
void install(int inputFd, const termios* original, const termios* raw, int outputFd);
// The bytes written to `outputFd` on the way out (at most 63): scroll region,
// colours and cursor back to normal.
void setFarewell(std::string_view bytes);
// Whether the screen has been painted since the last restore, so the farewell
// is due on the way out.
void setPainted(bool painted);
// Puts the terminal settings back and, when a screen was painted, writes the
// farewell. Safe to call more than once.
void restore();
// The original settings back, without writing anything (the normal end, which
// writes its own farewell first).
void restoreSettings();
// Raw mode again when it was left and the program is in the foreground once
// more, which no resume may have told: a shell's fg of a job that went on in
// the background sends none.
void takeBackRawMode();
// Readable after a resize or a resume; the waiting loop polls it next to the
// keyboard. -1 when the handlers are not installed.
int wakeFd();
// Drains the wake pipe and tells whether the window size changed, the
// program was resumed, or the farewell was written (before a stop) since the
// last call.
struct Events {
    bool resized = false;
    bool resumed = false;
    bool farewellWritten = false;
};
Events takeEvents();

}  // namespace trudgemere::terminal_signals
