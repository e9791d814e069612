#include "web/browser_records.h"

#include "portable/record_lines.h"
#include "web/page_bridge.h"

namespace trudgemere {

std::optional<RecordText> BrowserRecordFiles::readLines(const std::string& name,
                                                        std::size_t maxLines,
                                                        std::size_t maxLineLength,
                                                        std::string& error) {
    const std::optional<std::string> bytes = page::loadRecord(name, error);
    if (!bytes) return std::nullopt;
    RecordLines lines(maxLines, maxLineLength);
    lines.add(bytes->data(), bytes->size());
    return lines.finish();
}

std::string BrowserRecordFiles::replace(const std::string& name, const std::string& bytes) {
    return page::storeRecord(name, bytes);
}

std::string DownloadPrinter::print(const std::string& bytes) {
    return page::offerDownload("JOBLIST.TXT", bytes);
}

}  // namespace trudgemere
