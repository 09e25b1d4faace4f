// Every shipped level is played by the simulator from a few seeds, by each bot profile: every
// run ends won or lost, and the replay command it gives for each run, run as a command, plays the same game: the same
// result, score, stars, moves left and moves made.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include <sys/wait.h>

#include "board/loading_manager.h"
#include "platform/resources.h"
#include "tools/balance_sim.h"

namespace orv {
namespace {

struct Command {
    int exitCode = -1;
    std::string output;
};

// The replay command as a shell runs it, with the build's `orvanta` in place of the installed one.
Command runReplay(const std::string& replay) {
    const std::string program = "orvanta ";
    const std::size_t at = replay.find(program);
    if (at == std::string::npos) return {};
    const std::string binary = (std::filesystem::path(ORVANTA_BINARY_DIR) / "app" / "orvanta").string();
    const std::string command =
        replay.substr(0, at) + "'" + binary + "' " + replay.substr(at + program.size()) + " 2>&1";
    Command c;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return c;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) c.output += buffer.data();
    const int status = pclose(pipe);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

std::vector<int> shippedLevels() {
    Resources resources(ORVANTA_ASSETS_DIR);
    std::vector<int> levels;
    while (resources.exists(LoadingManager::LevelResourcePath(static_cast<int>(levels.size()) + 1)))
        levels.push_back(static_cast<int>(levels.size()) + 1);
    return levels;
}

// The run as the command line told it, field by field.
void expectSameRun(const SimRun& run, const std::string& replay) {
    SCOPED_TRACE(replay);
    const Command c = runReplay(replay);
    std::smatch m;
    if (run.status == AutoplayStatus::Unfinished) {
        EXPECT_EQ(c.exitCode, autoplayExitCode(AutoplayStatus::Unfinished)) << c.output;
        EXPECT_NE(c.output.find(run.line), std::string::npos) << c.output;
        return;
    }
    ASSERT_EQ(c.exitCode, 0) << c.output;
    ASSERT_TRUE(std::regex_search(c.output, m,
                                  std::regex("(win|lose) +score (-?[0-9]+) stars ([0-9]+) moves/time rest (-?[0-9]+)\n"
                                             "played ([0-9]+) moves")))
        << c.output;
    EXPECT_EQ(m[1].str() == "win", run.status == AutoplayStatus::Won) << c.output;
    EXPECT_EQ(std::stoi(m[2].str()), run.score);
    EXPECT_EQ(std::stoi(m[3].str()), run.stars);
    EXPECT_EQ(std::stoi(m[4].str()), run.limitLeft);
    EXPECT_EQ(std::stoi(m[5].str()), run.moves);
    EXPECT_EQ(m[0].str().substr(0, run.line.size()), run.line);
}

TEST(ShippedLevels, EveryRunEndsAndItsReplayCommandPlaysTheSameGame) {
    SimOptions options;
    options.levels = shippedLevels();
    ASSERT_GE(options.levels.size(), 40u);
    // ORVANTA_SHIPPED_LEVEL_SEEDS plays fewer (CI's sanitizer build plays one seed a level).
    options.seeds = 3;
    if (const char* seeds = std::getenv("ORVANTA_SHIPPED_LEVEL_SEEDS"))
        options.seeds = std::clamp(std::atoi(seeds), 1, 3);
    // The suite runs beside other tests: a few worlds at once are enough.
    options.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    const SimReport report = Simulate(options);
    ASSERT_EQ(report.runs.size(), options.levels.size() * static_cast<std::size_t>(options.seeds));
    for (const LevelSummary& s : report.levels)
        for (const SimRun& r : s.unfinished) ADD_FAILURE() << ReplayCommand(r, report) << ": " << r.line;
    for (const SimRun& r : report.runs) {
        EXPECT_EQ(r.stuckMoves, 0) << ReplayCommand(r, report);
        expectSameRun(r, ReplayCommand(r, report));
    }
}

TEST(ShippedLevels, TheGreedyBotAndThePlannerEndEveryRunAndReplayAlike) {
    SimOptions options;
    options.levels = shippedLevels();
    options.seeds = 1;
    options.bots = {BotProfile::Greedy, BotProfile::Planner};
    options.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    const SimReport report = Simulate(options);
    ASSERT_EQ(report.runs.size(), options.levels.size() * 2);
    for (const SimRun& r : report.runs) {
        EXPECT_NE(r.bot, BotProfile::Hint);
        EXPECT_NE(ReplayCommand(r, report).find(std::string(" --bot ") + std::string(botProfileName(r.bot))),
                  std::string::npos);
        EXPECT_TRUE(r.status == AutoplayStatus::Won || r.status == AutoplayStatus::Lost) << ReplayCommand(r, report);
        expectSameRun(r, ReplayCommand(r, report));
    }
}

TEST(ShippedLevels, TheReplayOfARunCutShortByItsLimitIsCutShortAlike) {
    SimOptions options;
    options.levels = {2};
    options.seeds = 1;
    options.maxSeconds = 3;
    const SimReport report = Simulate(options);
    ASSERT_EQ(report.runs.size(), 1u);
    ASSERT_EQ(report.runs[0].status, AutoplayStatus::Unfinished) << report.runs[0].line;
    expectSameRun(report.runs[0], ReplayCommand(report.runs[0], report));
}

}  // namespace
}  // namespace orv
