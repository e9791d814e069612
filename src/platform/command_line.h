// The game's command line, GNU style: what the player asked for, or the one
// line that says what is wrong with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/outcome.h"

namespace trudgemere {

struct CommandLine {
    enum class Journal { ask, resume, fresh };
    bool help = false;
    bool version = false;
    std::optional<std::uint32_t> seed;  // --seed N: the game's random numbers
    Journal journal = Journal::ask;     // --resume, --new
};

// Reads the arguments after the program's name. A failure names the bad
// argument ("unknown option '--x'").
Result<CommandLine> readCommandLine(int argc, const char* const* argv);

// What --help prints.
std::string usageText();
// What --version prints.
std::string versionText(const std::string& version);

}  // namespace trudgemere
