#include "web/browser_journal.h"

#include "web/page_bridge.h"

namespace trudgemere {

Result<std::optional<std::string>> BrowserJournal::read() {
    return page::loadJournal();
}

Outcome BrowserJournal::keepFirst(std::size_t bytes) {
    return page::keepJournalStart(bytes);
}

Outcome BrowserJournal::append(std::string_view line) {
    // The page refuses too once the game has moved; this side asks first, and
    // does not ask again once it has been told.
    if (moved_ || !page::holdsGame()) {
        moved_ = true;
        throw GameMoved();
    }
    Outcome appended = page::appendJournal(line);
    if (!appended && !page::holdsGame()) {
        moved_ = true;
        throw GameMoved();
    }
    return appended;
}

Result<std::string> BrowserJournal::setAside() {
    return page::setJournalAside();
}

Outcome BrowserJournal::remove() {
    return page::removeJournal();
}

}  // namespace trudgemere
