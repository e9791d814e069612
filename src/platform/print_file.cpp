#include "platform/print_file.h"

#include "platform/atomic_file.h"

namespace trudgemere {

std::string PrintFile::print(const std::string& bytes) {
    // A listing is replaced whole, like a record file, so a failed print never
    // leaves half a listing behind.
    const std::string failure = replaceFile(path_, bytes);
    if (failure.empty()) return "";
    return "cannot write " + path_ + ": " + failure;
}

}  // namespace trudgemere
