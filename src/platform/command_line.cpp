#include "platform/command_line.h"

#include <charconv>
#include <string_view>

namespace trudgemere {

namespace {

std::optional<std::uint32_t> seedFrom(std::string_view text) {
    std::uint32_t seed = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return seed;
}

}  // namespace

Result<CommandLine> readCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            return Failure{"unexpected argument '" + std::string(argument) + "'"};
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--resume" || argument == "--new") {
            const auto asked =
                argument == "--resume" ? CommandLine::Journal::resume : CommandLine::Journal::fresh;
            if (line.journal != CommandLine::Journal::ask && line.journal != asked) {
                return Failure{"--resume and --new cannot both be given"};
            }
            line.journal = asked;
        } else if (argument == "--seed" || argument.substr(0, 7) == "--seed=") {
            std::string_view value;
            if (argument == "--seed") {
                if (i + 1 >= argc) return Failure{"option '--seed' needs a number"};
                value = argv[++i];
            } else {
                value = argument.substr(7);
            }
            line.seed = seedFrom(value);
            if (!line.seed) {
                return Failure{"invalid seed '" + std::string(value) +
                               "' (a whole number from 0 to 4294967295)"};
            }
        } else {
            return Failure{"unknown option '" + std::string(argument) + "'"};
        }
    }
    return line;
}

std::string usageText() {
    return "Usage: trudgemere [OPTION]...\n"
           "A career-management game for one to six players at one keyboard.\n"
           "\n"
           "  --seed N    play the game of seed N (0 to 4294967295): the same seed and\n"
           "              the same answers give the same game\n"
           "  --resume    carry on the unfinished game of this folder without asking\n"
           "  --new       start a new game; an unfinished one is kept aside\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n"
           "\n"
           "The game plays in the current folder. Its halls of fame and career\n"
           "statistics are TR.TXT, TR2.TXT and TR3.TXT there; the game in progress is\n"
           "kept in TRJOURNAL.TXT after every answer, so that a game stopped in any way\n"
           "(a closed window, a lost connection, a crash) can be carried on: the next\n"
           "start in that folder offers to resume it.\n";
}

std::string versionText(const std::string& version) {
    return "trudgemere " + version +
           "\n"
           "Copyright 2026 The Trudgemere project.\n"
           "Released under the MIT (Expat) licence.\n";
}

}  // namespace trudgemere
