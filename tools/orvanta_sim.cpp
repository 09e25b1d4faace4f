// orvanta-sim: plays levels with the hint bot on the virtual clock from many seeds, one world per
// thread, and prints per level the win rate, attempts per win, score and stars of the stored
// result and the moves or seconds left. Exits 1 when a run did not end (each with the command
// that replays it), 2 on a bad command line or shard reports that cannot be merged, 3 when
// --check-balance finds a level the hint bot plays outside the balance rule (each fault named). A sweep can be
// split with --shard K/N over many processes or machines and joined again with --merge.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "board/loading_manager.h"
#include "platform/resources.h"
#include "tools/balance_sim.h"
#include "tools/sim_shards.h"

namespace {

// Every level the assets folder holds: numbered from 1 without gaps.
std::vector<int> shippedLevels(const std::string& assetsDir) {
    orv::Resources resources(assetsDir.empty() ? orv::Resources::defaultRoot() : std::filesystem::path(assetsDir));
    std::vector<int> levels;
    // The next number asked for is the list's size plus one, so the first missing file ends the
    // list: with levels 1, 2 and 4 present the result is 1, 2.
    while (resources.exists(orv::LoadingManager::LevelResourcePath(static_cast<int>(levels.size()) + 1)))
        levels.push_back(static_cast<int>(levels.size()) + 1);
    return levels;
}

// Redraws one line on stderr by returning to its start, and only when another cell fills: over
// 10,000 runs that is every 250th. It has no lock of its own and relies on SimOptions::progress
// being called under one.
class ProgressBar {
public:
    explicit ProgressBar(bool shown) : shown_(shown) {}
    void update(int done, int total) {
        // A total of 0 would be a division by zero below.
        if (!shown_ || total <= 0) return;
        const int width = 40;
        int filled = done * width / total;
        // The last call passes even if no cell was added, since it also ends the line with a
        // newline.
        if (filled == lastFilled_ && done != total) return;
        lastFilled_ = filled;
        std::fprintf(stderr, "\r[%s%s] %d/%d runs", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, total);
        if (done == total) std::fputs("\n", stderr);
        std::fflush(stderr);
    }

private:
    bool shown_;
    // No cell count equals -1, so the first call draws the bar even while it is empty.
    int lastFilled_ = -1;
};

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing writes out what is still buffered, so the stream is tested after it. The failure
    // state sticks, and the one test covers a failed open, a failed write and a failed close.
    out.close();
    if (!out) {
        fmt::print(stderr, "orvanta-sim: {}: cannot be written\n", path);
        return false;
    }
    return true;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): what the runs cannot report ends the tool with its message
