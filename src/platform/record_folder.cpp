#include "platform/record_folder.h"

namespace trudgemere {

std::optional<std::vector<std::string>> RecordFolder::readLines(const std::string&, std::size_t,
                                                                std::size_t, std::string&) {
    return std::nullopt;
}

std::string RecordFolder::replace(const std::string&, const std::string&) {
    return "saving is not available yet";
}

}  // namespace trudgemere
