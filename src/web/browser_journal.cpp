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
    return page::appendJournal(line);
}

Result<std::string> BrowserJournal::setAside() {
    return page::setJournalAside();
}

Outcome BrowserJournal::remove() {
    return page::removeJournal();
}

}  // namespace trudgemere