int main(int argc, char** argv) {
    CLI::App app{"Plays levels with the hint bot from many seeds and reports how they play.", "orvanta-sim"};
    app.set_version_flag("--version", "orvanta-sim " ORVANTA_VERSION, "Print the version and exit");
    std::string levelText;
    int seeds = 200;
    unsigned firstSeed = 1;
    int threads = 0;
    double maxSeconds = 1200;
    std::string assetsDir;
    bool json = false, csv = false;
    std::string chart;
    std::string botText = "hint";
    app.add_option("--levels", levelText, "Levels to play, as 1-12,15 (default: every shipped level)");
    app.add_option("--seeds", seeds, "Runs per level (seeds first … first + N - 1)")->check(CLI::PositiveNumber);
    app.add_option("--first-seed", firstSeed, "The first seed")->check(CLI::PositiveNumber);
    app.add_option("--threads", threads, "Worlds played at once (default: every core)")->check(CLI::NonNegativeNumber);
    app.add_option("--max-seconds", maxSeconds, "Virtual seconds after which a run counts as not ended")
        ->check(CLI::PositiveNumber);
    app.add_option("--assets", assetsDir, "The assets folder (default: the game's)")->check(CLI::ExistingDirectory);
    app.add_option("--bot", botText,
                   "Bot profiles, side by side: hint (the hinted move), greedy (the swap that clears most now), "
                   "planner (most with the cascade after it), as greedy,planner or all (default: hint)");
    bool checkBalance = false;
    app.add_flag("--check-balance", checkBalance,
                 "Exit with status 3, naming each fault, when a level breaks the balance rule: the hint bot wins "
                 "30 to 95 % of the runs, and each star is reached by some wins but not all");
    // Kept so that --csv can name it as its opposite; CLI11 then refuses the pair in whichever
    // order it is given.
    auto* jsonFlag = app.add_flag("--json", json, "Print the report as JSON");
    app.add_flag("--csv", csv, "Print the report as CSV")->excludes(jsonFlag);
    auto* chartOption = app.add_option("--chart", chart, "Also draw the difficulty curve into this SVG file");
    std::string shardText;
    std::vector<std::string> mergeFiles;
    auto* shardOption = app.add_option("--shard", shardText,
                                       "Play only part K of the sweep split in N (K/N, from 1/N to N/N) and print "
                                       "that part's report as JSON, for --merge");
    // --json is not excluded but changes nothing here: a shard's report is JSON already and is
    // chosen before the other formats.
    shardOption->excludes(chartOption)->excludes("--csv");
    // The reports describe their own sweep, so the options that would choose one are refused
    // beside --merge. --json, --csv, --chart and --check-balance still work, on the merged report.
    app.add_option("--merge", mergeFiles,
                   "Join the reports of every part of one sweep (written by --shard K/N) into the whole sweep's report")
        ->excludes(shardOption)
        ->excludes("--levels")
        ->excludes("--seeds")
        ->excludes("--first-seed")
        ->excludes("--threads")
        ->excludes("--max-seconds")
        ->excludes("--assets")
        ->excludes("--bot");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help and --version as well; exit() prints their text and returns 0.
        // Its various codes for real mistakes all become 2, the status promised for a bad command
        // line.
        return app.exit(e) == 0 ? 0 : 2;
    }

    orv::SimOptions options;
    orv::ShardSpec shard;
    if (!shardText.empty()) {
        std::string why;
        if (!orv::ParseShard(shardText, shard, why)) {
            fmt::print(stderr, "orvanta-sim: --shard: {}\n", why);
            return 2;
        }
        // The lambda holds its own copy of the part. Without --shard the function stays empty,
        // which means every run.
        options.playsRun = [shard](std::size_t run) { return orv::ShardPlaysRun(shard, run); };
    }
    if (!mergeFiles.empty()) {
        // Nothing is played: the levels come from the reports.
    } else if (levelText.empty()) {
        // Searched in the folder given with --assets, so the list fits the levels that will be
        // played.
        options.levels = shippedLevels(assetsDir);
    } else {
        std::string why;
        if (!orv::ParseLevelList(levelText, options.levels, why)) {
            fmt::print(stderr, "orvanta-sim: --levels: {}\n", why);
            return 2;
        }
    }
    // A merge leaves the list empty on purpose, so it is exempt.
    if (options.levels.empty() && mergeFiles.empty()) {
        fmt::print(stderr, "orvanta-sim: no level to play\n");
        return 2;
    }
    {
        std::string why;
        if (!orv::ParseBotList(botText, options.bots, why)) {
            fmt::print(stderr, "orvanta-sim: --bot: {}\n", why);
            return 2;
        }
    }
    options.seeds = seeds;
    options.firstSeed = firstSeed;
    options.threads = threads;
    options.maxSeconds = maxSeconds;
    options.assetsDir = assetsDir;
    // Drawn on a terminal only: a redirected stderr would collect every redraw in one long line.
    ProgressBar bar(isatty(STDERR_FILENO) != 0);
    // Captured by reference, so the bar has to outlive the call to Simulate below.
    options.progress = [&bar](int done, int total) { bar.update(done, total); };

    orv::SimReport report;
    // Reports that cannot be merged end with 2, like a bad command line, and other failures with
    // 1. The ShardError handler stands first because the first one that matches is taken.
    try {
        report = mergeFiles.empty() ? orv::Simulate(options) : orv::MergeShards(mergeFiles);
    } catch (const orv::ShardError& e) {
        fmt::print(stderr, "orvanta-sim: --merge: {}\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        fmt::print(stderr, "orvanta-sim: {}\n", e.what());
        return 1;
    }
    // The order settles precedence: shard, JSON, CSV, then the table. The shard's report also
    // needs the options, from which it describes the sweep it belongs to.
    if (!shardText.empty()) std::cout << orv::FormatShardJson(report, options, shard);
    else if (json) std::cout << orv::FormatJson(report);
    else if (csv) std::cout << orv::FormatCsv(report);
    else std::cout << orv::FormatTable(report);
    // Flushed before anything is written to stderr, so that on a shared terminal the report comes
    // ahead of the summary.
    std::cout.flush();
    // The report is out by now, so a chart that cannot be written costs only the exit status.
    if (!chart.empty() && !writeFile(chart, orv::FormatChartSvg(report))) return 1;

    const int runs = static_cast<int>(report.runs.size());
    // After a merge the seconds and threads are sums over the parts, from which no speed can be
    // worked out, so none is printed. Otherwise 2000 runs in 10 s on 8 threads show as 200.0
    // levels/s and 25.0 per thread; each run counts as one level played.
    if (!mergeFiles.empty())
        fmt::print(
            stderr,
            "orvanta-sim: merged {} runs of {} level rows from {} shards (played in {:.1f} s on {} threads in all)\n",
            runs, report.levels.size(), mergeFiles.size(), report.wallSeconds, report.threads);
    else
        fmt::print(
            stderr,
            "orvanta-sim: {} runs of {} level rows in {:.1f} s on {} thread{} ({:.1f} levels/s, {:.1f} per thread)\n",
            runs, report.levels.size(), report.wallSeconds, report.threads, report.threads == 1 ? "" : "s",
            runs / report.wallSeconds, runs / report.wallSeconds / report.threads);
    // Tested ahead of the balance rule, so status 1 wins over 3 when both would apply.
    if (int open = report.unfinishedCount()) {
        fmt::print(stderr, "orvanta-sim: {} run{} did not end; replay with:\n", open, open == 1 ? "" : "s");
        for (const orv::LevelSummary& s : report.levels)
            for (const orv::SimRun& r : s.unfinished) fmt::print(stderr, "  {}\n", orv::ReplayCommand(r, report));
        return 1;
    }
    if (checkBalance) {
        const std::vector<std::string> breaches = orv::BalanceRuleBreaches(report);
        // Without hint rows the list of breaches is empty, which would read as a rule kept. The
        // case is therefore told apart before the list is looked at, and ends with 2.
        if (std::none_of(report.levels.begin(), report.levels.end(),
                         [](const orv::LevelSummary& s) { return s.bot == orv::BotProfile::Hint; })) {
            fmt::print(stderr, "orvanta-sim: --check-balance: the rule is about the hint bot, which did not play\n");
            return 2;
        }
        if (!breaches.empty()) {
            fmt::print(stderr, "orvanta-sim: {} fault{} against the balance rule:\n", breaches.size(),
                       breaches.size() == 1 ? "" : "s");
            for (const std::string& b : breaches) fmt::print(stderr, "  {}\n", b);
            return 3;
        }
        fmt::print(stderr, "orvanta-sim: every level keeps the balance rule\n");
    }
    return 0;
}
