// The record files and the printer of the game in a browser: TR.TXT, TR2.TXT
// and TR3.TXT kept byte for byte in the browser's storage, where they outlive
// the page; the print file offered to the player as a download.
#pragma once

#include "model/platform.h"

namespace trudgemere {

class BrowserRecordFiles : public RecordFiles {
  public:
    // The stored bytes, split into lines as the record files on disk are.
    Result<std::optional<RecordText>> readLines(const std::string& name, std::size_t maxLines,
                                                std::size_t maxLineLength) override;
    // Stores the new bytes in one step of the storage: a page closed at any
    // moment leaves the old file or the new one, whole.
    Outcome replace(const std::string& name, const std::string& bytes) override;
};

class DownloadPrinter : public Printer {
  public:
    // Offers the listing as a download named JOBLIST.TXT.
    Outcome print(const std::string& bytes) override;
};

}  // namespace trudgemere
