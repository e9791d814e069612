#include "platform/print_file.h"

#include "platform/atomic_file.h"

namespace trudgemere {

Outcome PrintFile::print(const std::string& bytes) {
    // A listing is replaced whole, like a record file, so a failed print never
    // leaves half a listing behind.
    const Outcome written = replaceFile(path_, bytes);
    if (written) return written;
    return Failure{"cannot write " + path_ + ": " + written.reason()};
}

}  // namespace trudgemere
