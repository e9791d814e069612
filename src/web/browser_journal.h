// The journal of the game in progress in the browser's storage, beside the
// record files: TRJOURNAL.TXT, one string of local storage that each entry
// rewrites whole (web/page.js keeps it). Local storage writes are done when
// the call returns, so an entry appended is kept however the tab then ends.
//
// One tab of the site at a time holds the game (the page's Web Lock); a tab
// whose game another tab took over writes nothing more: its next entry stops
// the game there with GameMoved.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/outcome.h"
#include "portable/journaled_platform.h"

namespace trudgemere {

// Thrown by BrowserJournal::append once another tab has taken the game over:
// this tab's game stops without taking or writing anything more.
struct GameMoved : std::runtime_error {
    GameMoved() : std::runtime_error("the game moved to another tab") {}
};

class BrowserJournal : public JournalSink {
  public:
    // The journal's name as the player sees it.
    static constexpr std::string_view name = "TRJOURNAL.TXT";

    // The journal's text; nullopt when there is none; a failure when the
    // storage cannot be read.
    Result<std::optional<std::string>> read();
    // Keeps the first `bytes` bytes only: a journal carried on goes on after
    // its last whole entry.
    Outcome keepFirst(std::size_t bytes);
    // Appends the line, or says why it could not. Throws GameMoved when this
    // tab no longer holds the game, and never writes again after that.
    Outcome append(std::string_view line) override;
    // Moves the journal, untouched, to a dated name of its own
    // ("TRJOURNAL-2026-12-25-1702.TXT"), never over another one, so that a
    // new game begins with none. The dated name, or why it could not be moved
    // (then it is where it was).
    Result<std::string> setAside();
    // Removes the journal: the game it kept is over.
    Outcome remove();

  private:
    bool moved_ = false;
};

}  // namespace trudgemere
