/*
 * Turns the lab's arguments into a run plan and output paths, or into one message saying what is
 * wrong, and builds the help and version texts. Parsing takes two passes: the first gathers values
 * by option name and stops at an argument it cannot place, the second checks the gathered values
 * in a fixed order. The first fault met is the one reported, and the options are then only partly
 * filled. The help text draws its strategies from allStrategies, so a new one there is listed
 * without a change here.
 */
#include "lab_options.h"

#include <charconv>
#include <map>

#include "report_table.h"
#include "session/journaled_game.h"

namespace trudgemere::lab {

namespace {

// A whole number from `least` to `most`, digits only.
bool readWhole(const std::string& text, std::uint64_t least, std::uint64_t most,
               std::uint64_t& value) {
    // Refuses "", signs, spaces and points before converting, so "-5" and "2.5" both fail here.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // A number too big for 64 bits, such as 18446744073709551616, comes back as an error instead
    // of wrapping round. One that converts but lies outside the bounds is still left in `value`,
    // so callers must not use it after a false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= least &&
           value <= most;
}

// "before 'name' after", within the room an option's error has.
std::string naming(std::string_view before, const std::string& name, std::string_view after = "") {
    // The qualifier is needed: inside this unnamed namespace a plain `naming` finds this
    // three-argument function and hides the one it calls.
    return lab::naming(before, name, after, optionErrorColumns);
}

// Splits the list at its commas and returns "" or the error. Order and repeats are kept, since
// seats take the entries in turn: "path,never,path" gives path two seats in three. After an error
// the entries before the bad name remain.
std::string readStrategies(const std::string& list, std::vector<const StrategyKind*>& strategies) {
    strategies.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // After a trailing comma `start` equals the list's length, which substr allows: "never,"
        // gives "never", then "" from position 6, and the empty name is refused.
        const std::string name =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const StrategyKind* kind = findStrategy(name);
        if (kind == nullptr) {
            // An empty name would show nothing between its quotes, so that message quotes the
            // whole list.
            return name.empty() ? naming("--strategies has an empty name in ", list)
                                : naming("unknown strategy ", name);
        }
        strategies.push_back(kind);
        if (comma == std::string::npos) return "";
        start = comma + 1;
    }
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments, unsigned defaultThreads) {
    ParsedOptions parsed;
    LabOptions& options = parsed.options;
    // A default outside 1 to mostThreads is quietly brought into range (0 becomes 1), while a
    // --threads value outside it is an error.
    options.plan.threads = defaultThreads < 1             ? 1
                           : defaultThreads > mostThreads ? mostThreads
                                                          : defaultThreads;
    const char* const valued[] = {"--players", "--games", "--seed", "--strategies",
                                  "--threads", "--svg",   "--csv",  "--json"};
    // Values are checked after the loop, so a later repeat can replace a bad earlier one:
    // `--players 0 --players 4` is good.
    std::map<std::string, std::string> values;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        // Standing before the test for "--", this also refuses a second "--" once the options have
        // ended. A "-" meant as a value is taken further down, with its option, and does not get
        // here.
        if (optionsEnded || name == "-" || name.rfind("-", 0) != 0) {
            parsed.error = naming("unexpected argument ", name);
            return parsed;
        }
        if (name == "--") {
            optionsEnded = true;
            continue;
        }
        // Returns with no error before the required options are looked for, so a caller has to
        // look at these flags before using the plan. A fault earlier in the arguments is still
        // reported first.
        if (name == "--help" || name == "-h" || name == "--version") {
            (name == "--version" ? options.version : options.help) = true;
            return parsed;
        }
        std::string value;
        bool hasValue = false;
        // Cuts at the first "=", so a value may hold more of them: "--csv=a=b.csv" names
        // "a=b.csv". `hasValue` tells "--svg=" from "--svg"; without it the empty value would
        // swallow the next argument.
        if (const std::size_t equals = name.find('=');
            name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
            hasValue = true;
        }
        bool known = false;
        for (const char* option : valued) known = known || name == option;
        if (!known) {
            parsed.error = naming("unknown option ", name);
            return parsed;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                parsed.error = name + " needs a value";
                return parsed;
            }
            // Stepping `i` keeps the value from being read as an option, so even "--" here is a
            // value and does not end the options.
            value = arguments[++i];
        }
        values[name] = value;
    }
    // Comes before the lookups with [] below, which would add a missing option as "" and have it
    // reported as a bad value.
    for (const char* required : {"--players", "--games", "--seed", "--strategies"}) {
        if (values.count(required) == 0) {
            parsed.error = std::string(required) + " is missing";
            return parsed;
        }
    }

    std::uint64_t number = 0;
    if (!readWhole(values["--players"], 1, 6, number)) {
        parsed.error = naming("--players must be from 1 to 6, not ", values["--players"]);
        return parsed;
    }
    // The range just checked makes the narrowing lossless, as it does for the threads below.
    options.plan.players = static_cast<int>(number);
    if (!readWhole(values["--games"], 1, mostGames, options.plan.games)) {
        parsed.error = naming("--games must be from 1 to " + withThousands(mostGames) + ", not ",
                              values["--games"]);
        return parsed;
    }
    // The upper bound excludes nothing here; a seed of 2^64 or more is caught by the conversion in
    // readWhole.
    if (!readWhole(values["--seed"], 0, UINT64_MAX, options.plan.seed)) {
        parsed.error = naming("--seed must be < 2^64, not ", values["--seed"]);
        return parsed;
    }
    if (values.count("--threads") != 0) {
        if (!readWhole(values["--threads"], 1, mostThreads, number)) {
            parsed.error =
                naming("--threads must be from 1 to " + std::to_string(mostThreads) + ", not ",
                       values["--threads"]);
            return parsed;
        }
        options.plan.threads = static_cast<unsigned>(number);
    }
    parsed.error = readStrategies(values["--strategies"], options.plan.strategies);
    if (!parsed.error.empty()) return parsed;
    // In LabOptions "" means not asked for, so an empty name has to be refused here or the file
    // would silently not be written.
    for (const char* file : {"--svg", "--csv", "--json"}) {
        if (values.count(file) != 0 && values[file].empty()) {
            parsed.error = std::string(file) + " needs a file name";
            return parsed;
        }
    }
    // An option not given yields "" from [], which is the value for no file.
    options.svgPath = values["--svg"];
    options.csvPath = values["--csv"];
    options.jsonPath = values["--json"];
    return parsed;
}

