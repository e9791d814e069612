#include "platform/print_file.h"

namespace trudgemere {

std::string PrintFile::print(const std::string&) { return "printing is not available yet"; }

}  // namespace trudgemere
