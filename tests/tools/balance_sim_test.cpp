// The balance simulator: its runs, played many at once, are the bot's single runs in the game's
// own scenes; its sums over a level are right on a small table of runs; its command line fails a
// run that does not end and says how to replay it, limit included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/scenes.h"
#include "tools/balance_sim.h"

namespace orv {
namespace {

// Runs the same levels and seeds twice, once through the threaded simulator and once through
// runAutoplay in a plain loop, and compares the two run by run. A result that depended on which
// thread played it, or on what else ran at the time, would show up as a difference here.
TEST(BalanceSim, PlayedManyAtOnceEachRunIsTheBotsSingleRun) {
    SimOptions options;
    options.levels = {1, 3};
    options.seeds = 3;
    options.firstSeed = 4;
    options.threads = 3;
    SimReport report = Simulate(options);
    // Two levels with three seeds each. These are assertions that stop the test, because the loops
    // below index into both lists.
    ASSERT_EQ(report.runs.size(), 6u);
    ASSERT_EQ(report.levels.size(), 2u);

    std::vector<SimRun> single;
    AutoplayOptions inTheGame;
    inTheGame.registerScenes = registerScenes;
    // Levels on the outside and seeds 4, 5 and 6 on the inside: the comparison goes by index, so
    // this must be the order in which the simulator lists its runs, whichever thread finished
    // first.
    for (int level : options.levels)
        for (unsigned seed = 4; seed < 7; ++seed) {
            AutoplayResult r = runAutoplay(level, seed, inTheGame);
            single.push_back({BotProfile::Hint, level, seed, r.status, r.score, r.stars, r.limitLeft, r.moves,
                              static_cast<int>(r.stuckMoves.size()), r.line});
        }
    for (std::size_t i = 0; i < single.size(); ++i) {
        // A failure prints the command that plays this very run again.
        SCOPED_TRACE(ReplayCommand(single[i], report));
        EXPECT_EQ(report.runs[i].level, single[i].level);
        EXPECT_EQ(report.runs[i].seed, single[i].seed);
        EXPECT_EQ(report.runs[i].status, single[i].status);
        EXPECT_EQ(report.runs[i].line, single[i].line);
        EXPECT_EQ(report.runs[i].moves, single[i].moves);
    }
    for (const LevelSummary& s : report.levels) {
        // The summary is worked out again from the single runs. All six are passed in, and the
        // level number picks out the three that count.
        LevelSummary expected = SummarizeLevel(s.level, s.timed, s.limit, single);
        EXPECT_EQ(s.runs, 3);
        EXPECT_EQ(s.wins, expected.wins) << "level " << s.level;
        EXPECT_EQ(s.scoreMedian, expected.scoreMedian) << "level " << s.level;
        EXPECT_EQ(s.limitLeftBest5, expected.limitLeftBest5) << "level " << s.level;
        EXPECT_GT(s.limit, 0);
    }
    // The table row says what the single runs say.
    const LevelSummary& first = report.levels[0];
    std::string row = FormatTable(report);
    EXPECT_NE(row.find(fmt::format("| 1 | {} moves | {:.0f} % |", first.limit, first.winRate() * 100)),
              std::string::npos)
        << row;
}

// Builds a run of level 7, the level the summaries below are asked for. The seed and the count of
// stuck moves keep their defaults unless a test sets them afterwards.
SimRun run(AutoplayStatus status, int score = 0, int stars = 0, int left = 0) {
    SimRun r;
    r.level = 7;
    r.status = status;
    r.score = score;
    r.stars = stars;
    r.limitLeft = left;
    return r;
}

// Each case is a small list of runs whose sums can be checked by hand. Score, stars and moves left
// are taken over the wins alone: in the second case the lost run's 5000 points do not shift the
// median of 2000.
TEST(BalanceSim, ALevelIsSummedUpFromItsRuns) {
    constexpr auto W = AutoplayStatus::Won, L = AutoplayStatus::Lost, U = AutoplayStatus::Unfinished;
    struct Case {
        const char* name;
        std::vector<SimRun> runs;
        int wins;
        // Runs divided by wins, so 4 runs with 3 wins give 4/3; with no win it is 0 rather than a
        // division by zero.
        double attemptsPerWin;
        // A whole number. With two wins of 10 and 20 points the upper one, 20, is expected,
        // whereas the median of moves left is the mean of the middle two: 2 and 5 give 3.5.
        int scoreMedian;
        // Indexed by the number of stars: wins with 1, 3 and 0 stars make {1, 1, 0, 1}.
        std::array<int, 4> stars;
        double leftMedian;
        double best5;  // moves left over the best 5 % (at least one run)
        std::size_t unfinished;
    } cases[] = {
        {"no run won", {run(L, 900), run(L, 800)}, 0, 0, 0, {0, 0, 0, 0}, 0, 0, 0},
        {"wins and losses",
         {run(W, 1000, 1, 3), run(L, 5000), run(W, 3000, 3, 9), run(W, 2000, 0, 4)},
         3,
         4.0 / 3,
         2000,
         {1, 1, 0, 1},
         4,
         9,
         0},
        {"an even number of wins has the middle two's mean",
         {run(W, 10, 1, 2), run(W, 20, 1, 5)},
         2,
         1,
         20,
         {0, 2, 0, 0},
         3.5,
         5,
         0},
        {"a run that did not end is no win and is listed",
         {run(W, 10, 1, 2), run(U, 400)},
         1,
         2,
         10,
         {0, 1, 0, 0},
         2,
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SimRun> runs = c.runs;
        // A won run of another level with values far above the rest goes into every case. If the
        // summary failed to leave it out, the run count would be one too high and the best moves
        // left would be 99.
        SimRun otherLevel = run(W, 99999, 3, 99);
        otherLevel.level = 8;
        runs.push_back(otherLevel);
        LevelSummary s = SummarizeLevel(7, false, 20, runs);
        EXPECT_EQ(s.runs, static_cast<int>(c.runs.size()));
        EXPECT_EQ(s.wins, c.wins);
        EXPECT_DOUBLE_EQ(s.attemptsPerWin(), c.attemptsPerWin);
        EXPECT_EQ(s.scoreMedian, c.scoreMedian);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(s.starsCount[k], c.stars[static_cast<std::size_t>(k)]) << k << " stars";
        EXPECT_DOUBLE_EQ(s.limitLeftMedian, c.leftMedian);
        EXPECT_DOUBLE_EQ(s.limitLeftBest5, c.best5);
        EXPECT_EQ(s.unfinished.size(), c.unfinished);
    }
}

TEST(BalanceSim, TheBestFivePercentAreTheRunsWithTheMostLeft) {
    std::vector<SimRun> runs;
    // The remainder gives each value from 0 to 9 to four runs, and 5 % of 40 is two runs.
    for (int i = 0; i < 40; ++i) runs.push_back(run(AutoplayStatus::Won, 100, 1, i % 10));
    // 40 runs: the best two have 9 left each.
    EXPECT_DOUBLE_EQ(SummarizeLevel(7, false, 20, runs).limitLeftBest5, 9);
    // This run already had 9 left, one of the four that did. Now the best two are 30 and 9, with a
    // mean of 19.5, which a plain maximum or a single best run would not give.
    runs[9].limitLeft = 30;
    EXPECT_DOUBLE_EQ(SummarizeLevel(7, false, 20, runs).limitLeftBest5, (30 + 9) / 2.0);
}

// Stuck moves add up over all the runs of a level, lost ones included: 0 + 2 + 1 = 3. The total
// must appear in the table, the CSV and the JSON alike.
TEST(BalanceSim, MovesTheNoProgressCheckEndedAreCountedAndListed) {
    SimReport report;
    report.runs = {run(AutoplayStatus::Won, 100, 1, 2), run(AutoplayStatus::Lost), run(AutoplayStatus::Won, 100, 1, 2)};
    // The seed and the time limit below are there to be found again in the replay command that the
    // table prints for this run.
    report.runs[1].seed = 41;
    report.runs[1].stuckMoves = 2;
    report.runs[2].stuckMoves = 1;
    report.maxSeconds = 300;
    report.levels.push_back(SummarizeLevel(7, false, 20, report.runs));
    EXPECT_EQ(report.levels[0].stuckMoves, 3);
    const std::string table = FormatTable(report);
    EXPECT_NE(table.find("| not ended | moves ended stuck |"), std::string::npos) << table;
    // The end of the level's row: no run without an end, three stuck moves.
    EXPECT_NE(table.find("| 0 | 3 |\n"), std::string::npos) << table;
    EXPECT_NE(table.find("`orvanta --headless --autoplay --level 7 --seed 41 --seconds 300`: 2 moves"),
              std::string::npos)
        << table;
    EXPECT_NE(FormatCsv(report).find(",3,hint\n"), std::string::npos) << FormatCsv(report);
    EXPECT_NE(FormatJson(report).find("\"stuckMoves\": 3"), std::string::npos);
}

// The rule, on a level row of the hint bot: 30 to 95 % of the runs won, each star reached by some
// wins but not all. The other profiles' rows are not held to it.
TEST(BalanceSim, TheBalanceRuleNamesEachFault) {
    struct Case {
        const char* name;
        int runs, wins;
        // The star faults build on each other. No win with 0 stars means that every win reaches 1
        // star; if the entries for 1 and 2 are empty too, the same is reported for 2 and 3 stars.
        // In the other direction, no win with 2 or 3 stars gives two "no win reaches" faults.
        std::array<int, 4> stars;  // wins with 0, 1, 2, 3 stars
        std::vector<std::string> faults;
        BotProfile bot = BotProfile::Hint;
    };
    // Both ends of the range are allowed: 60 of 200 is 30 % and 190 of 200 is 95 %, while 58 (29
    // %) and 192 (96 %) are faults. A level that was not won at all gets the rate fault alone,
    // with no star faults on top.
    const std::vector<Case> cases = {
        {"kept", 200, 120, {10, 40, 50, 20}, {}},
        {"won in 30 % exactly", 200, 60, {5, 20, 25, 10}, {}},
        {"won in 95 % exactly", 200, 190, {5, 80, 85, 20}, {}},
        {"won too seldom", 200, 58, {5, 20, 23, 10}, {"level 7: won in 29 % of 200 runs (30 to 95 % wanted)"}},
        {"won too often", 200, 192, {5, 80, 87, 20}, {"level 7: won in 96 % of 200 runs (30 to 95 % wanted)"}},
        {"every win has a star", 200, 120, {0, 40, 50, 30}, {"level 7: every win reaches 1 star"}},
        {"every win has three stars",
         200,
         120,
         {0, 0, 0, 120},
         {"level 7: every win reaches 1 star", "level 7: every win reaches 2 stars",
          "level 7: every win reaches 3 stars"}},
        {"no third star", 200, 120, {10, 60, 50, 0}, {"level 7: no win reaches 3 stars"}},
        {"no second star",
         200,
         120,
         {10, 110, 0, 0},
         {"level 7: no win reaches 2 stars", "level 7: no win reaches 3 stars"}},
        {"never won", 200, 0, {0, 0, 0, 0}, {"level 7: won in 0 % of 200 runs (30 to 95 % wanted)"}},
        {"another profile's row", 200, 200, {0, 0, 0, 200}, {}, BotProfile::Greedy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimReport report;
        LevelSummary s;
        s.bot = c.bot;
        s.level = 7;
        s.runs = c.runs;
        s.wins = c.wins;
        s.losses = c.runs - c.wins;
        for (int k = 0; k < 4; ++k) s.starsCount[k] = c.stars[static_cast<std::size_t>(k)];
        report.levels.push_back(s);
        // The whole list is compared, so an extra fault or a different order fails as well.
        EXPECT_EQ(BalanceRuleBreaches(report), c.faults);
    }
}

// Ranges include both ends, and a level named twice stays twice, as "2,2-3" shows. Zero, a range
// that runs backwards and a dangling comma or dash are refused, and a refusal has to come with a
// reason.
TEST(BalanceSim, LevelListsReadAsNumbersAndRanges) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<int> levels;
    } cases[] = {
        {"3", true, {3}},           {"1-4,9", true, {1, 2, 3, 4, 9}},
        {"2,2-3", true, {2, 2, 3}}, {"", false, {}},
        {"0", false, {}},           {"5-2", false, {}},
        {"1-", false, {}},          {"1x", false, {}},
        {"4,", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> levels;
        std::string why;
        EXPECT_EQ(ParseLevelList(c.text, levels, why), c.ok) << '"' << c.text << "\": " << why;
        if (c.ok) EXPECT_EQ(levels, c.levels) << c.text;
        else EXPECT_FALSE(why.empty()) << c.text;
    }
}

struct Command {
    int exitCode = -1;
    std::string output;
};

// Runs the built simulator through the shell and keeps what it prints on both output streams. The
// arguments go in as they are, so a caller must quote paths itself.
Command runSim(const std::string& arguments) {
    std::filesystem::path tool = std::filesystem::path(ORVANTA_BINARY_DIR) / "tools" / "orvanta-sim";
    std::string command = "'" + tool.string() + "' " + arguments + " 2>&1";
    Command c;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return c;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) c.output += buffer.data();
    int status = pclose(pipe);
    // A simulator ended by a signal has no exit status and gives -1, which none of the tests
    // expects.
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

TEST(BalanceSim, TheCommandFailsARunThatDoesNotEndAndNamesItsReplay) {
    // Two virtual seconds end no level.
    Command c = runSim("--levels 2 --seeds 2 --first-seed 5 --threads 2 --max-seconds 2");
    // Status 1 stands for runs that did not end, while the bad level list further down gives 2.
    EXPECT_EQ(c.exitCode, 1) << c.output;
    EXPECT_NE(c.output.find("orvanta --headless --autoplay --level 2 --seed 5 --seconds 2\n"), std::string::npos)
        << c.output;
    // Each unfinished run has its own line: two seeds counted from 5 are 5 and 6. The limit of 2
    // seconds is repeated, as without it the replay would not stop at the same place.
    EXPECT_NE(c.output.find("orvanta --headless --autoplay --level 2 --seed 6 --seconds 2\n"), std::string::npos)
        << c.output;
    // Piped, it draws no progress bar.
    EXPECT_EQ(c.output.find("runs\r"), std::string::npos);
    EXPECT_EQ(c.output.find('\r'), std::string::npos) << c.output;

    Command bad = runSim("--levels 3-1");
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
}

// --check-balance fails a sweep that breaks the rule with its own status, naming the level; it
// refuses a sweep the hint bot did not play.
TEST(BalanceSim, TheCommandChecksTheBalanceRule) {
    // Two runs won of two: too easy for the rule.
    Command c = runSim("--levels 1 --seeds 2 --threads 2 --check-balance");
    // Status 3 keeps a broken balance rule apart from runs that did not end (1) and from a command
    // line that is refused (2).
    EXPECT_EQ(c.exitCode, 3) << c.output;
    EXPECT_NE(c.output.find("  level 1: won in 100 % of 2 runs (30 to 95 % wanted)\n"), std::string::npos) << c.output;
    Command greedy = runSim("--levels 1 --seeds 1 --bot greedy --check-balance");
    EXPECT_EQ(greedy.exitCode, 2) << greedy.output;
}

TEST(BalanceSim, TheCommandWritesCsvAndTheChart) {
    // The process number in the name keeps test runs going on at the same time from writing to the
    // same chart.
    auto chart = std::filesystem::temp_directory_path() / ("orvanta-sim-chart-" + std::to_string(::getpid()) + ".svg");
    Command c = runSim("--levels 1 --seeds 2 --threads 2 --csv --chart '" + chart.string() + "'");
    EXPECT_EQ(c.exitCode, 0) << c.output;
    // Searching backwards from position 0 can match only at the very start, so the header must be
    // the first thing printed.
    EXPECT_EQ(c.output.rfind("level,limit_type,limit,runs,wins", 0), 0u) << c.output;
    EXPECT_NE(c.output.find("\n1,MOVES,"), std::string::npos) << c.output;
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(chart, ec), 200u);
    std::filesystem::remove(chart, ec);
}

}  // namespace
}  // namespace orv
