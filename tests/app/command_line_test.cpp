// The orvanta program: the prefs subcommand, a store that is not a database, the data folder's
// sources, and headless runs of the built executable.
#include <gtest/gtest.h>

#include "play/preference_keys.h"
#include "support/run_command.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "backends/sdl/sdl_front_end.h"
#include "platform/integrity.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // The folder name joins the test's name, the process id and a counter, so two folders in one
    // test and test programs running side by side stay apart. The second folder made by process
    // 4711 ends in "-4711-2". It must be made inside a running test, since gtest has no current
    // test info outside one.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        static int made = 0;
        path_ = fs::temp_directory_path() / ("orvanta-app-" + std::string(info->name()) + "-" +
                                             std::to_string(::getpid()) + "-" + std::to_string(++made));
        // A process that died may have left a folder under the same name, as process ids come
        // round again. Clearing it keeps the promise of a fresh folder.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Locals declared after the TempDir are destroyed before it, so a store or lock opened in the
    // folder is closed by the time the folder goes.
    ~TempDir() { fs::remove_all(path_); }
    [[nodiscard]] const fs::path& path() const { return path_; }
    // This works out the path and makes no file, so tests can use it to check that a store does
    // not exist.
    [[nodiscard]] fs::path store() const { return Preferences::fileIn(path_); }

private:
    fs::path path_;
};

// The two streams are kept apart, so a test can tell a result on standard output from a complaint
// on standard error.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the program's main function inside the test process, with both streams caught in strings.
// Environment variables and other process-wide state are therefore shared with the test, and a
// test that changes them has to put them back.
Outcome runMain(std::vector<std::string> args) {
    // The program name goes in before the pointers are taken. An insertion afterwards would move
    // the strings and leave argv pointing at old storage.
    args.insert(args.begin(), "orvanta");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    SdlFrontEnd frontEnd;
    std::ostringstream out, err;
    int status = orvantaMain(static_cast<int>(argv.size()), argv.data(), out, err, frontEnd);
    return {status, out.str(), err.str()};
}

