// The printer of the catalogue listing: a print file in the current folder.
#pragma once

#include <string>

#include "game/platform.h"

namespace trudgemere {

class PrintFile : public Printer {
public:
    explicit PrintFile(std::string path = "JOBLIST.TXT") : path_(std::move(path)) {}
    std::string print(const std::string& bytes) override;

private:
    std::string path_;
};

}  // namespace trudgemere
