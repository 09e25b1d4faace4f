// A sweep split with `orvanta-sim --shard K/N` and joined with `--merge` gives the single run's
// table, CSV, chart and JSON; reports that do not make one sweep are refused, naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/sim_shards.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The outcome of one tool run. The exit codes the tests meet are 0 for a finished job, 1 when a
// run did not end and 2 for a refused command line or merge, so -1 can't be mistaken for an answer
// of the tool.
struct Command {
    int exitCode = -1;
    std::string errors;  // stderr
};

// Runs orvanta-sim with its stdout written to `out`.
Command runSim(const std::string& arguments, const fs::path& out) {
    fs::path tool = fs::path(ORVANTA_BINARY_DIR) / "tools" / "orvanta-sim";
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone is moved to the file. Written the other way round, both would land in the file and
    // `errors` would stay empty. Only the two paths are quoted here, so callers quote the paths
    // inside `arguments` themselves.
    std::string command = "'" + tool.string() + "' " + arguments + " 2>&1 >'" + out.string() + "'";
    Command c;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return c;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) c.errors += buffer.data();
    // pclose waits for the command and returns a wait status, not the exit code: on Linux an exit
    // with 2 arrives as 512, which WEXITSTATUS turns back into 2.
    int status = pclose(pipe);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

// Binary mode keeps the bytes as written, so comparisons are exact. A file that can't be opened
// reads as an empty string, the same as an empty file.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The JSON report without what depends on the machine and the moment.
nlohmann::json withoutTimings(const std::string& text) {
    nlohmann::json root = nlohmann::json::parse(text);
    // The parts are played with `--threads 2` and the single run with the tool's own default, so
    // both keys may differ between reports of equal games. Erasing a key that isn't there does
    // nothing.
    root.erase("seconds");
    root.erase("threads");
    return root;
}

class SimShards : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        // Tests within one process share the path one after another, which works because TearDown
        // empties it.
        dir_ = fs::temp_directory_path() / ("orvanta-sim-shards-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code given, a failed removal is reported there instead of thrown, so
        // cleaning up can't fail a test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path file(const std::string& name) const { return dir_ / name; }
    // Plays part k/n of a sweep into `name`.
    void playShard(const std::string& sweep, int k, int n, const std::string& name) {
        Command c = runSim(sweep + " --threads 2 --shard " + std::to_string(k) + "/" + std::to_string(n), file(name));
        // A part holding a run that did not end exits with 1 and still leaves a report to merge,
        // so both codes pass. ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(c.exitCode == 0 || c.exitCode == 1) << c.errors;
    }
    fs::path dir_;
};

