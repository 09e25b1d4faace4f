// `orvanta --headless --autoplay --level N --seed S`: the program prints the bot's line and exits
// 0 for a decided level, and refuses a level that does not exist with a message and a status of
// its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

std::filesystem::path program() { return std::filesystem::path(ORVANTA_BINARY_DIR) / "app" / "orvanta"; }

ProgramRun run(const std::string& arguments) {
    ProgramRun r;
    std::string command = program().string() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(AutoplayCommandLine, PrintsTheLineOfTheLevelItPlayedTheSameForTheSameSeed) {
    if (!std::filesystem::exists(program())) GTEST_SKIP() << "the program is not built: " << program();
    ProgramRun first = run("--headless --autoplay --level 1 --seed 1");
    EXPECT_EQ(first.status, 0) << first.output;
    bool decided = first.output.rfind("win  score ", 0) == 0 || first.output.rfind("lose  score ", 0) == 0;
    EXPECT_TRUE(decided) << first.output;
    EXPECT_NE(first.output.find(" moves/time rest "), std::string::npos);
    ProgramRun again = run("--headless --autoplay --level 1 --seed 1");
    EXPECT_EQ(again.output, first.output);
    // On a landscape screen only what is drawn changes: the same game, line for line.
    for (const char* level : {"1", "12"}) {
        const std::string args = std::string("--headless --autoplay --seed 1 --level ") + level;
        EXPECT_EQ(run(args + " --landscape").output, run(args).output) << "level " << level;
    }
    // The last line is what a player would have heard: the board's matches and the win.
    const std::size_t sounds = first.output.rfind("\nsounds: ");
    ASSERT_NE(sounds, std::string::npos) << first.output;
    const std::string heard = first.output.substr(sounds);
    EXPECT_NE(heard.find("destroy"), std::string::npos) << heard;
    if (first.output.rfind("win  score ", 0) == 0) EXPECT_NE(heard.find("complete2"), std::string::npos) << heard;
}

TEST(AutoplayCommandLine, RefusesALevelThatDoesNotExist) {
    if (!std::filesystem::exists(program())) GTEST_SKIP() << "the program is not built: " << program();
    ProgramRun r = run("--headless --autoplay --level 4242 --seed 1");
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("level 4242 does not exist"), std::string::npos) << r.output;
}

}  // namespace
