// The level editor driven as a designer drives it: `orvanta --headless --edit N` with scripted
// taps, the saved files compared with the JSON expected; and the editor's scene in a test world
// for the estimate and the map's button.
#include "editor/editor_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "app/command_line.h"
#include "app/scenes.h"
#include "backends/sdl/sdl_front_end.h"
#include "core/crossscene_data.h"
#include "editor/level_editor.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui_pointer.h"
#include "platform/world.h"
#include "play/preference_keys.h"
#include "support/test_world.h"

namespace orv {
namespace {
namespace fs = std::filesystem;
using Json = LevelEditor::Json;

// Reads in binary so that files can be compared byte for byte. A file that cannot be opened gives
// an empty string, not an error; a comparison with real content then fails, and parsing it as JSON
// throws.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads from the shipped assets and never from the overlay, so what a test saves cannot leak into
// what it expects.
Json shipped(const std::string& path) { return Json::parse(slurp(fs::path(ORVANTA_ASSETS_DIR) / path)); }

// What one run leaves behind. The status stays -1 until the program has returned, and the texts
// are keyed by the path of their object, such as Canvas/Status.
struct EditorOutcome {
    int status = -1;
    std::string output;
    std::map<std::string, std::string> shown;  // ui path -> text
};

// Runs the whole program inside the test process, with its folders under a temporary one named
// after the process id. That folder is emptied before and after each test. The data folder is not
// created here, so finding the overlay in it later means that a run wrote it.
class EditorRun : public ::testing::Test {
protected:
    const fs::path dir = fs::temp_directory_path() / ("orvanta-editor-run-" + std::to_string(::getpid()));
    const fs::path data = dir / "data";
    const fs::path overlay = data / "assets-overlay";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `orvanta --headless --edit ...` with the taps given; what it shows at the end.
    EditorOutcome edit(std::vector<std::string> args, bool withData = true) {
        // The program writes its list of shown texts to this file, and the loop at the end reads
        // it back. The old list goes first, since a test may call this twice and a run that wrote
        // nothing would otherwise show the texts of the run before.
        const fs::path list = dir / "shown.txt";
        fs::remove(list);
        // The list is taken at 14 - 0.5 = 13.5 seconds, so a scripted tap has to come earlier than
        // that to have an effect on it.
        const double end = 14;
        // Inserted at the front, because the first entry stands for the program's name and the
        // caller's arguments follow the common ones.
        args.insert(args.begin(), {"orvanta", "--headless", "--seconds", std::to_string(end), "--at",
                                   std::to_string(end - 0.5), "--shown", list.string()});
        if (withData) args.insert(args.end(), {"--data-dir", data.string()});
        // These pointers lead into the strings of args, so args must not be changed from here
        // until the program has returned.
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        EditorOutcome run;
        SdlFrontEnd frontEnd;
        // The last argument adds the editor's scene to the world that the program builds.
        run.status = orvantaMain(static_cast<int>(argv.size()), argv.data(), out, err, frontEnd,
                                 [](World& world, const GameOptions& options) { registerEditorScene(world, options); });
        run.output = out.str() + err.str();
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);) {
            // A line holds a kind, a path and a text with tabs between them. For "ui",
            // "Canvas/Title" and "Level 1" the first tab is at 2, the path lies between the two
            // tabs and the text is everything after the second. Lines of another kind are skipped.
            const auto a = line.find('\t'), b = line.find('\t', a + 1);
            if (line.substr(0, a) == "ui") run.shown[line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
        }
        return run;
    }
};

TEST_F(EditorRun, TapsPaintTheBoardAndChangeTheNumbersAndSaveTheLevelAsExpected) {
    // Level 1: jelly of two layers at the top left, an obstacle over it next to it, a striped piece
    // of colour 2, one move more, a second star raised, an item target added, and one tap undone.
    // On a lying screen too, where the editor's bands stand side by side and are tapped there.
    for (const bool lying : {false, true}) {
        SCOPED_TRACE(lying ? "landscape" : "portrait");
        // SetUp has done this for the first round only. Without it the second round could pass on
        // the files saved by the first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A tap is a name and the second at which it falls, and the order of the times matters.
        // Cells are named by column and then row: two taps with the jelly on Cell_0_0 make J2, and
        // Cell_1_0 gets jelly first and the obstacle after it, which makes J+W.
        std::vector<std::string> args{"--edit", "1",
                                      "--tap",  "SquareJ@0.2",
                                      "--tap",  "Cell_0_0@0.3",
                                      "--tap",  "Cell_0_0@0.4",
                                      "--tap",  "Cell_1_0@0.5",
                                      "--tap",  "SquareW@0.6",
                                      "--tap",  "Cell_1_0@0.7",
                                      "--tap",  "Piece2@0.8",
                                      "--tap",  "PieceV@0.9",
                                      "--tap",  "Cell_3_3@1.0",
                                      "--tap",  "Cell_4_4@1.1",
                                      "--tap",  "Undo@1.2",
                                      "--tap",  "Limit/More@1.3",
                                      "--tap",  "Star2/More@1.4",
                                      "--tap",  "TargetKind@1.5",
                                      "--tap",  "TargetKind@1.6",
                                      "--tap",  "AddTarget@1.7",
                                      "--tap",  "Save@1.8"};
        if (lying) args.push_back("--landscape");
        EditorOutcome run = edit(args);
        ASSERT_EQ(run.status, 0) << run.output;
        // A search backwards that starts at position 0 can match only there, so a result of 0
        // means that the text begins with "Saved ".
        EXPECT_EQ(run.shown["Canvas/Status"].rfind("Saved ", 0), 0u) << run.shown["Canvas/Status"];

        // The expected level is the shipped one with just the tapped changes made to it, so any
        // other field the editor altered or dropped would show up as a difference.
        Json level = shipped("Levels/Level_1.json");
        level["limit"] = 17;
        level["stars"][1] = 1200;
        level["fields"][0]["rows"][0] = "J2 J+W . . . . .";
        // One striped piece of colour 2 at column 3 of row 3. The piece tapped onto Cell_4_4 is
        // missing because the undo came straight after it.
        level["fields"][0]["pieces"] = Json::array({". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . V2 . . .",
                                                    ". . . . . . .", ". . . . . . .", ". . . . . . ."});
        Json targets = shipped("Levels/Targets/TargetLevel1.json");
        targets["targets"].push_back(Json::parse(R"({"type": "Jelly"})"));
        const LevelFiles saved{overlay, 1};
        // The texts are compared, not the parsed values, so the order of the keys and the layout
        // count too.
        EXPECT_EQ(slurp(saved.levelFile()), LevelEditor::Text(level));
        EXPECT_EQ(slurp(saved.targetsFile()), LevelEditor::Text(targets));
    }
}

// The steps name squares by column and row. The level is painted, widened and given a move more,
// and they must still come back equal to the shipped ones.
TEST_F(EditorRun, ATutorialsStepsAreSavedAsTheyWereThroughEdits) {
    EditorOutcome run = edit({"--edit", "2", "--tap", "SquareJ@0.2", "--tap", "Cell_0_0@0.3", "--tap", "ColMore@0.4",
                              "--tap", "Limit/More@0.5", "--tap", "Save@0.6"});
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.shown["Canvas/Status"].rfind("Saved ", 0), 0u) << run.shown["Canvas/Status"];
    const Json saved = Json::parse(slurp(LevelFiles{overlay, 2}.levelFile()));
    EXPECT_EQ(saved["tutorialSteps"], shipped("Levels/Level_2.json")["tutorialSteps"]);
    // The painted cell is still the first of the row after ColMore, so the new column did not
    // shift the squares that the steps refer to.
    EXPECT_EQ(saved["fields"][0]["rows"][0], "J . . . . . . .");
}

