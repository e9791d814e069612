/*
 * Calls parseOptions directly, with no game played and no file written. One test reads good
 * command lines; the others come from a table of bad ones, each with the exact error expected.
 * Most of them start from a valid base line and add the arguments under test, so a single fault
 * decides the outcome.
 */
#include "lab_options.h"

#include <gtest/gtest.h>

namespace trudgemere::lab {
namespace {

// Relies on the last of a repeated option counting: adding `--players 0` overrides the 4 without
// editing the base. It cannot leave an option out, so the case with no seed spells out its own
// arguments.
std::vector<std::string> withBase(std::vector<std::string> changes) {
    std::vector<std::string> arguments{"--players", "4", "--games",      "10",
                                       "--seed",    "1", "--strategies", "never"};
    arguments.insert(arguments.end(), changes.begin(), changes.end());
    return arguments;
}

// Mixes `--name=value` and `--name value` in one line, out of the usual order. The default of 15
// threads differs from the 3 asked for, so a --threads that was ignored would show.
TEST(LabOptions, ReadsEveryOptionInEitherForm) {
    const ParsedOptions parsed = parseOptions(
        {"--strategies=path,never,path", "--games", "1000000", "--seed=18446744073709551615",
         "--players", "6", "--threads", "3", "--svg", "-a.svg", "--csv=b.csv", "--json", "-"},
        15);
    ASSERT_EQ(parsed.error, "");
    const LabOptions& options = parsed.options;
    EXPECT_EQ(options.plan.players, 6);
    EXPECT_EQ(options.plan.games, 1000000u);
    // The largest seed that fits; the bad cases hold the next number up, which must be refused.
    EXPECT_EQ(options.plan.seed, UINT64_MAX);
    EXPECT_EQ(options.plan.threads, 3u);
    // Stops the test here if the count is wrong, since the lines below index the list. The
    // repeated "path" must stay as a third entry.
    ASSERT_EQ(options.plan.strategies.size(), 3u);
    EXPECT_EQ(options.plan.strategies[0]->name, "path");
    EXPECT_EQ(options.plan.strategies[1]->name, "never");
    // A value is the next argument, even one that starts with "-".
    EXPECT_EQ(options.svgPath, "-a.svg");
    EXPECT_EQ(options.csvPath, "b.csv");
    EXPECT_EQ(options.jsonPath, "-");

    // With no --threads the default passes through, 15 being within the range allowed.
    EXPECT_EQ(parseOptions(withBase({}), 15).options.plan.threads, 15u);
    // The "x" is not a number and three required options are absent, yet help is set, because the
    // parser returns before it checks either.
    EXPECT_TRUE(parseOptions({"--games", "x", "--help"}, 1).options.help);
    EXPECT_TRUE(parseOptions({"--version"}, 1).options.version);
    EXPECT_FALSE(parseOptions({"--version"}, 1).options.help);
    // "--" ends the options and may come last.
    EXPECT_EQ(parseOptions(withBase({"--"}), 1).error, "");
}

// `name` becomes part of the test's name, so it must be unique in the table and made of letters
// and digits, without spaces or dashes.
struct BadCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
};

class LabBadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(LabBadOptions, SayWhatIsWrongInOneLine) {
    const ParsedOptions parsed = parseOptions(GetParam().arguments, 4);
    EXPECT_EQ(parsed.error, GetParam().error);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    // Measures the line as the user gets it, with seeHelp put back, because an error that fits
    // alone could run over once that is added.
    EXPECT_LE(columnsOf(messageLine(parsed.error + std::string(seeHelp))), 81u) << parsed.error;
}

// The limits are spelled out instead of being built from mostGames and mostThreads, so changing a
// constant fails these cases until the wording here is changed too.
const std::string playersError = "--players must be from 1 to 6, not ";
const std::string gamesError = "--games must be from 1 to 10,000,000, not ";
const std::string threadsError = "--threads must be from 1 to 1024, not ";
// An argument too long for the line gives up its middle.
const std::string longName = "--" + std::string(100, 'x') + "-end";

// In the long option's case 106 characters shrink to 34: the first 10, three dots and the last 21.
// With 15 for "unknown option " and 2 quotes the error is 51 columns, and the 16 of
// "trudgemere-lab: " and 13 of seeHelp bring it to 80. The control character must come out as "?",
// so that an argument cannot send escape codes to the terminal. The two cases after "--" show that
// even a known option is then a stray argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabBadOptions,
    ::testing::Values(
        BadCase{"UnknownOption", withBase({"--fast"}), "unknown option '--fast'"},
        BadCase{"UnknownShortOption", withBase({"-t", "2"}), "unknown option '-t'"},
        BadCase{"StrayArgument", withBase({"extra"}), "unexpected argument 'extra'"},
        BadCase{"LongUnknownOption", withBase({longName}),
                "unknown option '--xxxxxxxx...xxxxxxxxxxxxxxxxx-end'"},
        BadCase{"ControlCharacters", withBase({"--\x1b[2J"}), "unknown option '--?[2J'"},
        BadCase{"ArgumentAfterTheEndOfOptions", withBase({"--", "--threads"}),
                "unexpected argument '--threads'"},
        BadCase{"PathAfterTheEndOfOptions", withBase({"--", "-rows.csv"}),
                "unexpected argument '-rows.csv'"},
        BadCase{"LoneDash", withBase({"-"}), "unexpected argument '-'"},
        BadCase{"UnknownStrategy", withBase({"--strategies", "never,greedy"}),
                "unknown strategy 'greedy'"},
        BadCase{"EmptyStrategyName", withBase({"--strategies", "never,"}),
                "--strategies has an empty name in 'never,'"},
        BadCase{"NoPlayers", withBase({"--players", "0"}), playersError + "'0'"},
        BadCase{"SevenPlayers", withBase({"--players", "7"}), playersError + "'7'"},
        BadCase{"PlayersInWords", withBase({"--players", "four"}), playersError + "'four'"},
        BadCase{"NoGames", withBase({"--games", "0"}), gamesError + "'0'"},
        BadCase{"NegativeGames", withBase({"--games", "-5"}), gamesError + "'-5'"},
        BadCase{"TooManyGames", withBase({"--games", "10000001"}), gamesError + "'10000001'"},
        BadCase{"NoThreads", withBase({"--threads", "0"}), threadsError + "'0'"},
        BadCase{"FractionalThreads", withBase({"--threads", "2.5"}), threadsError + "'2.5'"},
        BadCase{"SeedBeyondRange", withBase({"--seed", "18446744073709551616"}),
                "--seed must be < 2^64, not '18446744073709551616'"},
        BadCase{"ValueMissing", withBase({"--threads"}), "--threads needs a value"},
        BadCase{"EmptyChartName", withBase({"--svg="}), "--svg needs a file name"},
        BadCase{"EmptyJsonName", withBase({"--json", ""}), "--json needs a file name"},
        BadCase{"SeedMissing",
                {"--players", "2", "--games", "1", "--strategies", "never"},
                "--seed is missing"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trudgemere::lab
