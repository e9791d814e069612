// The record files in a folder of the real disk (the current folder by default).
#pragma once

#include <string>

#include "game/platform.h"

namespace trudgemere {

class RecordFolder : public RecordFiles {
public:
    explicit RecordFolder(std::string folder = ".") : folder_(std::move(folder)) {}
    std::optional<std::vector<std::string>> readLines(const std::string& name, std::size_t maxLines,
                                                      std::size_t maxLineLength,
                                                      std::string& error) override;
    std::string replace(const std::string& name, const std::string& bytes) override;

private:
    std::string folder_;
};

}  // namespace trudgemere
