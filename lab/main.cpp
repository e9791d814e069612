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
#include "lab_options.h"
#include "messages.h"
#include "output_file.h"
#include "progress_bar.h"
#include "report_table.h"
#include "statistics.h"
#include "svg_chart.h"

namespace {

using namespace trudgemere::lab;

constexpr int badOptions = 2;

// The cores this process may run on.
unsigned everyCore() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

// A run broken off leaves no temporary file behind.
void onSignal(int signal) {
    OutputFile::removeAllTemporaries();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int complain(const std::string& text, int status = badOptions) {
    std::fputs(messageLine(text).c_str(), stderr);
    return status;
}

std::string chartTitle(const RunPlan& plan) {
    return "Final fortunes: " + withThousands(plan.games) + " games of " +
           std::to_string(plan.players) + (plan.players == 1 ? " player" : " players") + ", seed " +
           std::to_string(plan.seed);
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed =
        parseOptions(std::vector<std::string>(argv + 1, argv + argc), everyCore());
    if (!parsed.error.empty()) return complain(parsed.error + std::string(seeHelp));
    const LabOptions& options = parsed.options;
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }

    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, onSignal);
    std::unique_ptr<OutputFile> svg, csv;
    if (!options.svgPath.empty()) svg = std::make_unique<OutputFile>(options.svgPath);
    if (!options.csvPath.empty()) csv = std::make_unique<OutputFile>(options.csvPath);
    for (const auto* file : {svg.get(), csv.get()}) {
        if (file != nullptr && !file->error().empty()) return complain(file->error());
    }

    const RunPlan& plan = options.plan;
    ProgressBar bar(plan.games, isatty(STDERR_FILENO) == 1);
    const auto start = std::chrono::steady_clock::now();
    RunResults results;
    try {
        results = runGames(plan, [&](std::uint64_t done) { bar.update(done); });
    } catch (const std::exception& error) {
        bar.finish();
        return complain(error.what(), 1);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bar.finish();

    const std::vector<StrategySummary> summaries = summarise(plan, results);
    std::fputs(tableText(summaries).c_str(), stdout);
    std::fputs("\n", stdout);
    std::fputs(footerText(plan.games, seconds).c_str(), stdout);
    const bool tableWritten = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;

    if (csv) writeCsv(plan, results, *csv);
    if (svg) svg->write(svgChart(summaries, chartTitle(plan)));
    int status = 0;
    for (auto* file : {csv.get(), svg.get()}) {
        if (file != nullptr && !file->commit()) status = complain(file->error());
    }
    if (!tableWritten) return complain("the table could not be written to standard output", 1);
    return status;
}
