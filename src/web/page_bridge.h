// The calls from the game into its web page (web/page.js, reached as
// Module.page). Everything the browser platform asks of the browser goes
// through here, so that the rest of src/web/ is plain C++.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/outcome.h"

namespace trudgemere::page {

// Sends bytes (UTF-8 text and escape sequences) to the terminal on the page.
void writeToTerminal(std::string_view bytes);
// Gives the page the plain transcript's text printed since the last call
// (UTF-8, lines ended by "\n", the last one perhaps unfinished) and the
// answer being typed after it, for a screen reader.
void speak(std::string_view text, std::string_view typed);
// Waits, without using the processor, until the keyboard has sent something or
// `timeoutMilliseconds` have passed (a negative timeout waits for ever). Returns
// the bytes typed since the last call, UTF-8 as the terminal sends them; empty
// after a timeout. Only this and sleepMilliseconds let the page run meanwhile.
std::string waitForKeys(int timeoutMilliseconds);
// Lets the page run for this long, the game suspended.
void sleepMilliseconds(double milliseconds);

// The local time of day, in seconds since midnight.
double secondsSinceMidnight();
// A clock that only goes forward, in milliseconds since the page loaded.
double monotonicMilliseconds();
// The year of the local date.
int currentYear();

// The stored bytes of a record file, nullopt when there are none; a failure
// when the storage could not be read at all.
Result<std::optional<std::string>> loadRecord(std::string_view name);
// Stores the bytes of a record file in one step: the old bytes or the new ones
// are kept, never a mix. Done, or why not.
Outcome storeRecord(std::string_view name, std::string_view bytes);
// Offers the bytes to the player as a download with this file name. Done when
// the browser took it, else why not.
Outcome offerDownload(std::string_view fileName, std::string_view bytes);

// The journal of the game in progress, kept by the page in local storage
// beside the record files. Its text, nullopt when there is none; a failure
// when the storage cannot be read.
Result<std::optional<std::string>> loadJournal();
// Appends the line to the journal, kept once this returns. Done, or why not;
// the page refuses once this tab no longer holds the game.
Outcome appendJournal(std::string_view line);
// Keeps the first `bytes` bytes of the journal only.
Outcome keepJournalStart(std::size_t bytes);
// Moves the journal, untouched, to a dated name of its own: that name, or
// why it could not be moved.
Result<std::string> setJournalAside();
// Removes the journal.
Outcome removeJournal();
// True while this tab holds the game: false once another tab has taken it
// over, and for ever after.
bool holdsGame();

// Offers, beside the terminal, to resume the unfinished game described
// ("year 14 of 31: Ann, Bob") or to begin a new one, and waits for the
// choice: true to resume.
bool offerResume(std::string_view description);
// Shows one line beside the terminal, for the player to read while the game
// goes on.
void tell(std::string_view line);
// The game has ended: the page says so and offers a new one.
void gameOver();

}  // namespace trudgemere::page
