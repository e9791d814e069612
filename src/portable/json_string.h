// Text as a JSON string, for the programs that write JSON: the lab's report,
// the server's room status, the test tools.
#pragma once

#include <string>
#include <string_view>

namespace trudgemere {

// `text` quoted, with '"', '\' and control characters escaped; other bytes
// (UTF-8) as they are.
std::string jsonString(std::string_view text);

}  // namespace trudgemere