// Reads the bytes unchanged, so two results can be compared exactly. A file that cannot be opened
// gives an empty string, not an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of the overlay folder replaces the shipped file of the same name; the check covers the
// shipped files and names the override. The data folder's "assets-overlay" is one, --assets-overlay
// names another.
TEST(AssetsOverlay, ReplacesAShippedFileAndIsNamed) {
    TempDir dir;
    const fs::path overlay = dir.path() / "skin", data = dir.path() / "data";
    fs::create_directories(overlay / "Scriptable");
    fs::create_directories(data / "assets-overlay/Scriptable");
    // Both overlays get the shipped file's own text, so the runs behave as usual and the log alone
    // tells which copy was used.
    const std::string settings = readFile(fs::path(ORVANTA_ASSETS_DIR) / "Scriptable/DebugSettings.json");
    std::ofstream(overlay / "Scriptable/DebugSettings.json") << settings;
    std::ofstream(data / "assets-overlay/Scriptable/DebugSettings.json") << settings;
    // Nothing shipped has this name, so it overrides nothing and the log must not mention it.
    std::ofstream(overlay / "not-shipped.json") << "{}";
    struct Case {
        std::vector<std::string> args;
        fs::path used;
    };
    // The first case names its overlay by option, the second relies on the folder inside the data
    // folder. Each expects its own copy to be named.
    for (const Case& c : {Case{{"--assets-overlay", overlay.string()}, overlay / "Scriptable/DebugSettings.json"},
                          Case{{"--data-dir", data.string()}, data / "assets-overlay/Scriptable/DebugSettings.json"}}) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = {"--headless", "--frames", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A new capture for each case keeps the first case's lines from satisfying the second.
        LogCapture log;
        const Outcome r = runMain(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(log.contains("Content override: Scriptable/DebugSettings.json is " + c.used.string()));
        EXPECT_FALSE(log.contains("not-shipped.json"));
    }
    // A level changed in the overlay is the level played; the shipped one is left as it was.
    const std::string level = readFile(fs::path(ORVANTA_ASSETS_DIR) / "Levels/Level_1.json");
    fs::create_directories(overlay / "Levels");
    // Text that cannot be a level makes the choice of file visible: the run can end with 5 only if
    // the overlay's level was read.
    std::ofstream(overlay / "Levels/Level_1.json") << "{ not a level";
    const Outcome broken =
        runMain({"--headless", "--autoplay", "--level", "1", "--seed", "1", "--assets-overlay", overlay.string()});
    EXPECT_EQ(broken.status, 5) << broken.out << broken.err;
    EXPECT_EQ(readFile(fs::path(ORVANTA_ASSETS_DIR) / "Levels/Level_1.json"), level);
    // The same level and seed without the overlay must succeed. That ties the 5 above to the
    // overlay and shows that it did not carry over into the next run of this process.
    const Outcome plain = runMain({"--headless", "--autoplay", "--level", "1", "--seed", "1"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    // The default overlay belongs to the process and not to one run, so runMain has to leave it
    // empty for the tests that follow.
    EXPECT_TRUE(Resources::defaultOverlay().empty());
}

TEST(PrefsCommand, PrintsEveryEntrySortedByKeyOneLineEach) {
    TempDir dir;
    {
        // The inner block closes the store before the command opens the same file.
        Preferences store(dir.store());
        // This preference is stored under the key "scorecount", which is why it is the last line
        // of the expected output.
        pref::Gems.set(store, 10000);
        store.setString("Level.001.StarsCount", "x");
        store.setFloat("Music", 0.5f);
        store.setInt("Bomb", 2);
        // The tab and the line break would split the entry into more fields and lines if they were
        // printed raw. The command writes them as \t and \n, so each entry stays one line of three
        // fields.
        store.setString("note", "two\tparts\nand a line");
        store.save();
    }
    Outcome r = runMain({"prefs", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The order is by character code, with capitals before small letters: "Music" comes before
    // "note", although n follows M in either case, and "Bomb" leads although it was stored late.
    EXPECT_EQ(r.out,
              "Bomb\tint\t2\n"
              "Level.001.StarsCount\tstring\tx\n"
              "Music\tfloat\t0.5\n"
              "note\tstring\ttwo\\tparts\\nand a line\n"
              "scorecount\tint\t10000\n");
}

TEST(PrefsCommand, StoreThatIsNotADatabaseIsNamedAndLeftAsItIs) {
    TempDir dir;
    const std::string junk = "these are not the preferences you are looking for\n";
    std::ofstream(dir.store(), std::ios::binary) << junk;
    // Looking at the store and playing on it are separate paths through the program, and both must
    // stop at the bad file.
    for (auto args : {std::vector<std::string>{"prefs", "--data-dir", dir.path().string()},
                      std::vector<std::string>{"--headless", "--frames", "1", "--data-dir", dir.path().string()}}) {
        Outcome r = runMain(args);
        EXPECT_NE(r.status, 0) << args[0];
        EXPECT_NE(r.err.find(dir.store().string()), std::string::npos) << r.err;
        // A run that was played to its end reports "ran N frames", so the missing word shows that
        // no game was played.
        EXPECT_EQ(r.out.find("ran "), std::string::npos) << "the game ran on a broken store";
    }
    // Neither command may repair, replace or empty a file it does not recognise.
    EXPECT_EQ(readFile(dir.store()), junk);
}

TEST(PrefsCommand, EmptyDataFolderPrintsNothingAndCreatesNoStore) {
    TempDir dir;
    Outcome r = runMain({"prefs", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // Opening a store for a look must not create it as a side effect.
    EXPECT_FALSE(fs::exists(dir.store()));
}

TEST(PrefsCommand, DataFolderComesFromTheEnvironmentWithoutTheOption) {
    TempDir fromEnv, fromOption;
    // The pairs hold addresses because a copied TempDir would delete the folder when the copy is
    // destroyed. Both stores use the same key with different values, so the printed number tells
    // which folder was read.
    for (auto [dir, value] : {std::pair{&fromEnv, 1}, std::pair{&fromOption, 2}}) {
        Preferences store(dir->store());
        store.setInt("which", value);
        store.save();
    }
    ::setenv("ORVANTA_DATA_DIR", fromEnv.path().c_str(), 1);
    Outcome env = runMain({"prefs"});
    // The variable is still set here, so this run also shows that the option wins over the
    // environment.
    Outcome option = runMain({"prefs", "--data-dir", fromOption.path().string()});
    ::unsetenv("ORVANTA_DATA_DIR");
    // The checks come after unsetenv, so the variable is gone for later tests whatever they find.
    EXPECT_EQ(env.out, "which\tint\t1\n");
    EXPECT_EQ(option.out, "which\tint\t2\n");
}

TEST(GameRun, HeadlessRunGoesFromTheSplashToTheStartScreenAndSavesTheStore) {
    TempDir dir;
    Outcome r = runMain({"--headless", "--seconds", "5", "--seed", "5", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("seed 5"), std::string::npos) << r.out;
    // These are positions in the output, and their order is the order in which the scenes were
    // reported.
    auto splash = r.out.find("scene \"splash\""), main = r.out.find("scene \"main\"");
    // A text that is not found gives npos, the largest position. Both are ruled out before the
    // comparison, which a missing "main" would otherwise pass.
    ASSERT_NE(splash, std::string::npos) << r.out;
    ASSERT_NE(main, std::string::npos) << r.out;
    EXPECT_LT(splash, main);
    // The virtual clock runs at 60 frames a second, so 5 s make 300 frames.
    EXPECT_NE(r.out.find("ran 300 frames"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir.store()));
}

TEST(GameRun, BadOptionsAreRefused) {
    TempDir dir;
    // The second entry gives the run two lengths at once, and the one with --at 3 asks for a
    // picture after a run of 2 s has ended. The last asks for a key press by name and moment in a
    // headless run.
    for (auto args : {std::vector<std::string>{"--headless", "--frames", "0"},
                      std::vector<std::string>{"--headless", "--frames", "3", "--seconds", "1"},
                      std::vector<std::string>{"--headless", "--scene", "nowhere"},
                      std::vector<std::string>{"--headless", "--level", "2"},  // a level is for the bot
                      std::vector<std::string>{"--headless", "--autoplay"},    // ... which needs one
                      std::vector<std::string>{"--seed", "many"},
                      std::vector<std::string>{"--headless", "--at", "2"},  // a moment, but no picture
                      std::vector<std::string>{"--headless", "--seconds", "2", "--at", "3", "--screenshot", "x.png"},
                      std::vector<std::string>{"--headless", "--tap", "Play"},  // no moment
                      std::vector<std::string>{"--headless", "--tap", "Play@soon"},
                      std::vector<std::string>{"--headless", "--key", "F1@1"}}) {
        // The temporary folder is added to each case, so an option list that was accepted by
        // mistake would play on a store that is thrown away.
        args.push_back("--data-dir");
        args.push_back(dir.path().string());
        EXPECT_NE(runMain(args).status, 0) << args[1];
    }
}

// Every line of a --shown list, as ui/world, path and text.
struct ShownLine {
    std::string where, path, text;
};

// Splits each line at its first two tabs. In "ui", tab, "Canvas/Play/Text", tab, "Play" the tabs
// are at 2 and 19, so the path is the 16 characters from 3 and the text starts at 20. Further tabs
// stay in the text. A missing file gives an empty list, so callers have to check for something
// they expect to find.
std::vector<ShownLine> readShown(const fs::path& file) {
    std::vector<ShownLine> lines;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) {
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        lines.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return lines;
}

// A number out of range is named in a short line, not with the largest double written out.
TEST(GameRun, ANumberOutOfRangeIsRefusedInAFewWords) {
    // 1e309 lies beyond the largest double, about 1.8e308, and is reported as too large and not as
    // infinite. The same reason comes first for -1e400, although that is also below 0.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--seconds", "-1"}, "--seconds: -1 is not above 0"},
        {{"--seconds", "1e309"}, "--seconds: 1e309 is too large a number"},
        {{"--seconds", "inf"}, "--seconds: inf is not a finite number"},
        {{"--at", "-0.5", "--shown", "x.txt"}, "--at: -0.5 is below 0"},
        {{"--frames", "0"}, "--frames: 0 is not above 0"},
        {{"--frames", "-1e400"}, "--frames: -1e400 is too large a number"},
    };
    for (const auto& [args, says] : cases) {
        std::vector<std::string> all = {"--headless"};
        all.insert(all.end(), args.begin(), args.end());
        Outcome r = runMain(all);
        // Status 2 is the one the help text gives for a wrong command line.
        EXPECT_EQ(r.status, 2) << says;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        // The largest double written out in full has over 300 digits, so a message that contained
        // it could not stay under 200 characters.
        EXPECT_LT(r.err.size(), 200u) << r.err;
    }
}

TEST(GameRun, HeadlessRunWithoutADataFolderLeavesTheStoreInMemory) {
    TempDir home;
    // The variable may be set for the whole test program. Its value is copied into a string
    // because the pointer from getenv need not survive the changes below.
    const char* saved = std::getenv("ORVANTA_DATA_DIR");
    const std::string savedValue = saved ? saved : "";
    ::unsetenv("ORVANTA_DATA_DIR");
    ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    // Three seconds reach the start screen, whose first start writes the store.
    Outcome r = runMain({"--headless", "--seconds", "3"});
    // The bot takes a different path from the plain run and must keep off the player's store as
    // well, even when its game is cut short.
    Outcome bot = runMain({"--headless", "--autoplay", "--level", "1", "--seconds", "5"});
    ::unsetenv("XDG_DATA_HOME");
    // The environment is put back before the checks, and a variable that was not set at the start
    // stays unset.
    if (saved) ::setenv("ORVANTA_DATA_DIR", savedValue.c_str(), 1);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bot.status, 4) << bot.err;  // level 1 takes longer than 5 s
    EXPECT_NE(r.out.find("in memory"), std::string::npos) << r.out;
    // The test never makes this folder itself, and XDG_DATA_HOME pointed at it during both runs.
    // Its existence would mean that one of them had written there.
    EXPECT_FALSE(fs::exists(home.path() / "data")) << "a headless run wrote the player's store";
}

TEST(GameRun, FontThatCannotBeOpenedIsAnErrorNamingIt) {
    TempDir dir;
    const fs::path notAFont = dir.path() / "words.ttf";
    std::ofstream(notAFont) << "not a font";
    // One path has no file and the other has a file that is not a font, so failing to find it and
    // failing to read it are both covered.
    for (const fs::path& font : {dir.path() / "missing.ttf", notAFont}) {
        Outcome r =
            runMain({"--headless", "--frames", "1", "--font", font.string(), "--data-dir", dir.path().string()});
        EXPECT_NE(r.status, 0) << font;
        EXPECT_NE(r.err.find(font.string()), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("ran "), std::string::npos) << "the game ran without its font";
    }
}

TEST(GameRun, PictureAtAMomentOfTheRunAndWhatItShows) {
    TempDir dir;
    // The picture and the list are taken at the same moment, so the list can tell in text what the
    // picture shows.
    const fs::path shot = dir.path() / "start.png", shown = dir.path() / "start.txt";
    // The start screen is there from 3 s on; the run goes on to its 10 s either way.
    Outcome r = runMain({"--headless", "--scene", "main", "--at", "1", "--screenshot", shot.string(), "--shown",
                         shown.string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("(1.00 s)"), std::string::npos) << r.out;
    // Taking the picture at 1 s does not end the run: its 10 s at 60 frames a second still make
    // 600 frames.
    EXPECT_NE(r.out.find("ran 600 frames"), std::string::npos) << r.out;
    // A PNG file starts with one byte that is not text, followed by the letters PNG, so the check
    // skips the first byte.
    EXPECT_EQ(readFile(shot).substr(1, 3), "PNG");
    bool play = false;
    // Path and text must match on the same line. The |= keeps a match once found, whatever lines
    // follow it.
    for (const ShownLine& line : readShown(shown)) play |= line.path == "Canvas/Play/Text" && line.text == "Play";
    EXPECT_TRUE(play) << readFile(shown);
}

TEST(GameRun, MomentsTheRunNeverReachesAreErrors) {
    TempDir dir;
    const std::string data = dir.path().string(), shot = (dir.path() / "x.png").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    // Ten frames last about 0.17 s, so the moment at 1 s is never reached. The two taps do get
    // their moment, but what they name is not on the screen at 0.5 s.
    for (const Case& c : std::vector<Case>{
             {"a picture after the last frame", {"--frames", "10", "--at", "1", "--screenshot", shot}, "before --at 1"},
             {"a tap on nothing shown", {"--scene", "main", "--tap", "Nowhere@0.5"}, "Nowhere@0.5"},
             {"a tap on a button of another screen",
              {"--scene", "main", "--tap", "MenuPlay/Play@0.5"},
              "MenuPlay/Play"}}) {
        std::vector<std::string> args = {"--headless", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = runMain(args);
        // The options themselves are well formed and the trouble shows only during the run, so the
        // status is 1 and not the 2 of a wrong command line.
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    }
}

TEST(GameRun, AScreenshotOverALinkOrAPipeIsRefusedBeforeTheRun) {
    TempDir dir;
    const fs::path kept = dir.path() / "kept.txt", link = dir.path() / "link.png", pipe = dir.path() / "pipe.png";
    // The link leads to a file with known text, so a picture written through the link would show
    // up as a change to that text.
    std::ofstream(kept) << "keep me";
    fs::create_symlink(kept, link);
    // Opening a pipe for writing normally waits until someone reads it. Nobody reads this one, so
    // the program has to recognise it without opening it that way.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& [target, kind] : {std::pair{link, "a symbolic link"}, std::pair{pipe, "a pipe"}}) {
        Outcome r = runMain({"--headless", "--autoplay", "--level", "1", "--screenshot", target.string()});
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_NE(r.err.find(target.string() + ": it is " + kind), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "the run did not start";
    }
    // Both ends of the link are checked: the file behind it keeps its text, and the link has not
    // been replaced by a picture.
    EXPECT_EQ(readFile(kept), "keep me");
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST(Autoplay, PicturesTheBotsGameWithoutChangingIt) {
    TempDir dir;
    const fs::path shot = dir.path() / "bot.png";
    // This run is the yardstick: same level and same seed, with no picture asked for.
    Outcome plain = runMain({"--headless", "--autoplay", "--level", "1", "--seed", "4"});
    Outcome pictured =
        runMain({"--headless", "--autoplay", "--level", "1", "--seed", "4", "--screenshot", shot.string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(pictured.status, 0) << pictured.err;
    // Without a line break the substr calls below would compare the whole output and not its first
    // line.
    ASSERT_NE(plain.out.find('\n'), std::string::npos);
    // The first line carries the bot's result. The rest is left out of the comparison, since a run
    // with a picture may have more to say.
    EXPECT_EQ(pictured.out.substr(0, pictured.out.find('\n')), plain.out.substr(0, plain.out.find('\n')));
    EXPECT_EQ(readFile(shot).substr(1, 3), "PNG");
}

TEST(Autoplay, SecondsCutTheBotsGameShortAndThePictureShowsWhereItStopped) {
    TempDir dir;
    const fs::path shown = dir.path() / "cut.txt";
    // The level and seed are the ones the test above plays to a decision, so the time limit is
    // what leaves this game undecided.
    Outcome r = runMain(
        {"--headless", "--autoplay", "--level", "1", "--seed", "4", "--seconds", "8", "--shown", shown.string()});
    EXPECT_EQ(r.status, 4) << r.out << r.err;  // not decided in 8 s
    EXPECT_NE(r.err.find("neither won nor lost"), std::string::npos) << r.err;
    int pieces = 0;
    // Each comparison adds 1 or 0, so this counts the listed lines that belong to pieces on the
    // board.
    for (const ShownLine& line : readShown(shown)) pieces += line.path.find("/Items/Item") != std::string::npos;
    EXPECT_GT(pieces, 20) << "the picture shows the board in play";
}

// ---- the built executable ----

std::string binary() {
    // The build folder is fixed when the tests are compiled. The program is a target of its own
    // there, so most of the tests below first check that it exists.
    fs::path exe = fs::path(ORVANTA_BINARY_DIR) / "app" / "orvanta";
    return exe.string();
}

TEST(Executable, HelpListsTheOptions) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    Process p = run(binary() + " --help");
    EXPECT_EQ(p.status, 0);
    for (const char* option : {"--headless", "--data-dir", "--seed", "--frames", "--seconds", "--screenshot", "prefs"})
        EXPECT_NE(p.output.find(option), std::string::npos) << option;
}

TEST(Executable, HeadlessRunWritesAScreenshot) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    TempDir dir;
    const fs::path shot = dir.path() / "end.png";
    // The paths are in single quotes because the command goes through a shell, which would
    // otherwise split a folder name containing a space.
    Process p = run(binary() + " --headless --frames 5 --scene main --data-dir '" + dir.path().string() +
                    "' --screenshot '" + shot.string() + "'");
    EXPECT_EQ(p.status, 0) << p.output;
    EXPECT_NE(p.output.find("ran 5 frames"), std::string::npos) << p.output;
    EXPECT_EQ(readFile(shot).substr(1, 3), "PNG");
}

// The command starts without the SDL libraries; the picture above came from the window's front
// end, which it started in its place.
TEST(Executable, LinksNoVideoAudioOrFontLibrary) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    // ldd also lists the libraries that other libraries bring in, so an indirect dependency on one
    // of these names fails the test too.
    Process p = run("ldd " + binary());
    ASSERT_EQ(p.status, 0) << p.output;
    for (const char* library : {"libSDL2", "libSDL2_ttf", "libSDL2_mixer", "libSDL2_image", "libfreetype", "libpulse"})
        EXPECT_EQ(p.output.find(library), std::string::npos) << library << " is linked:\n" << p.output;
}

TEST(Executable, WithoutADisplaySaysSoAndSuggestsHeadless) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    TempDir dir;
    // Both display variables are removed and the x11 driver is named, so SDL has no display to
    // open and cannot fall back on another driver.
    Process p = run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + binary() + " --frames 1 --data-dir '" +
                    dir.path().string() + "'");
    EXPECT_NE(p.status, 0);
    EXPECT_NE(p.output.find("no display"), std::string::npos) << p.output;
    EXPECT_NE(p.output.find("--headless"), std::string::npos) << p.output;
}

TEST(Executable, BadStoreExitsNonZeroNamingTheFile) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    TempDir dir;
    // The built program has to turn the store's error into an exit status and a message of its
    // own, where the tests above call its main function directly.
    std::ofstream(dir.store(), std::ios::binary) << "not sqlite";
    Process p = run(binary() + " prefs --data-dir '" + dir.path().string() + "'");
    EXPECT_NE(p.status, 0);
    EXPECT_NE(p.output.find(dir.store().string()), std::string::npos) << p.output;
}

TEST(Executable, HelpListsTheExitStatuses) {
    Process p = run(binary() + " --help");
    EXPECT_EQ(p.status, 0);
    // The numbers are matched together with their meaning, so changing a status without changing
    // the help text, or the other way round, is noticed.
    for (const char* line :
         {"Exit status:", "  2  the command line is wrong", "  5  the bot: the level's content is broken",
          "  7  another game is playing on the data folder", "  8  what was played could not be saved"})
        EXPECT_NE(p.output.find(line), std::string::npos) << line;
}

// Each way a run ends has its own status and says what happened and where.
TEST(ExitStatus, EachFailureHasItsOwnStatusAndSaysWhere) {
    TempDir dir;
    const std::string data = dir.path().string();
    const fs::path assets = dir.path() / "assets", broken = dir.path() / "broken";
    // The edits below go into a copy, so the shipped assets stay as they are for other tests.
    fs::copy(ORVANTA_ASSETS_DIR, assets, fs::copy_options::recursive);
    // This is well-formed JSON whose limit is too large for a double. It stands for a level that
    // can be parsed as text and still has broken content.
    std::ofstream(assets / "Levels/Level_2.json") << R"({"limit": 1e400, "fields": []})";
    // The checksums a build of the edited copy would make.
    const fs::path rebuilt = dir.path() / "rebuilt.sha256";
    {
        // The block closes the list, and so writes it out in full, before a run reads it.
        std::ofstream list(rebuilt);
        // The list is made after the level was edited and therefore matches the edited copy. Each
        // line is a checksum, two spaces and the path relative to the assets folder.
        for (const auto& entry : fs::recursive_directory_iterator(assets))
            if (entry.is_regular_file())
                list << fileSha256(entry.path()).value() << "  " << fs::relative(entry.path(), assets).string() << "\n";
    }
    fs::create_directories(broken);
    std::ofstream(Preferences::fileIn(broken), std::ios::binary) << std::string(4096, 'x');
    const char* savedAssets = std::getenv("ORVANTA_ASSETS_DIR");
    const std::string savedAssetsValue = savedAssets ? savedAssets : "";
    // Each flag describes a condition that is set up around one run and undone after it. They
    // default to false, so a plain case gives just its arguments, its status and the text to look
    // for.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string says;
        bool lockFolder = false;
        bool editedAssets = false;
        bool rebuiltAfterEditing = false;
        bool noHome = false;  // HOME, XDG_DATA_HOME and ORVANTA_DATA_DIR unset
    } cases[] = {
        {"a run of nan seconds", {"--headless", "--seconds", "nan", "--data-dir", data}, 2, "--seconds"},
        {"a run of endless seconds", {"--headless", "--seconds", "inf", "--data-dir", data}, 2, "--seconds"},
        {"a level whose content is broken",
         {"--headless", "--autoplay", "--level", "2"},
         5,
         "Levels/Level_2.json",
         false,
         true,
         true},
        {"the bot on content changed since the build",
         {"--headless", "--autoplay", "--level", "1"},
         1,
         "Levels/Level_2.json: changed since the game was built",
         false,
         true},
        {"the map on content changed since the build",
         {"--headless", "--scene", "game", "--frames", "5"},
         1,
         "Levels/Level_2.json: changed since the game was built",
         false,
         true},
        {"the splash on content changed since the build",
         {"--headless", "--scene", "splash", "--frames", "5"},
         1,
         "Levels/Level_2.json: changed since the game was built",
         false,
         true},
        {"a data folder another game plays on", {"--headless", "--frames", "2", "--data-dir", data}, 7, data, true},
        {"the bot on a data folder a game plays on",
         {"--headless", "--autoplay", "--level", "1", "--data-dir", data},
         7,
         data,
         true},
        {"a store that is not a database",
         {"--headless", "--frames", "2", "--data-dir", broken.string()},
         6,
         Preferences::fileIn(broken).string()},
        {"a look at a store that is not a database",
         {"prefs", "--data-dir", broken.string()},
         6,
         Preferences::fileIn(broken).string()},
        // The folder's own reason, not the lock file's that follows from it.
        {"a data folder that cannot be made",
         {"--headless", "--frames", "2", "--data-dir", Preferences::fileIn(broken).string() + "/data"},
         6,
         "Cannot make the data folder " + Preferences::fileIn(broken).string() + "/data: Not a directory"},
        {"a data folder under a link to nothing",
         {"--headless", "--frames", "2", "--data-dir", (dir.path() / "gone/data").string()},
         6,
         (dir.path() / "gone").string() + " is a symbolic link to " + (dir.path() / "nowhere").string() +
             ", which does not exist"},
        {"the bot's data folder under a link to nothing",
         {"--headless", "--autoplay", "--level", "1", "--data-dir", (dir.path() / "gone/data").string()},
         6,
         (dir.path() / "gone").string() + " is a symbolic link to " + (dir.path() / "nowhere").string() +
             ", which does not exist"},
        {"no home to keep the store in", {"prefs"}, 6, "HOME is not set", false, false, false, true},
    };
    // "nowhere" is never made, so "gone" is a link that leads to nothing. The cases above hold
    // only the paths as text, so the link can be made after them as long as it exists before the
    // loop.
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "gone");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the matching checksums, the edited copy counts as changed since the build and
        // the run ends with 1, even where it asks for level 1 or for no level.
        if (c.editedAssets) ::setenv("ORVANTA_ASSETS_DIR", assets.c_str(), 1);
        // With checksums that fit the edited copy, the check of the files passes and the bot gets
        // as far as the level itself, which ends the run with 5 and not 1.
        if (c.rebuiltAfterEditing) ::setenv("ORVANTA_ASSET_MANIFEST", rebuilt.c_str(), 1);
        std::optional<DataFolderLock> held;
        // The test takes the lock as another game would, and the run that follows finds the folder
        // in use.
        if (c.lockFolder) held.emplace(dir.path());
        // Each variable's old value is remembered here, with nullopt for one that was not set, so
        // that setting it back can tell absent from empty.
        std::vector<std::pair<const char*, std::optional<std::string>>> unset;
        if (c.noHome)
            for (const char* name : {"HOME", "XDG_DATA_HOME", "ORVANTA_DATA_DIR"}) {
                const char* v = std::getenv(name);
                // The value is copied into a string before the variable is removed, since the
                // pointer from getenv may not outlive it.
                unset.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
                ::unsetenv(name);
            }
        Outcome r = runMain(c.args);
        // The variables return before any check and before the next case, which may need HOME
        // again. One that was absent is left absent.
        for (const auto& [name, value] : unset)
            if (value) ::setenv(name, value->c_str(), 1);
        // Other cases use the same data folder, so the lock has to go before the next one starts.
        held.reset();
        // The assets variable goes back to its value from before the loop, whether or not this
        // case changed it. The next case then starts from the shipped content.
        if (savedAssets) ::setenv("ORVANTA_ASSETS_DIR", savedAssetsValue.c_str(), 1);
        else ::unsetenv("ORVANTA_ASSETS_DIR");
        ::unsetenv("ORVANTA_ASSET_MANIFEST");
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Several cases came upon this store, some to play and some to look, and none may have changed
    // a byte of it.
    EXPECT_EQ(readFile(Preferences::fileIn(broken)), std::string(4096, 'x'));
}

TEST(PrefsCommand, ALookChangesNothingInTheStore) {
    TempDir dir;
    {
        Preferences store(dir.store());
        pref::ReachedLevel.set(store, 4);
        store.save();
    }
    // The bytes are taken after the block above has closed the store, so nothing of the test's own
    // writing is still to come.
    const std::string before = readFile(dir.store());
    Outcome r = runMain({"prefs", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ReachedLevel\tint\t4\n");
    EXPECT_EQ(readFile(dir.store()), before);
    // SQLite keeps its write-ahead log in a file of this name beside the database. A look must not
    // leave one behind.
    EXPECT_FALSE(fs::exists(dir.store().string() + "-wal"));
}

TEST(Executable, TheBotDoesNotClaimAResultItCouldNotSave) {
    TempDir dir;
    {
        // The store is made before the limit applies, so the run fails at saving and not at
        // creating its database.
        Preferences store(dir.store());
        pref::Launched.set(store, 1);
        store.save();
    }
    // Files that may not grow past 64 KiB stand for a full disk: the store opens, and its log
    // soon cannot take another save.
    Process p = run("sh -c \"trap '' XFSZ; ulimit -f 64; exec '" + binary() +
                    "' --headless --autoplay --level 1 --seed 1 --data-dir '" + dir.path().string() + "'\"");
    // The shell ignores SIGXFSZ, and that setting survives exec. A write past the limit then
    // returns an error where the signal would have killed the program, which is what lets it
    // report 8.
    EXPECT_EQ(p.status, 8) << p.output;
    // rfind with position 0 matches only at the very start, so this asks whether the output opens
    // with a win.
    EXPECT_EQ(p.output.rfind("win ", 0), std::string::npos) << "the result was claimed: " << p.output;
    EXPECT_NE(p.output.find("(not saved)"), std::string::npos) << p.output;
    EXPECT_NE(p.output.find(dir.store().string()), std::string::npos) << p.output;
}

// Two bots started together on one fresh folder: each prints the result of its own level, as it
// would alone, or is told that the folder is taken (7); none plays on a store the other changed.
TEST(Executable, TwoBotsOnOneFolderNeverShareItsStore) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    TempDir dir;
    // Seed 3 is the same for both bots, so their results differ by level. The single quotes hold
    // inside the double quotes of the sh command built below.
    auto bot = [&](int level, const fs::path& data) {
        return "'" + binary() + "' --headless --autoplay --seed 3 --level " + std::to_string(level) + " --data-dir '" +
               data.string() + "'";
    };
    auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    // Each bot first plays alone in a folder of its own, which gives the line that its runs in the
    // pairs must repeat.
    const std::string alone1 = firstLine(run(bot(1, dir.path() / "alone1")).output);
    const std::string alone3 = firstLine(run(bot(3, dir.path() / "alone3")).output);
    // If both levels gave the same line, a bot that reported the other one's result would go
    // unnoticed.
    ASSERT_NE(alone1, alone3);
    int refused = 0;
    // How far two starts overlap depends on timing, so the pair is tried eight times.
    for (int pair = 0; pair < 8; ++pair) {
        // Each pair gets a data folder that does not exist yet, so making the folder is part of
        // what the two compete for. The output files are reused, as > empties them at the start of
        // each round.
        const fs::path data = dir.path() / ("pair" + std::to_string(pair));
        const fs::path a = dir.path() / "a.txt", b = dir.path() / "b.txt";
        // The backslash keeps the outer shell from expanding $?, so the inner one fills in the
        // status after its bot has ended. The final wait holds the command until both are done,
        // and the files are complete when they are read.
        run("sh -c \"(" + bot(1, data) + " >'" + a.string() + "' 2>&1; echo status \\$? >>'" + a.string() + "') & (" +
            bot(3, data) + " >'" + b.string() + "' 2>&1; echo status \\$? >>'" + b.string() + "') & wait\"");
        for (const auto& [file, alone] : {std::pair{a, alone1}, std::pair{b, alone3}}) {
            const std::string out = readFile(file);
            SCOPED_TRACE(out);
            // Either bot may be the one refused, or neither if one ends before the other asks for
            // the folder.
            if (out.find("status 7") != std::string::npos) {
                EXPECT_NE(out.find("Another Orvanta is playing on the data folder"), std::string::npos);
                ++refused;
            } else {
                EXPECT_NE(out.find("status 0"), std::string::npos);
                EXPECT_EQ(firstLine(out), alone) << "the result of its own level, as alone";
            }
        }
    }
    // The eight pairs make 16 runs. More than 8 refusals would mean that in some pair both bots
    // were turned away and nobody played.
    EXPECT_LE(refused, 8) << "at most one of each pair is refused";
}

// Asked to end by a signal, a headless run and the bot leave as the window does when it is
// closed: what was played is saved, the output (the seed with it) is written, and the status
// (128 + the signal) says why.
TEST(Executable, ASignalToEndIsALeavingThatSavesAndSaysWhy) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    // Each case says which key to wait for before sending the signal, so the signal falls when
    // there is something saved to find again.
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> args;
        const char* stored;   // a key the run saves; once the store holds it the run is far enough
        const char* printed;  // on standard output, or null
        const char* said;     // on standard error, with the signal's name
    };
    // A billion seconds keep the runs from ending on their own during the test. For the bot, the
    // tap set for 1e8 s keeps it playing after its win.
    const Case cases[] = {
        {"a headless run, SIGTERM",
         SIGTERM,
         {"--headless", "--seconds", "1e9"},
         "FirstTimeUser",
         "orvanta: headless, seed ",
         "; seed "},
        {"a headless run, SIGINT",
         SIGINT,
         {"--headless", "--seconds", "1e9"},
         "FirstTimeUser",
         "orvanta: headless, seed ",
         "; seed "},
        {"a headless run, SIGHUP",
         SIGHUP,
         {"--headless", "--seconds", "1e9"},
         "FirstTimeUser",
         "orvanta: headless, seed ",
         "; seed "},
        // Playing on long after its level is won: the signal comes once the win is stored.
        {"the bot, SIGTERM",
         SIGTERM,
         {"--headless", "--autoplay", "--level", "1", "--seconds", "1e9", "--tap", "Nowhere@1e8"},
         "ReachedLevel",
         "win ",
         "level 1, seed 1: "},
    };
    // Asks whether the store holds the key, opening it read-only so that the look cannot disturb
    // the running child. While the store does not exist or cannot be opened yet, the error counts
    // as "not there".
    auto holds = [](const fs::path& store, const char* key) {
        try {
            return Preferences(store, Preferences::Access::ReadOnly).hasKey(key);
        } catch (const PreferencesError&) {
            return false;  // not made yet
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt", data = dir.path() / "data";
        // The strings are put together before the fork and outlive the pointers that the child
        // takes from them.
        std::vector<std::string> args = {binary()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--data-dir", data.string()});
        // The child becomes the program itself and not a shell around it, so the signal reaches
        // the game and its exit status comes back directly.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::freopen(out.c_str(), "w", stdout);
            std::freopen(err.c_str(), "w", stderr);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            // execv finds the end of the arguments by a null pointer, so the list has to close
            // with one.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            // Reached only if execv fails. _exit ends the child without running the test program's
            // exit handlers or writing its buffered output a second time, and 127 matches none of
            // the expected statuses.
            _exit(127);
        }
        // Looks every 10 ms, up to 3000 times, which makes at least 30 s before giving up. If the
        // key never appears, the signal is sent all the same and the last check reports the
        // missing key.
        for (int i = 0; i < 3000 && !holds(Preferences::fileIn(data), c.stored); ++i) ::usleep(10000);
        ::usleep(100000);
        ::kill(child, c.signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        // WIFEXITED is false for a process that the signal killed, so the program has to catch the
        // signal and end by itself.
        ASSERT_TRUE(WIFEXITED(status)) << "died of the signal instead of leaving";
        // SIGHUP is 1, SIGINT 2 and SIGTERM 15, so the expected statuses are 129, 130 and 143.
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        const std::string printed = readFile(out), said = readFile(err);
        if (c.printed) EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // sigabbrev_np gives the name without its prefix, "TERM" for SIGTERM, so the text looked
        // for is "stopped by SIGTERM".
        EXPECT_NE(said.find(std::string("stopped by SIG") + ::sigabbrev_np(c.signal)), std::string::npos) << said;
        EXPECT_TRUE(holds(Preferences::fileIn(data), c.stored));
    }
}

// Without a display the play command says how to play anyway, with commands that run from the
// checkout, before it builds anything.
TEST(PlayScript, WithoutADisplaySaysHowToPlayHeadless) {
    // The script is found from the assets folder, which lies beside the scripts folder in the
    // checkout.
    const fs::path play = fs::path(ORVANTA_ASSETS_DIR).parent_path() / "scripts" / "play";
    Process p = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + play.string() + "' --seed 3");
    EXPECT_EQ(p.status, 1) << p.output;
    // The suggested command repeats the player's own --seed 3, so it can be run as it stands.
    EXPECT_NE(p.output.find("scripts/play --headless --seed 3"), std::string::npos) << p.output;
    // A missing display is not a missing package, so the advice must not send the player to
    // install anything.
    EXPECT_EQ(p.output.find("install-deps"), std::string::npos) << p.output;
}

// The real window on a virtual display: taps go through its event queue as the mouse's do.
TEST(Window, StartsUnderAVirtualDisplayAndPlaysScriptedTaps) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    if (run("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps)";
    TempDir dir;
    // The first tap at 1 s opens the popup and the second at 2.5 s presses its Play button. The
    // picture at 7.5 s leaves the level time to fill its board and still falls within the 8 s run.
    const fs::path shot = dir.path() / "window.png", shown = dir.path() / "window.txt";
    // The display's libraries (D-Bus, Mesa's JIT) keep memory to the end of the process; that is theirs.
    Process p =
        run("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
            "1280x1024x24' " +
            binary() + " --data-dir '" + dir.path().string() +
            "' --scene game --tap Level1@1 --tap MenuPlay/Image/Play@2.5" + " --seconds 8 --at 7.5 --screenshot '" +
            shot.string() + "' --shown '" + shown.string() + "'");
    // The checks below read files that the run writes, so there is no point in going on after a
    // failure.
    ASSERT_EQ(p.status, 0) << p.output;
    EXPECT_NE(p.output.find("orvanta: window"), std::string::npos) << p.output;
    EXPECT_NE(p.output.find("drawing with SDL's"), std::string::npos) << p.output;
    // The taps opened the start popup and started the level.
    EXPECT_NE(p.output.find("level 1: WaitForPopup"), std::string::npos) << p.output;
    // The engine's log (the ads' requests) went into its file beside the store, not to the terminal.
    EXPECT_EQ(p.output.find("[info] "), std::string::npos) << p.output;
    EXPECT_EQ(p.output.find("[error] "), std::string::npos) << p.output;
    EXPECT_NE(readFile(dir.path() / "orvanta.log").find("[info] Requesting"), std::string::npos);
    EXPECT_EQ(readFile(shot).substr(1, 3), "PNG");
    // More than 20 pieces on the board show that the level was being played, which the picture's
    // file type alone cannot tell.
    int pieces = 0;
    for (const ShownLine& line : readShown(shown)) pieces += line.path.find("/Items/Item") != std::string::npos;
    EXPECT_GT(pieces, 20) << readFile(shown);
}

// The desktop files the window under the game's entry: its class is the entry's StartupWMClass,
// and it carries its own icon. (xprop and xwininfo come with x11-utils.)
TEST(Window, HasTheDesktopEntrysClassAndAnIcon) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    if (run("command -v xvfb-run && command -v xprop && command -v xwininfo").status != 0)
        GTEST_SKIP() << "xvfb-run, xprop or xwininfo is not installed";
    TempDir dir;
    const fs::path script = dir.path() / "probe.sh";
    // The script starts the game in the background and asks for its window up to 60 times, a
    // quarter of a second apart. The closing wait lets the game end by itself after its 6 s, so
    // the files it writes on leaving are there for the last check.
    std::ofstream(script) << "'" << binary() << "' --data-dir '" << dir.path().string()
                          << "' --seconds 6 >/dev/null 2>&1 &\n"
                          << "for i in $(seq 1 60); do\n"
                          << "  id=$(xwininfo -root -tree | grep '\"Orvanta\"' | tail -1 | awk '{print $1}')\n"
                          // The window may be made twice (a software OpenGL hands it over): ask until one answers.
                          // The icon is set just after the window is made: ask until it is there too.
                          << "  [ -n \"$id\" ] && out=$(xprop -id \"$id\" WM_CLASS _NET_WM_ICON 2>/dev/null) && echo "
                             "\"$out\" | grep -q 'Icon (' && break\n"
                          << "  sleep 0.25\n"
                          << "done\n"
                          << "echo \"$out\" | head -2\n"
                          << "wait\n";
    // The script is handed to sh as an argument, so the file needs no execute permission.
    Process p = run("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a sh '" +
                    script.string() + "'");
    EXPECT_NE(p.output.find("WM_CLASS(STRING) = \"org.orvanta.Orvanta\""), std::string::npos) << p.output;
    EXPECT_NE(p.output.find("Icon (64 x 64)"), std::string::npos) << p.output;
    // The window's size and place are kept beside the store for the next run.
    EXPECT_TRUE(fs::exists(dir.path() / "window-place"));
}

// A second game started from a menu on a folder another game plays on: the player sees why in
// a dialog (no terminal shows them stderr), and the game playing is asked to come to the front.
TEST(Window, ASecondGameShowsWhyInADialogAndAsksTheFirstToTheFront) {
    ASSERT_TRUE(fs::exists(binary())) << "build the orvanta target first";
    if (run("command -v xvfb-run && command -v xwininfo").status != 0)
        GTEST_SKIP() << "xvfb-run or xwininfo is not installed";
    TempDir dir;
    // The test itself holds the folder's lock in place of a first game. No first window exists, so
    // the request to come to the front can be seen only by what it leaves in the folder.
    DataFolderLock first(dir.path());
    const fs::path script = dir.path() / "probe.sh", log = dir.path() / "second.txt";
    // The dialog would wait for a click that never comes, so the script looks for it for about 5 s
    // and then kills the game. The headless run afterwards gets 20 s, and a run stuck on a dialog
    // would show up as the status of timeout.
    std::ofstream(script) << "'" << binary() << "' --data-dir '" << dir.path().string() << "' >'" << log.string()
                          << "' 2>&1 &\n"
                          << "game=$!\n"
                          << "for i in $(seq 1 20); do\n"
                          << "  xwininfo -root -tree | grep -q '\"Orvanta\"' && { echo dialog shown; break; }\n"
                          << "  sleep 0.25\n"
                          << "done\n"
                          << "kill -9 $game\n"
                          // Headless runs are tools': they never wait on a dialog, not even one that takes a
                          // picture through the window's front end.
                          << "timeout -k 2 20 '" << binary() << "' --headless --frames 2 --screenshot '"
                          << (dir.path() / "x.png").string() << "' --data-dir '" << dir.path().string()
                          << "' >/dev/null 2>&1; echo headless exit $?\n";
    Process p = run("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a sh '" +
                    script.string() + "'");
    EXPECT_NE(readFile(log).find("Another Orvanta is playing on the data folder"), std::string::npos) << readFile(log);
    // The request to the first game is left as a file in the shared data folder.
    EXPECT_TRUE(fs::exists(dir.path() / "raise-window"));
    // The headless run meets the same lock and must end by itself with 7. If it had waited on a
    // dialog, timeout would have reported a status of its own.
    EXPECT_NE(p.output.find("headless exit 7"), std::string::npos) << p.output;
    // SDL draws its dialog with the X server's core fonts, which a bare Xvfb lacks (xfonts-base).
    if (readFile(log).find("could not be shown in a dialog") != std::string::npos)
        GTEST_SKIP() << "the virtual display cannot draw SDL's dialog: " << readFile(log);
    // This check comes last, since it depends on the fonts of the display. The checks above are
    // made even where the test then ends as skipped.
    EXPECT_NE(p.output.find("dialog shown"), std::string::npos) << p.output << readFile(log);
}

}  // namespace
}  // namespace orv
