// trudgemere-lab: plays many seeded headless games with every seat played by
// a strategy and shows what each way of playing earns.
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

#include "csv_rows.h"
#include "json_report.h"
#include "lab_options.h"
#include "messages.h"
#include "output_file.h"
#include "progress_bar.h"
#include "report_table.h"
#include "statistics.h"
#include "svg_chart.h"

namespace {

using namespace trudgemere::lab;

// The status complain returns unless told otherwise. A failed run, or a table that could not be
// written, gives 1 instead.
constexpr int badOptions = 2;

// The cores this process may run on.
unsigned everyCore() {
    cpu_set_t set;
    // The affinity mask counts only the cores this process is allowed, which can be fewer than the
    // machine has. The fallback below may report 0 when the number is unknown, hence the floor of
    // 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

// A run broken off leaves no temporary file behind.
void onSignal(int signal) {
    OutputFile::removeAllTemporaries();
    // With the default action back in place, raising the signal again ends the process by that
    // signal, so the parent sees the true cause and not an ordinary exit.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int complain(const std::string& text, int status = badOptions) {
    std::fputs(messageLine(text).c_str(), stderr);
    return status;
}

std::string chartTitle(const RunPlan& plan) {
    return "Final fortunes: " + withThousands(plan.games) + (plan.games == 1 ? " game" : " games") +
           " of " + std::to_string(plan.players) + (plan.players == 1 ? " player" : " players") +
           ", seed " + std::to_string(plan.seed);
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed =
        parseOptions(std::vector<std::string>(argv + 1, argv + argc), everyCore());
    if (!parsed.error.empty()) return complain(parsed.error + std::string(seeHelp));
    const LabOptions& options = parsed.options;
    if (options.help || options.version) {
        std::fputs((options.help ? usageText() : versionText()).c_str(), stdout);
        // Output is buffered, so a full disk or a closed descriptor may show only at the flush.
        // Checking both calls lets a failed write give status 1.
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }

    // A reader of a FIFO or a pipe that goes away ends the run as it would
    // any program, but without leaving a temporary file behind.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, onSignal);
    // The path refers to a string inside `parsed`, which outlives the array.
    struct Output {
        const char* option;
        const std::string& path;
        std::unique_ptr<OutputFile> file;
    };
    // The order matters: the files are picked out by index after the run.
    Output outputs[] = {{"--csv", options.csvPath, nullptr},
                        {"--svg", options.svgPath, nullptr},
                        {"--json", options.jsonPath, nullptr}};
    bool tableToStandardOutput = true;
    for (Output& output : outputs) {
        if (output.path.empty()) continue;
        // Opened before any game is played, so a path that cannot be written is reported at once
        // and not after a long run. An early return destroys the array, and with it the temporary
        // files made so far.
        output.file = std::make_unique<OutputFile>(output.path);
        if (!output.file->error().empty()) return complain(output.file->error());
        // Each file is compared with the ones before it, so a pair is checked once. The test is on
        // the target and not the spelling: "-" and another path leading to standard output count
        // as the same.
        for (const Output& earlier : outputs) {
            if (&earlier == &output) break;
            if (!earlier.file || !earlier.file->sameTargetAs(*output.file)) continue;
            const std::string both = std::string(earlier.option) + " and " + output.option;
            return complain(output.file->toStandardOutput()
                                ? both + " both write to standard output"
                                : naming(both + " both name ", output.path, ""));
        }
        // A file on standard output takes the place of the table there.
        if (output.file->toStandardOutput()) tableToStandardOutput = false;
    }

    const RunPlan& plan = options.plan;
    ProgressBar bar(plan.games, isatty(STDERR_FILENO) == 1);
    const auto start = std::chrono::steady_clock::now();
    RunResults results;
    try {
        results = runGames(plan, [&](std::uint64_t done) { bar.update(done); });
    } catch (const std::exception& error) {
        // The bar is finished on both ways out of the run, before any message or table is printed.
        bar.finish();
        return complain(error.what(), 1);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bar.finish();

    const std::vector<StrategySummary> summaries = summarise(plan, results);
    bool tableWritten = true;
    if (tableToStandardOutput) {
        std::fputs(tableText(summaries).c_str(), stdout);
        std::fputs("\n", stdout);
        std::fputs(footerText(plan.games, seconds).c_str(), stdout);
        // A failure is only remembered here, so that the files asked for are still written.
        tableWritten = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    }

    const std::unique_ptr<OutputFile>& csv = outputs[0].file;
    const std::unique_ptr<OutputFile>& svg = outputs[1].file;
    const std::unique_ptr<OutputFile>& json = outputs[2].file;
    if (csv) writeCsv(plan, results, *csv);
    if (svg) svg->write(svgChart(summaries, chartTitle(plan)));
    if (json) json->write(jsonReport(plan, summaries));
    int status = 0;
    for (const Output& output : outputs) {
        // A write that failed earlier left its error in the file, and commit reports it here by
        // returning false. One failure does not keep the remaining files from being committed.
        if (output.file && !output.file->commit()) status = complain(output.file->error());
    }
    // Comes last, so a lost table gives status 1 even when a file failed too.
    if (!tableWritten) return complain("the table could not be written to standard output", 1);
    return status;
}
