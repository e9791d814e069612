// The printer of the catalogue listing: a print file, "JOBLIST.TXT" in the
// current folder unless another path is given.
#pragma once

#include <string>

#include "model/platform.h"

namespace trudgemere {

class PrintFile : public Printer {
  public:
    explicit PrintFile(std::string path = "JOBLIST.TXT") : path_(std::move(path)) {}
    // Replaces the print file with the listing, whole or not at all: the bytes
    // go to a new temporary file beside it, which is flushed to disk and renamed
    // over the old one (keeping the old one's permissions). On failure the
    // temporary file is removed, the old file is left as it was, and the
    // failure says why (the system's reason).
    Outcome print(const std::string& bytes) override;

  private:
    std::string path_;
};

}  // namespace trudgemere