std::string usageText() {
    std::string text =
        "usage: trudgemere-lab --players N --games G --seed S --strategies A,B,...\n"
        "                      [--threads T] [--svg FILE] [--csv FILE] [--json FILE]\n"
        "       trudgemere-lab --help | --version\n"
        "\n"
        "Plays G seeded games of N players, every seat played by a strategy, and\n"
        "prints a table of each strategy's final fortunes. The seats of the run are\n"
        "counted game after game and take the strategies in turn: seat k plays\n"
        "strategy k mod the number given. The same options give the same results\n"
        "whatever T.\n"
        "\n"
        "  --players N         players at each table, 1 to 6\n"
        "  --games G           games to play, 1 to 10,000,000\n"
        "  --seed S            the seed of the run, 0 to 2^64 - 1\n"
        "  --strategies A,B,...  the strategies the seats take in turn (below)\n"
        "  --threads T         games played at once (default: every core)\n"
        "  --svg FILE          a box plot of the fortunes of each strategy, with the\n"
        "                      95 % interval of each mean\n"
        "  --csv FILE          one row per seat per game: game,seat,strategy,fortune,\n"
        "                      retirements,awards (fortune in pounds)\n"
        "  --json FILE         the table and the options of the run, as JSON\n"
        "  -h, --help          show this help and exit\n"
        "  --version           show the version and exit\n"
        "  --                  end the options\n"
        "\n"
        "A FILE of - is standard output, which then does not get the table. A FIFO\n"
        "or a device, or a link to one, is written in place; a regular file is\n"
        "replaced whole at the end of the run, through any link to it.\n"
        "\n"
        "Strategies:\n";
    for (const StrategyKind& kind : allStrategies()) {
        // Pads names to 12 columns so that the summaries line up: "path" gets 8 spaces,
        // "first-free" 2. A name of 12 or more still gets one.
        text += "  " + kind.name +
                std::string(kind.name.size() < 12 ? 12 - kind.name.size() : 1, ' ') + kind.summary +
                "\n";
    }
    return text;
}

std::string versionText() {
    return "trudgemere-lab " + programVersion() +
           "\n"
           "Copyright 2026 The Trudgemere project.\n"
           "Released under the MIT (Expat) licence.\n";
}

}  // namespace trudgemere::lab
