#include "platform/terminfo_capabilities.h"

#include <string>
#include <string_view>

// Last: the terminfo header defines a macro for every capability's long name.
#include <term.h>

namespace trudgemere {

namespace {

// A string capability of the current entry, or null when it has none.
const char* entryString(const char* name) {
    const char* value = tigetstr(name);
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// The capability's sequence for these parameters, without padding ("$<5>"),
// or "" when the entry has no such capability.
template <typename... Parameters>
std::string expanded(const char* name, Parameters... parameters) {
    const char* format = entryString(name);
    if (format == nullptr) return "";
    const char* bytes = tiparm(format, parameters...);
    if (bytes == nullptr) return "";
    std::string out;
    for (std::string_view rest = bytes; !rest.empty();) {
        if (rest.starts_with("$<")) {
            const auto close = rest.find('>');
            if (close != std::string_view::npos) {
                rest.remove_prefix(close + 1);
                continue;
            }
        }
        out += rest.front();
        rest.remove_prefix(1);
    }
    return out;
}

}  // namespace

TerminalCapabilities terminfoCapabilities(const char* term) {
    TerminalCapabilities plain = TerminalCapabilities::vt100();
    if (term == nullptr || term[0] == '\0') return plain;
    int status = 0;
    // No descriptor: only the entry is wanted, not the terminal's settings or size.
    if (setupterm(term, -1, &status) != 0 || status != 1) return plain;  // 0: OK
    TerminalCapabilities found;
    found.backColourErase = tigetflag("bce") > 0;
    found.eraseCharacters = expanded("ech", 5) == "\x1b[5X";
    found.repeat = expanded("rep", 'x', 5) == "x\x1b[4b";
    found.columnRowAddress = expanded("hpa", 4) == "\x1b[5G" && expanded("vpa", 4) == "\x1b[5d";
    found.scrollRegion = expanded("csr", 0, 23) == "\x1b[1;24r";
    found.scrollUpDown = expanded("indn", 5) == "\x1b[5S" && expanded("rin", 5) == "\x1b[5T";
    found.insertDeleteLines = expanded("il", 5) == "\x1b[5L" && expanded("dl", 5) == "\x1b[5M";
    del_curterm(cur_term);
    return found;
}

int terminfoColours(const char* term) {
    if (term == nullptr || term[0] == '\0') return -1;
    int status = 0;
    if (setupterm(term, -1, &status) != 0 || status != 1) return -1;
    const int colours = tigetnum("colors");
    del_curterm(cur_term);
    // -1: the entry has no colours; -2: not a number there.
    return colours == -1 ? 0 : colours < 0 ? -1 : colours;
}

}  // namespace trudgemere
