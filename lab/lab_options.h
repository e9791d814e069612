// The lab's command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lab_run.h"
#include "messages.h"

namespace trudgemere::lab {

inline constexpr std::uint64_t mostGames = 10000000;
inline constexpr unsigned mostThreads = 1024;

struct LabOptions {
    RunPlan plan;
    // The files asked for, "" when not asked for; "-" is standard output.
    std::string svgPath;
    std::string csvPath;
    std::string jsonPath;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    LabOptions options;
    // "" when the options are good, else what is wrong, short enough for
    // "trudgemere-lab: " before it and " (see --help)" after it in 80 columns.
    std::string error;
};

// What follows an option's error on its line, and the room the error has.
inline constexpr std::string_view seeHelp = " (see --help)";
inline constexpr std::size_t optionErrorColumns = messageColumns - seeHelp.size();

// Reads `--players N --games G --seed S --strategies a,b,... [--threads T]
// [--svg FILE] [--csv FILE] [--json FILE]` (each also as --name=value, in
// any order; the last of a repeated option counts; a value is the next
// argument whatever it starts with), or --help or --version. `--` ends the
// options; the lab takes no other arguments. Threads default to
// `defaultThreads`.
ParsedOptions parseOptions(const std::vector<std::string>& arguments, unsigned defaultThreads);

// The --help text.
std::string usageText();

// The --version text: the name, the game's version and the licence.
std::string versionText();

}  // namespace trudgemere::lab
