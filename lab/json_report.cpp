/*
 * Builds the JSON report by joining strings, with no document tree in between. Every value is
 * turned into JSON text first, by jsonString, jsonNumber or std::to_string, and field then puts
 * its name in front. strategyObject makes one indented object from a summary, and jsonReport sets
 * these after the options of the run. A figure that is not known is written as null, so each
 * object has the same fields in the same order.
 */
#include "json_report.h"

#include <charconv>
#include <cmath>

#include "portable/json_string.h"
#include "session/journaled_game.h"

namespace trudgemere::lab {

namespace {

// Only the name is quoted here: the value must already be JSON text, so a string has to go through
// jsonString first.
std::string field(const char* name, const std::string& value) {
    return jsonString(name) + ": " + value;
}

std::string strategyObject(const StrategySummary& s) {
    // A strategy that sat at no table has no figures.
    const auto figure = [&](double value) { return s.games > 0 ? jsonNumber(value) : "null"; };
    // The 0 is never written: without a margin both bounds are null. A mean of 5000 with a margin
    // of 200 gives 4800 and 5200.
    const double margin = s.meanMargin.value_or(0);
    const std::string low = s.meanMargin ? jsonNumber(s.mean - margin) : "null";
    const std::string high = s.meanMargin ? jsonNumber(s.mean + margin) : "null";
    const std::string fields[] = {
        field("strategy", jsonString(s.name)), field("seats", std::to_string(s.games)),
        field("mean_fortune", figure(s.mean)), field("mean_95_low", low),
        field("mean_95_high", high),           field("won_share", figure(s.wonShare)),
        field("p10", figure(s.p10)),           field("p25", figure(s.p25)),
        field("median", figure(s.median)),     field("p75", figure(s.p75)),
        field("p90", figure(s.p90)),           field("minimum", figure(s.minimum)),
        field("maximum", figure(s.maximum)),
    };
    std::string text = "    {";
    // The comma goes before every field but the first, so none trails after the last.
    const char* between = "\n      ";
    for (const std::string& f : fields) {
        text += between + f;
        between = ",\n      ";
    }
    return text + "\n    }";
}

}  // namespace

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0) return "0";  // and never "-0"
    char digits[32];
    // Given no precision, to_chars picks the shortest form that reads back exactly, whatever the
    // locale; 32 characters hold any double so written.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return error == std::errc() ? std::string(digits, end) : "null";
}

std::string jsonReport(const RunPlan& plan, const std::vector<StrategySummary>& summaries) {
    std::string names;
    for (const StrategyKind* kind : plan.strategies)
        names += (names.empty() ? "" : ", ") + jsonString(kind->name);
    std::string text = "{\n";
    text += "  " + field("program", jsonString("trudgemere-lab")) + ",\n";
    text += "  " + field("version", jsonString(programVersion())) + ",\n";
    text += "  \"run\": {" + field("players", std::to_string(plan.players)) + ", " +
            field("games", std::to_string(plan.games)) + ", " +
            field("seed", std::to_string(plan.seed)) + ", " +
            field("strategies", "[" + names + "]") + "},\n";
    text += "  \"strategies\": [";
    for (std::size_t i = 0; i < summaries.size(); ++i)
        text += std::string(i == 0 ? "\n" : ",\n") + strategyObject(summaries[i]);
    // With no summaries the bracket closes on the same line, as [].
    text += summaries.empty() ? "]\n" : "\n  ]\n";
    return text + "}\n";
}

}  // namespace trudgemere::lab
