// The balance simulator behind `orvanta-sim`: plays levels with the hint bot on the virtual clock
// from many seeds, one world per thread, and sums each level up (win rate, attempts per win, score
// and stars of the stored result, moves or seconds left, the runs that did not end). The reports
// are a Markdown table, JSON, CSV and an SVG chart of the difficulty curve.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bot/autoplay.h"

namespace orv {

struct SimOptions {
    std::vector<int> levels;
    unsigned firstSeed = 1;
    int seeds = 200;        // seeds firstSeed … firstSeed + seeds − 1 per level
    int threads = 0;        // 0: every core
    std::string assetsDir;  // empty: the game's assets
    // Content played in place of files of the same resource path (a level being edited).
    std::shared_ptr<const std::map<std::string, nlohmann::json>> content;
    // Asked before each run; once it says true no further run starts (the report is then partial).
    std::function<bool()> cancelled;
    double maxSeconds = 1200;
    // The bot profiles each level is played with, side by side.
    std::vector<BotProfile> bots{BotProfile::Hint};
    // Called from the worker threads, under a lock, after each run.
    std::function<void(int done, int total)> progress;
    // Which runs of the sweep this process plays, by their place in it (level by level, seed by
    // seed, from 0); empty: every run. The report then holds those runs only.
    std::function<bool(std::size_t run)> playsRun;
};

// One run; a field added here is also to be written in a shard's report (tools/sim_shards.cpp).
struct SimRun {
    BotProfile bot = BotProfile::Hint;
    int level = 0;
    unsigned seed = 0;
    AutoplayStatus status = AutoplayStatus::Unfinished;
    int score = 0;
    int stars = 0;
    int limitLeft = 0;
    int moves = 0;
    // Moves the cascade's no-progress check had to end (none in a sound game).
    int stuckMoves = 0;
    std::string line;
};

struct LevelSummary {
    BotProfile bot = BotProfile::Hint;
    int level = 0;
    bool timed = false;  // the limit counts seconds
    int limit = 0;
    int runs = 0;
    int wins = 0;
    int losses = 0;
    std::vector<SimRun> unfinished;
    int stuckMoves = 0;  // over every run: moves the no-progress check ended
    [[nodiscard]] double winRate() const { return runs ? double(wins) / runs : 0; }
    // Runs per win; 0 when no run was won.
    [[nodiscard]] double attemptsPerWin() const { return wins ? double(runs) / wins : 0; }
    // Over the won runs, from the stored result.
    int scoreMin = 0, scoreMedian = 0, scoreMax = 0;
    int starsCount[4] = {0, 0, 0, 0};  // wins with 0, 1, 2, 3 stars
    double limitLeftMedian = 0;        // moves or seconds left when won
    // Moves or seconds left, averaged over the best 5 % of runs (a lost run counts as none left).
    double limitLeftBest5 = 0;
};

struct SimReport {
    std::vector<LevelSummary> levels;  // profile by profile, level by level
    std::vector<SimRun> runs;          // profile by profile, level by level, seed by seed
    std::vector<BotProfile> bots;
    int threads = 0;
    double wallSeconds = 0;
    std::string assetsDir;     // as given; the replay commands name it
    double maxSeconds = 1200;  // the runs' limit; the replay commands give it

    [[nodiscard]] int unfinishedCount() const;
};

[[nodiscard]] SimReport Simulate(const SimOptions& options);

// Sums one level's runs by one profile up (`timed` and `limit` are the level's).
[[nodiscard]] LevelSummary SummarizeLevel(int level, bool timed, int limit, const std::vector<SimRun>& runs,
                                          BotProfile bot = BotProfile::Hint);

// The command that replays one run exactly: the command-line bot with the run's level, seed,
// profile and time limit (and the assets folder it was played from, when not the game's).
[[nodiscard]] std::string ReplayCommand(const SimRun& run, double maxSeconds, const std::string& assetsDir = "");
// The same for a run of `report`.
[[nodiscard]] std::string ReplayCommand(const SimRun& run, const SimReport& report);

// The balance rule the shipped levels keep, for the hint bot (the weakest of the profiles, the
// player the levels are tuned for): each level is won in 30 to 95 % of its runs, and each of the
// three stars is reached by some of the wins but not by all of them.
struct BalanceRule {
    double minWinRate = 0.30;
    double maxWinRate = 0.95;
};

// What the hint bot's rows of `report` break of the rule, one line per fault, level by level:
// "level 41: won in 97 % of 200 runs (30 to 95 % wanted)", "level 41: every win reaches 1 star",
// "level 41: no win reaches 3 stars". Empty when the report has no hint rows.
[[nodiscard]] std::vector<std::string> BalanceRuleBreaches(const SimReport& report, const BalanceRule& rule = {});

[[nodiscard]] std::string FormatTable(const SimReport& report);
[[nodiscard]] std::string FormatJson(const SimReport& report);
[[nodiscard]] std::string FormatCsv(const SimReport& report);
[[nodiscard]] std::string FormatChartSvg(const SimReport& report);

// "1-12,15": the level numbers, in order; false with `why` on a malformed list.
// "greedy,planner" or "all": the bot profiles, in order; false with `why` on an unknown name.
[[nodiscard]] bool ParseBotList(const std::string& text, std::vector<BotProfile>& bots, std::string& why);

[[nodiscard]] bool ParseLevelList(const std::string& text, std::vector<int>& levels, std::string& why);

}  // namespace orv