// Holds only as long as the shipped files are written in the very layout the editor saves, so a
// shipped level formatted by hand in another way would fail here.
TEST_F(EditorRun, AShippedLevelSavedWithoutAChangeIsTheShippedFile) {
    EditorOutcome run = edit({"--edit", "20", "--tap", "Save@0.5"});
    ASSERT_EQ(run.status, 0) << run.output;
    const LevelFiles saved{overlay, 20}, original{ORVANTA_ASSETS_DIR, 20};
    EXPECT_EQ(slurp(saved.levelFile()), slurp(original.levelFile()));
    EXPECT_EQ(slurp(saved.targetsFile()), slurp(original.targetsFile()));
}

TEST_F(EditorRun, ALevelTheValidatorRefusesIsNeitherSavedNorPlayed) {
    // Three designer pieces of one colour in a row: the board could never start.
    const std::vector<std::string> threeInARow = {
        "--edit",       "1",     "--tap",        "Piece1@0.2", "--tap",
        "Cell_0_0@0.3", "--tap", "Cell_1_0@0.4", "--tap",      "Cell_2_0@0.5"};
    // Both scripts paint the same three pieces and differ only in their last tap, so saving and
    // playing are refused over the same fault in the level.
    std::vector<std::string> save = threeInARow, play = threeInARow;
    save.insert(save.end(), {"--tap", "Save@0.6"});
    play.insert(play.end(), {"--tap", "Play@0.6"});

    EditorOutcome saved = edit(save);
    ASSERT_EQ(saved.status, 0) << saved.output;
    EXPECT_EQ(saved.shown["Canvas/Status"].rfind(
                  "Not saved: Levels/Level_1.json: board 1, row 0, column 0: designer pieces of colour 1", 0),
              0u)
        << saved.shown["Canvas/Status"];
    // The message alone would not prove it: the file must not have been written either.
    EXPECT_FALSE(fs::exists(LevelFiles{overlay, 1}.levelFile()));

    EditorOutcome played = edit(play);
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(played.shown["Canvas/Status"].rfind("Cannot play: Levels/Level_1.json: board 1, row 0", 0), 0u)
        << played.shown["Canvas/Status"];
    // The program's output names the scene when play begins, as the test of Play below relies on,
    // so its absence means that the editor never left.
    EXPECT_EQ(played.output.find("scene \"game\""), std::string::npos);
}