TEST_F(SimShards, TheMergedPartsGiveTheSingleRunsReport) {
    // `exitCode` is what the single run and the merge must both return. With runs dealt in turn,
    // the first sweep has 4 levels x 5 seeds = 20 runs, which 3 parts share as 7, 7 and 6. The
    // third has at most 4 runs for 5 parts, so at least one part is empty and must still merge.
    struct Case {
        const char* name;
        const char* sweep;
        int shards;
        int exitCode;
    } cases[] = {
        {"several levels, parts of unequal size", "--levels 1-3,5 --seeds 5 --first-seed 3", 3, 0},
        {"runs that do not end keep their replay commands", "--levels 2 --seeds 3 --max-seconds 2", 2, 1},
        {"more parts than runs, a level twice", "--levels 1,1 --seeds 2", 5, 0},
        {"two bot profiles side by side", "--levels 1-2 --seeds 3 --bot greedy,planner", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sweep = c.sweep;
        std::string parts;
        for (int k = c.shards; k >= 1; --k) {  // given out of order
            std::string name = "part" + std::to_string(k) + ".json";
            playShard(sweep, k, c.shards, name);
            parts += " '" + file(name).string() + "'";
        }
        struct Format {
            const char* flags;
            const char* out;
        } formats[] = {{"", "table.md"}, {"--csv", "table.csv"}, {"--json", "table.json"}};
        // The part files are played once and merged anew for each format, while the single sweep
        // is played again each time, so equal output also relies on a seed giving the same game on
        // every run.
        for (const Format& f : formats) {
            std::string flags = f.flags;
            Command single = runSim(sweep + " " + flags, file(std::string("single-") + f.out));
            Command merged = runSim("--merge" + parts + " " + flags, file(std::string("merged-") + f.out));
            EXPECT_EQ(single.exitCode, c.exitCode) << single.errors;
            EXPECT_EQ(merged.exitCode, c.exitCode) << merged.errors;
            std::string a = readText(file(std::string("single-") + f.out));
            std::string b = readText(file(std::string("merged-") + f.out));
            // JSON is compared as parsed values, without the timing keys; the table and the CSV
            // must match byte for byte.
            if (flags == "--json") EXPECT_EQ(withoutTimings(a), withoutTimings(b));
            else EXPECT_EQ(a, b) << flags;
            // The expected text fits the one case that exits with 1, `--levels 2 --seeds 3`.
            // Another such case would need its own level and seed here.
            if (c.exitCode == 1)  // each run that did not end is named with its replay
                EXPECT_NE(merged.errors.find("orvanta --headless --autoplay --level 2 --seed 3"), std::string::npos)
                    << merged.errors;
        }
        runSim(sweep + " --chart '" + file("single.svg").string() + "'", file("ignored"));
        runSim("--merge" + parts + " --chart '" + file("merged.svg").string() + "'", file("ignored"));
        EXPECT_EQ(readText(file("single.svg")), readText(file("merged.svg")));
        // Two charts that were never written would both read as empty and compare equal; the size
        // check rules that out.
        EXPECT_GT(readText(file("merged.svg")).size(), 200u);
    }
}

TEST_F(SimShards, ThePartsAreDisjointAndCoverTheSweep) {
    // 7 runs in 3 parts: 0, 3, 6 / 1, 4 / 2, 5.
    std::vector<int> owner(7, 0);
    // Parts count from 1 and runs from 0. An entry stays 0 if no part takes the run and turns to
    // -1 once a second part claims it, so a gap and an overlap both show up in the comparison. Run
    // 4 of 3 parts: 4 mod 3 = 1, so part 2 owns it.
    for (int k = 1; k <= 3; ++k)
        for (std::size_t run = 0; run < owner.size(); ++run)
            if (ShardPlaysRun({k, 3}, run)) owner[run] = owner[run] ? -1 : k;
    EXPECT_EQ(owner, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(SimShards, APartOutsideTheSplitIsAWrongCommandLine) {
    // Besides numbers out of range, these hold text that a lenient number parser would let
    // through: "2/3x" has a valid start and " 1/3" a leading space. The single quotes bring each
    // to the tool as one argument.
    for (const char* text : {"0/3", "4/3", "-1/3", "1/0", "3", "a/b", "2/3x", " 1/3"}) {
        Command c = runSim(std::string("--levels 1 --seeds 1 --shard '") + text + "'", file("out"));
        EXPECT_EQ(c.exitCode, 2) << text << ": " << c.errors;
        EXPECT_NE(c.errors.find("--shard"), std::string::npos) << c.errors;
    }
    Command both = runSim("--levels 1 --seeds 1 --shard 1/2 --merge x.json", file("out"));
    EXPECT_EQ(both.exitCode, 2) << both.errors;
}

TEST_F(SimShards, ReportsThatAreNotOneWholeSweepAreRefusedNamingTheFile) {
    const std::string sweep = "--levels 1-2 --seeds 3";
    for (int k = 1; k <= 3; ++k) playShard(sweep, k, 3, "p" + std::to_string(k) + ".json");
    playShard("--levels 1-2 --seeds 4", 2, 3, "more-seeds.json");
    playShard(sweep, 2, 4, "of-four.json");
    ASSERT_EQ(runSim(sweep + " --json", file("plain.json")).exitCode, 0);
    std::string whole = readText(file("p2.json"));
    // The temporary stream is closed at the end of the statement, so the half report is on disk
    // before a merge reads it.
    std::ofstream(file("cut.json"), std::ios::binary) << whole.substr(0, whole.size() / 2);
    // The same assets folder with another level 2 in it, as on a machine with older content.
    fs::path assets = file("assets");
    fs::copy(ORVANTA_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::string assetSweep = sweep + " --assets '" + assets.string() + "'";
    // Part 1 must be played before level 2 is edited and part 2 after it; otherwise both would see
    // the same content and there would be no difference to refuse.
    playShard(assetSweep, 1, 2, "a1.json");
    std::string level = readText(assets / "Levels" / "Level_2.json");
    // The replaced text is 11 characters long and must occur in the shipped level 2. If it
    // doesn't, find returns npos and replace throws, so changing that level's limit means changing
    // this line.
    level.replace(level.find("\"limit\": 13"), 11, "\"limit\": 14");
    std::ofstream(assets / "Levels" / "Level_2.json", std::ios::binary) << level;
    playShard(assetSweep, 2, 2, "a2.json");

    struct Case {
        std::vector<std::string> files;
        std::string message;
    } cases[] = {
        {{"p1.json", "p3.json"}, "shard 2/3 is missing"},
        {{"p1.json", "p2.json", "p3.json", "p2.json"}, "p2.json: is shard 2/3 again (so is "},
        {{"p1.json", "more-seeds.json", "p3.json"}, "more-seeds.json: is a part of another sweep than "},
        {{"p1.json", "of-four.json", "p3.json"}, "of-four.json: is shard 2/4, but "},
        {{"p1.json", "cut.json", "p3.json"}, "cut.json: is not a whole JSON report"},
        {{"plain.json"}, "plain.json: is not a shard's report"},
        {{"p1.json", "nowhere.json"}, "nowhere.json: cannot be read"},
        {{"a1.json", "a2.json"}, "(its \"levelsDigest\" differs)"},
    };
    for (const Case& c : cases) {
        std::string arguments = "--merge";
        for (const std::string& f : c.files) arguments += " '" + file(f).string() + "'";
        Command merged = runSim(arguments, file("merged"));
        EXPECT_EQ(merged.exitCode, 2) << c.message << ": " << merged.errors;
        EXPECT_NE(merged.errors.find(c.message), std::string::npos) << merged.errors;
        // A refused merge prints no partial report. The shell empties the file at each run, so
        // nothing is left over from the case before.
        EXPECT_EQ(readText(file("merged")), "") << c.message;
    }
    // The same three parts, whole and in mixed order, are accepted, so the refusals above come
    // from the files swapped in, left out or repeated.
    EXPECT_EQ(runSim("--merge '" + file("p3.json").string() + "' '" + file("p1.json").string() + "' '" +
                         file("p2.json").string() + "'",
                     file("merged"))
                  .exitCode,
              0);
}

}  // namespace
}  // namespace orv
