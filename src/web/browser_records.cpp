/*
 * Hands record files and the print listing to the page as whole byte strings, and turns a loaded
 * record into lines under the caller's limits.
 */
#include "web/browser_records.h"

#include "portable/record_lines.h"
#include "web/page_bridge.h"

namespace trudgemere {

Result<std::optional<RecordText>> BrowserRecordFiles::readLines(const std::string& name,
                                                                std::size_t maxLines,
                                                                std::size_t maxLineLength) {
    const Result<std::optional<std::string>> bytes = page::loadRecord(name);
    if (!bytes) return Failure{bytes.reason()};
    // A record that does not exist is an empty success; only storage that cannot be read is a
    // failure.
    if (!*bytes) return std::nullopt;
    RecordLines lines(maxLines, maxLineLength);
    lines.add((*bytes)->data(), (*bytes)->size());
    return lines.finish();
}

Outcome BrowserRecordFiles::replace(const std::string& name, const std::string& bytes) {
    return page::storeRecord(name, bytes);
}

Outcome DownloadPrinter::print(const std::string& bytes) {
    return page::offerDownload("JOBLIST.TXT", bytes);
}

}  // namespace trudgemere