// The false leaves out the data folder, and no other folder is named, so the editor has no place
// for the file. It must say so in its status and still end with 0.
TEST_F(EditorRun, WithoutAFolderToSaveIntoSavingSaysSo) {
    EditorOutcome run = edit({"--edit", "2", "--tap", "Save@0.5"}, false);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.shown["Canvas/Status"], "Nowhere to save: give --data-dir or --edit-folder");
}

// Level 101 does not come from the shipped files as the others here do. Its first target is taken
// out and a fresh one added, which is why the saved list holds exactly one: 20 pieces of item/0.
TEST_F(EditorRun, ANewLevelIsSavedIntoTheFolderGivenAndTheGamePlaysIt) {
    const fs::path folder = dir / "levels";
    EditorOutcome run = edit({"--edit", "101", "--edit-folder", folder.string(), "--tap", "TargetRemove@0.3", "--tap",
                              "AddTarget@0.5", "--tap", "Save@0.6"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.shown["Canvas/Title"], "Level 101");
    ASSERT_TRUE(fs::exists(LevelFiles{folder, 101}.levelFile())) << run.shown["Canvas/Status"];
    EXPECT_EQ(Json::parse(slurp(LevelFiles{folder, 101}.targetsFile())),
              Json::parse(R"({"targets": [{"type": "Items", "count": 20, "sprites": ["item/0"]}]})"));
    // The data folder was given as well, so this shows that --edit-folder takes precedence over
    // it.
    EXPECT_FALSE(fs::exists(overlay));

    // The game, with that folder as its overlay, plays the new level.
    const std::string bot = fmt::format("{}/app/orvanta --headless --autoplay --level 101 --seed 1 --assets-overlay {}",
                                        ORVANTA_BINARY_DIR, folder.string());
    std::array<char, 512> line{};
    FILE* pipe = ::popen((bot + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    while (std::fgets(line.data(), line.size(), pipe)) printed += line.data();
    // A status of 0 means that the program ran to a normal end; otherwise the text it printed is
    // shown.
    EXPECT_EQ(::pclose(pipe), 0) << printed;
    // Winning and losing are both fine, since the test asks only that the level can be played to
    // its end. The result has to come first in the output, so a complaint printed before it fails
    // the test.
    EXPECT_TRUE(printed.rfind("win ", 0) == 0 || printed.rfind("lose ", 0) == 0) << printed;
}

TEST_F(EditorRun, PlayPlaysTheLevelAsEditedAndTheEditorComesBackWithIt) {
    // One move more, then play: the level's counter shows it.
    EditorOutcome playing = edit({"--edit", "1", "--tap", "Limit/More@0.3", "--tap", "Play@0.5", "--tap", "Pause@13"});
    ASSERT_EQ(playing.status, 0) << playing.output;
    EXPECT_NE(playing.output.find("scene \"game\""), std::string::npos);
    EXPECT_EQ(playing.shown["Level/Canvas/Hud/Limit"], "17") << playing.output;

    // Back to the map from the pause popup: the editor again, the change still there.
    EditorOutcome back = edit({"--edit", "1", "--tap", "Limit/More@0.3", "--tap", "Play@0.5", "--tap", "Pause@4.5",
                               "--tap", "MenuPause/Image/BackToMap@6"});
    ASSERT_EQ(back.status, 0) << back.output;
    EXPECT_EQ(back.shown["Canvas/Title"], "Level 1 (changed)") << back.output;
    EXPECT_EQ(back.shown["Canvas/Limit/Value"], "17 moves");
}

// The editor's scene in a test world, as the window runs it.
struct EditorWorld {
    // The world comes before the pointer that refers to it: members are built in this order and
    // destroyed in the reverse one.
    testing::TestWorld tw;
    UIPointer pointer{tw.world};
    // The scenes are registered before the first is loaded, and one frame lets it start. The first
    // scene may be the map instead of the editor, for tests that enter through the button.
    explicit EditorWorld(const std::string& first, EditorSettings settings = {}, int level = 3) {
        registerScenes(tw.world);
        GameOptions options;
        options.headless = true;
        options.edit = level;
        registerEditorScene(tw.world, options, settings);
        tw.world.loadScene(first);
        tw.frame();
    }
    // Looks below the Canvas. A missing object and one without a text both give an empty string,
    // which the waiting loops below take as not there yet.
    std::string text(const std::string& path) {
        GameObject* obj = tw.world.findActive("Canvas");
        obj = obj ? obj->find(path) : nullptr;
        return obj && obj->getComponent<UIText>() ? obj->getComponent<UIText>()->text : std::string();
    }
    // The part before the first slash is looked up among the active objects of the world and the
    // rest below it, so "Limit/More" finds Limit and then its child More. A name without a slash
    // is looked up whole.
    void tap(const std::string& name) {
        const auto slash = name.find('/');
        GameObject* obj = tw.world.findActive(name.substr(0, slash));
        if (obj && slash != std::string::npos) obj = obj->find(name.substr(slash + 1));
        // Ends only this helper, not the test that called it: the failure is recorded and the test
        // goes on.
        ASSERT_NE(obj, nullptr) << name;
        pointer.tap(obj->getComponent<UIRect>()->center);
        // Gives the world two frames to act on the tap before the test looks at the result.
        tw.runFrames(2);
    }
};

TEST(EditorScene, EstimateRunsTheSimulatorInTheBackgroundAndShowsEachBotProfile) {
    EditorWorld w(kEditorScene, {.estimateSeeds = 2, .estimateThreads = 2});
    w.tap("Estimate");
    EXPECT_EQ(w.text("Status"), "Estimating: 2 seeds for each of 3 bots");
    // The editor goes on drawing frames while the runs play.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    float progress = 0;
    // The third line belongs to the last bot, so the wait ends when its result is shown.
    while (w.text("Estimate3").empty() && std::chrono::steady_clock::now() < deadline) {
        w.tw.frame();
        // The highest value seen is kept, so the check after the loop does not depend on what the
        // bar shows in the last frame.
        progress = std::max(progress, w.tw.world.findActive("EstimateBar")->getComponent<UIImage>()->fillAmount);
        // Leaves the processor to the runs between two frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(progress, 1.f);
    EXPECT_EQ(w.text("Status").rfind("Estimated from 2 seeds per bot", 0), 0u) << w.text("Status");
    const char* bots[] = {"hint", "greedy", "planner"};
    // The numbers depend on how the runs went, so just the form of each line is checked, together
    // with the order of the bots.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::regex_match(
            w.text(fmt::format("Estimate{}", i + 1)),
            std::regex(std::string(bots[i]) + R"(: wins \d+ %  stars 1/2/3: \d+/\d+/\d+ %  moves left \d+\.\d)")))
            << w.text(fmt::format("Estimate{}", i + 1));
}

TEST(EditorScene, EstimatePlaysTheLevelAsEditedNotAsShipped) {
    // One move only: nobody wins level 3 in a single move.
    EditorWorld w(kEditorScene, {.estimateSeeds = 2, .estimateThreads = 2});
    // More taps than the level has moves. The limit stops at 1 and does not go on to 0 or below,
    // as the next line confirms.
    for (int i = 0; i < 30; ++i) w.tap("Limit/Less");
    ASSERT_EQ(w.text("Limit/Value"), "1 moves");
    w.tap("Estimate");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Waits for the first bot's line only, as that is the one compared.
    while (w.text("Estimate1").empty() && std::chrono::steady_clock::now() < deadline) {
        w.tw.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(w.text("Estimate1").rfind("hint: wins 0 %", 0), 0u) << w.text("Estimate1");
}

TEST(EditorScene, LeavingTheEditorWhileItEstimatesEndsTheRuns) {
    // 50 seeds for each of 3 bots on a single thread are far more than can be played in the few
    // frames before the scene changes, so the runs are still going when it does.
    EditorWorld w(kEditorScene, {.estimateSeeds = 50, .estimateThreads = 1});
    w.tap("Estimate");
    w.tap("Map");
    w.tw.runFrames(3);
    EXPECT_EQ(w.tw.world.scene().name(), "game");
    // The estimate's thread is joined when its scene goes; the test ends without waiting for 150 runs.
}

TEST(EditorScene, TheMapShowsTheEditorButtonOnlyWhenTheDebugSettingsSaySo) {
    for (const bool shown : {false, true}) {
        // This state is static and would carry over from an earlier test. A level still marked as
        // being edited would bring up the button whatever the settings say.
        CrosssceneData::reset();
        EditorWorld w("game");
        Json debug = shipped("Scriptable/DebugSettings.json");
        debug["levelEditor"] = shown;
        // The record is replaced after the map has started once, so the scene is loaded again
        // below for a new controller to read it. The editor's JSON type is turned into the plain
        // one by way of its text.
        w.tw.world.resources().put("Scriptable/DebugSettings", nlohmann::json::parse(debug.dump()));
        w.tw.world.loadScene("game");
        w.tw.runFrames(3);
        ASSERT_EQ(w.tw.world.findActive("EditorButton") != nullptr, shown);
        if (!shown) continue;
        // With no level being edited, the button opens the editor on the level the map has open,
        // here 5.
        pref::OpenLevel.set(5);
        w.tap("EditorButton");
        w.tw.runFrames(2);
        EXPECT_EQ(w.tw.world.scene().name(), kEditorScene);
        EXPECT_EQ(w.text("Title"), "Level 5");
        EXPECT_EQ(CrosssceneData::editLevel, 0);
    }
}

// Follows two levels through one session: level 3 gets a move more and level 4 a colour less. Each
// must keep its own change and its own undo, both when switching levels and on the way over the
// map.
TEST(EditorScene, TheMapLeadsBackToTheLevelBeingEditedAndEachLevelKeepsItsChanges) {
    CrosssceneData::reset();
    EditorWorld w(kEditorScene);
    w.tap("Limit/More");
    w.tap("LevelNext");
    ASSERT_EQ(w.text("Title"), "Level 4");
    w.tap("Colours/Less");
    w.tap("LevelPrev");
    EXPECT_EQ(w.text("Title"), "Level 3 (changed)");
    w.tap("Undo");  // the undo of level 3, not of level 4
    EXPECT_EQ(w.text("Limit/Value"), fmt::format("{} moves", shipped("Levels/Level_3.json")["limit"].get<int>()));
    w.tap("Redo");

    // The map offers the way back even where the debug settings do not show the button.
    w.tap("Map");
    w.tw.runFrames(3);
    ASSERT_EQ(w.tw.world.scene().name(), "game");
    // Another level is opened on the map on purpose: the editor must come back to level 3, which
    // was being edited, and not to 9.
    pref::OpenLevel.set(9);
    w.tap("EditorButton");
    w.tw.runFrames(2);
    ASSERT_EQ(w.tw.world.scene().name(), kEditorScene);
    EXPECT_EQ(w.text("Title"), "Level 3 (changed)");
    EXPECT_EQ(w.text("Limit/Value"), fmt::format("{} moves", shipped("Levels/Level_3.json")["limit"].get<int>() + 1));
    w.tap("LevelNext");
    EXPECT_EQ(w.text("Colours/Value"),
              fmt::format("{} colours", shipped("Levels/Level_4.json")["colorLimit"].get<int>() - 1));
}

TEST(EditorScene, ATutorialsHandIsMarkedOnItsSquaresOfTheFirstBoard) {
    EditorWorld w(kEditorScene, {}, 2);
    const Json steps = shipped("Levels/Level_2.json")["tutorialSteps"];
    // Fixes the number of steps, so the loop below cannot pass by having nothing to check.
    ASSERT_EQ(steps.size(), 2u);
    // Both squares of a step bear the same mark, the step's number counted from 1: h1 for the
    // first step and h2 for the second.
    for (std::size_t i = 0; i < steps.size(); ++i)
        for (const char* end : {"from", "to"})
            EXPECT_EQ(
                w.text(fmt::format("Board/Cell_{}_{}/Text", steps[i][end][0].get<int>(), steps[i][end][1].get<int>())),
                fmt::format("h{}", i + 1));
    w.tap("BoardAdd");
    EXPECT_EQ(w.text("Board/Cell_5_1/Text"), "");  // the steps play on the first board only
}

}  // namespace
}  // namespace orv
