// The game's screens as the command line pictures them (--at, --tap, the bot): each screen a
// player meets in a level's life, checked for the objects it must show and the words on them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "backends/sdl/sdl_front_end.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Runs the whole game inside the test process through orvantaMain, headless, with one command line
// per case, and checks what was drawn at the chosen moment. picture() builds the arguments, can
// fill a preferences store first, runs the game, then reads the screenshot's signature and the
// tab-separated list of drawn objects into a Screen. The table of cases is doubled for landscape
// and fed to one parameterized test, which finds objects by the end of their path and matches
// their texts; the later tests reuse picture() for the sounds, the splash's ad and the board.
// Calls share one scratch directory per process, so they must follow one another.
struct Shown {
    std::string where, path, text;
};

// What one run pictured at its moment.
struct Screen {
    // Stays -1 until orvantaMain has returned; the tests demand 0, so a Screen that was never
    // filled cannot pass.
    int status = -1;
    // Standard output followed by the error stream, joined after the run, so the two are not
    // interleaved by time.
    std::string output;
    // Kept in the order of the list file, which is what lets find() return the first match.
    std::vector<Shown> shown;
    bool png = false;
    bool missingPicture = false;  // a sprite was drawn with no picture of its own

    // The first drawn object whose path ends with `path` (a whole name or more).
    [[nodiscard]] const Shown* find(const std::string& path) const {
        // A suffix counts only from a slash on: "Hud/Score" finds "Level/Canvas/Hud/Score", while
        // "Score" does not find "MenuPlay/Image/BestScore". Comparing the sizes first spares
        // building the longer string for paths too short to hold it.
        for (const Shown& s : shown)
            if (s.path == path || (s.path.size() > path.size() && s.path.ends_with("/" + path))) return &s;
        // Null means nothing was drawn under that path, which the checks on hidden objects rely
        // on. Any other result points into `shown`, so it must not outlive this Screen.
        return nullptr;
    }
    // Looser than find(): the part may stand anywhere in the path, and a path that holds it twice
    // still adds 1. Children of a matching object are counted too when their paths contain the
    // part.
    [[nodiscard]] int count(const std::string& part) const {
        int n = 0;
        for (const Shown& s : shown) n += s.path.find(part) != std::string::npos;
        return n;
    }
    // Text for failure messages. Entries whose first field is not "ui" are left out, so an object
    // can be in `shown`, and be found by find(), without appearing here.
    [[nodiscard]] std::string listing() const {
        std::string text;
        for (const Shown& s : shown)
            if (s.where == "ui") text += s.path + " \"" + s.text + "\"\n";
        return text;
    }
};

// What a player has stored before the run (boosts owned, ...); none: a first start in memory.
using Stored = std::vector<std::pair<std::string, int>>;

// Takes `args` by value because it extends them: the program name and the capture options go in
// front, and the data directory goes at the end when something is stored.
Screen picture(std::vector<std::string> args, const Stored& stored = {}) {
    // The process id keeps test processes that run side by side apart. Within one process each
    // call gets the same directory again.
    const fs::path dir = fs::temp_directory_path() / ("orvanta-screens-" + std::to_string(::getpid()));
    // Clears what a run that ended before its own cleanup may have left under the same id, so old
    // preferences or pictures cannot reach this case.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!stored.empty()) {
        const fs::path data = dir / "data";
        fs::create_directories(data);
        // The store is written with the game's own Preferences class, under the file name that
        // class gives for the directory. save() has to come before orvantaMain, which is pointed
        // at the same directory by --data-dir.
        Preferences store(Preferences::fileIn(data));
        for (const auto& [key, value] : stored) store.setInt(key, value);
        store.save();
        args.insert(args.end(), {"--data-dir", data.string()});
    }
    const fs::path png = dir / "screen.png", list = dir / "screen.txt";
    fs::remove(png);
    fs::remove(list);
    args.insert(args.begin(), {"orvanta", "--headless", "--screenshot", png.string(), "--shown", list.string()});
    // These pointers borrow from the strings in `args`, so `args` must not change between here and
    // the return of orvantaMain.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    SdlFrontEnd frontEnd;
    std::ostringstream out, err;
    Screen screen;
    std::vector<LogLine> logged;
    {
        // The block ends this capture before the lines are logged again below; inside it they
        // would be captured a second time. Whatever is needed from the capture is therefore copied
        // to variables declared outside the block.
        LogCapture log;
        screen.status = orvantaMain(static_cast<int>(argv.size()), argv.data(), out, err, frontEnd);
        // Recognised by the wording of the log message alone, so this string has to stay in step
        // with the one that is logged.
        screen.missingPicture = log.contains("No picture for the sprite");
        logged = log.lines();
    }
    // Any level other than Error is passed on as info. The splash test depends on this loop: its
    // own capture looks for the ad's log line after picture() has returned.
    for (const LogLine& line : logged)  // on to the caller's capture, or the terminal
        line.level == LogLevel::Error ? Log::error(line.text) : Log::info(line.text);
    screen.output = out.str() + err.str();
    std::ifstream head(png, std::ios::binary);
    // Starts as four zero bytes, so a missing or short file leaves zeros where the letters should
    // be. The comparison then fails, and substr(1, 3) stays in range whatever was read. The first
    // byte of a PNG is not a letter, hence the offset of 1.
    std::string magic(4, '\0');
    head.read(magic.data(), 4);
    screen.png = magic.substr(1, 3) == "PNG";
    // If the list was not written, reading ends at once and `shown` stays empty: each expected
    // object is then reported as not shown, while the hidden ones pass.
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        // Splits at the first two tabs, so further tabs remain in the text. For "ui", "Hud/Level"
        // and "1" joined by tabs, a is 2 and b is 12: the path is the 9 characters from 3, the
        // text starts at 13. In a line without tabs a + 1 wraps round to 0, and the whole line
        // lands in all three fields.
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        screen.shown.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    // Has to wait until both files are read. It removes the stored preferences as well, so the
    // next call starts from nothing.
    fs::remove_all(dir);
    return screen;
}

// An object the screen must show; with `words`, the text it must show matches them.
struct Expect {
    // Looked up with Screen::find(), so a bare name such as "simple_explosion" is enough; a longer
    // path tells apart objects that share a name.
    std::string path;
    std::string words;  // a regular expression over the whole text; empty: any text or none
};

// The table fills this by position, so the order of the fields matters, and a new field belongs at
// the end with a default.
struct ScreenCase {
    // Not owned: a literal, or for a landscape case a string kept by screenCases(). The text must
    // outlive every copy of the case.
    const char* name;
    std::vector<std::string> args;
    std::vector<Expect> shows;
    std::vector<std::string> hides;  // objects that must not be drawn
    // Has a default so that entries can leave it out; left empty, picture() passes no --data-dir.
    Stored stored = {};
};

// The bot wins level 1 with seed 1 in about 45 s and runs out of moves on level 12 with seed 2
// in about 90 s; the popups that follow stay up until tapped, so the moments are generous and the
// taps wait for their buttons.
const std::vector<std::string> kIntoLevel1 = {"--scene", "game", "--tap", "Level1@1", "--tap", "MenuPlay/Image/Play@2"};

// Serves both ways: expected while the popup is up, and listed as hidden once the popup has been
// closed. It is compared as plain text, so its space and inner slash need no escaping.
const char* const kMediumRectangle = "AdNetwork/Banner orvanta-sim/medium-rectangle";

// Works on a copy, so shared lists stay as they are: the 6 arguments of kIntoLevel1 and 4 more
// give a new list of 10. startPopup() also uses it to join lists of hidden paths.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Every level open on the map.
const Stored kAllOpen = {{"ReachedLevel", 100}};

// The start popup of a level whose only target is of one kind: its words name the target with
// its number, and its slot shows the same number, not the tick of a target already met.
ScreenCase startPopup(const char* name, int level, const char* goal, const char* count,
                      std::vector<std::string> hides = {"MenuPlay/Image/Targets/Target2/Picture"}) {
    const std::string tap = "Level" + std::to_string(level) + "@1";
    // `goal` and `count` are regular expressions, so a number that is not pinned down is written
    // "[0-9]+". By default the second slot must have no picture, which holds for a single target;
    // level 21 has two and passes its own list. The first slot's tick is hidden either way. "Best
    // score:0" fits because kAllOpen stores no score.
    return {name,
            {"--scene", "game", "--tap", tap, "--at", "3"},
            {{"MenuPlay/Image/TargetDescription", goal},
             {"MenuPlay/Image/Targets/Target1/Count", count},
             {"MenuPlay/Image/TargetCaption", "One-star score"},
             {"MenuPlay/Image/TargetScore", "[0-9]+"},
             {"MenuPlay/Image/BestScore", "Best score:0"}},
            with({"MenuPlay/Image/Targets/Target1/Tick"}, hides),
            kAllOpen};
}

// Each entry runs twice, since screenCases() adds a landscape copy, so its expectations must hold
// in both layouts. Seed, level and moment belong together: changing one of them means checking the
// expected words again.
std::vector<ScreenCase> portraitScreenCases() {
    // Some neighbouring entries follow one run through time. The time bomb shows 12 with limit 26
    // at 3 seconds, then 10 with 24 at 6 seconds, both down by 2. The jelly level asks for 32
    // squares: at 8 seconds the pattern accepts 16 to 31, so some must be covered and some left,
    // and by 80 seconds the tick has replaced the count.
    const std::vector<ScreenCase> cases = {
        startPopup("start popup: pieces of a colour", 1, "Collect 15 red pieces", "15"),
        startPopup("start popup: solid blocks", 3, "Break 4 solid blocks", "4"),
        startPopup("start popup: sugar", 4, "Break [0-9]+ sugar blocks", "[0-9]+"),
        startPopup("start popup: ingredients", 5, "Bring down 2 ingredients", "2"),
        startPopup("start popup: jelly", 6, "Cover 32 squares with jelly", "32"),
        startPopup("start popup: wire", 9, "Break 8 wires", "8"),
        startPopup("start popup: score", 11, "Score 3000 points", "3000"),
        startPopup("start popup: chocolate", 12, "Break 10 chocolate", "10"),
        startPopup("start popup: marshmallow", 14, "Break [0-9]+ marshmallows", "[0-9]+"),
        startPopup("start popup: big blocks", 16, "Break 3 big blocks", "3"),
        startPopup("start popup: spirals", 18, "Break [0-9]+ spirals?", "[0-9]+"),
        startPopup("start popup: chocolate dispenser and chocolate", 21,
                   "Break 1 chocolate dispenser, break [0-9]+ chocolate", "1", {"MenuPlay/Image/Targets/Target2/Tick"}),
        {"jelly level in play: the squares still to cover",
         {"--autoplay", "--level", "6", "--seed", "3", "--at", "8"},
         {{"Level/Canvas/Targets/Target1/Count", "(1[6-9]|2[0-9]|3[01])"}},
         {"Level/Canvas/Targets/Target1/Tick"}},
        {"jelly level won: nothing left to cover",
         {"--autoplay", "--level", "6", "--seed", "3", "--at", "80"},
         {{"Level/Canvas/Targets/Target1/Tick", ""}},
         {"Level/Canvas/Targets/Target1/Count"}},
        {"time bomb at the start of its level",
         {"--autoplay", "--level", "20", "--seed", "1", "--at", "3"},
         {{"FieldBoard/Items/TimeBomb/Timer", "12"}, {"Hud/Limit", "26"}},
         {}},
        {"time bomb after a few moves",
         {"--autoplay", "--level", "20", "--seed", "1", "--at", "6"},
         {{"FieldBoard/Items/TimeBomb/Timer", "10"}, {"Hud/Limit", "24"}},
         {}},
        {"start popup of the first level",
         {"--scene", "game", "--tap", "Level1@1", "--at", "2.5"},
         {{"MenuPlay/Image/Level", "1"},
          {"MenuPlay/Image/TargetScore", "[0-9]+"},
          {"MenuPlay/Image/Play/Text", "Play"},
          {"MenuPlay/Image/Close", ""}},
         {"Level/Canvas/Hud/Score"}},
        {"level in play",
         {"--autoplay", "--level", "1", "--seed", "1", "--at", "20"},
         {{"Hud/Level", "1"},
          {"Hud/LevelCaption", "Level"},
          {"Hud/Score", "[0-9]+"},
          {"Hud/ScoreCaption", "Score"},
          {"Hud/Limit", "[0-9]+"},
          {"Hud/LimitCaption", "Moves"},
          {"Hud/TargetStar", ""},
          {"PauseButton/Pause", ""}},
         {"MenuPlay/Image", "MenuComplete/Image", "PreFailed/Banner", "MenuFailed/Image", "MenuPause/Image",
          "LevelsMap/Level1/Face"}},
        {"a tutorial's hand over the dimmed board, with its line",
         {"--autoplay", "--level", "9", "--seed", "1", "--at", "1.8"},
         {{"Tutorial/Hand", ""},
          {"Tutorial/Dim", ""},
          {"Level/Canvas/TutorialPanel/Text", "A wire cage holds its piece in place\\. .*"}},
         {"MenuPlay/Image"}},
        {"the tutorial gone once its move is made",
         {"--autoplay", "--level", "9", "--seed", "1", "--at", "6"},
         {{"Hud/Limit", "2[0-4]"}},
         {"Tutorial/Hand", "Tutorial/Dim", "Level/Canvas/TutorialPanel"}},
        {"a level against the clock",
         {"--autoplay", "--level", "7", "--seed", "1", "--at", "8"},
         {{"Hud/Level", "7"}, {"Hud/Limit", "[0-9]+:[0-9]+|[0-9]+"}, {"Hud/LimitCaption", "Time"}},
         {"MenuPlay/Image"}},
        {"pause from the level's pause button",
         with(kIntoLevel1, {"--tap", "PauseButton/Pause@9", "--at", "12"}),
         {{"MenuPause/Image/Play/Text", "Resume"}, {"MenuPause/Image/BackToMap/Text", "Quit to map"}},
         {"LevelsMap/Level1/Face"}},
        {"pause from the back key",
         with(kIntoLevel1, {"--key", "Escape@10", "--at", "12"}),
         {{"MenuPause/Image/Play/Text", "Resume"},
          {"MenuPause/Image/BackToMap/Text", "Quit to map"},
          {"MenuPause/Sound/Caption", "Sound"},
          {"MenuPause/Music/Caption", "Music"}},
         {"LevelsMap/Level1/Face"}},
        {"pause with the medium rectangle over the level",
         with(kIntoLevel1, {"--seed", "1", "--tap", "PauseButton/Pause@9", "--at", "20"}),
         {{kMediumRectangle, "TEST AD.*"},
          {"MenuPause/Image/Title", "Paused"},
          {"MenuPause/Sound/Sound", ""},
          {"MenuPause/Music/Music", ""},
          {"MenuPause/Image/Play/Text", "Resume"}},
         {}},
        {"pause: the switches and Resume are reached with the banner up",
         with(kIntoLevel1, {"--seed", "1", "--tap", "PauseButton/Pause@9", "--tap", "MenuPause/Sound/Sound@20", "--tap",
                            "MenuPause/Music/Music@20", "--tap", "MenuPause/Image/Play@20", "--at", "24"}),
         {{"Hud/Limit", "[0-9]+"}},
         {"MenuPause/Image", kMediumRectangle}},
        {"settings with the medium rectangle over the map",
         {"--scene", "game", "--seed", "1", "--tap", "SettingsButton@1", "--at", "12"},
         {{kMediumRectangle, "TEST AD.*"},
          {"Settings/Image/Title", "Settings"},
          {"Settings/Image/Close", ""},
          {"Settings/Sound/Sound", ""},
          {"Settings/Music/Music", ""},
          {"Settings/Image/Rate/Text", "Rate"}},
         {}},
        {"settings: the switches and Close are reached with the banner up",
         {"--scene", "game", "--seed", "1", "--tap", "SettingsButton@1", "--tap", "Settings/Sound/Sound@12", "--tap",
          "Settings/Music/Music@12", "--tap", "Settings/Image/Close@12", "--at", "16"},
         {{"Canvas/Play", ""}},  // closing the map's settings leads to the start screen
         {"Settings/Image", kMediumRectangle}},
        {"the map's top bar over a fresh map, tapped",
         {"--scene", "game", "--tap", "MapBar/Bar@1", "--at", "4"},
         {{"LevelsMap/Canvas/MapBar/Bar", ""},
          {"MapBar/Balance/Gems", "[0-9]+"},
          {"LevelsMap/Canvas/Lifes", "[0-9]+"},
          {"MapBar/SettingsButton", ""},
          {"LevelsMap/Level5/Star3", ""},
          {"LevelsMap/Level1/Face", ""}},
         {"MenuPlay/Image"}},
        {"a praise word after a chain of matches",
         {"--autoplay", "--level", "1", "--seed", "1", "--at", "6.5"},
         {{"CanvasGlobal/gratzWord1", "Sweet!"}, {"Hud/Score", "[0-9]+"}},
         {"CanvasGlobal/CompleteWord"}},
        {"the complete word on a win, alone",
         {"--autoplay", "--level", "1", "--seed", "1", "--at", "31"},
         {{"CanvasGlobal/CompleteWord", "Complete!"}},
         {"CanvasGlobal/gratzWord1", "CanvasGlobal/gratzWord2", "CanvasGlobal/gratzWord3", "MenuComplete/Image"}},
        {"continue offer after the last move",
         {"--autoplay", "--level", "12", "--seed", "30", "--at", "400"},
         {{"PreFailed/Banner/Moves/Title", "Out of moves!"},
          {"PreFailed/Banner/Buttons/Buy/FailedPrice", "[0-9]+"},
          {"PreFailed/Banner/Balance/Gems", "[0-9]+"},
          {"PreFailed/Banner/Buttons/GiveUp/Text", "Give up"}},
         {"MenuFailed/Image"}},
        {"failed popup after giving up",
         {"--autoplay", "--level", "12", "--seed", "30", "--tap", "GiveUp@0", "--at", "400"},
         {{"MenuFailed/Image/Title", "Level failed"},
          {"MenuFailed/Image/Again/Text", "Retry"},
          {"MenuFailed/Image/Map/Text", "Map"},
          {"MenuFailed/Image/FailedDescription", "Not reached: [1-9][0-9]* chocolate left"}},
         {"PreFailed/Banner", "MenuComplete/Image"}},
        {"reward popup after a win",
         {"--autoplay", "--level", "1", "--seed", "1", "--at", "200"},
         {{"Reward/Image/Amount", "\\+[0-9]+.*"},
          {"Reward/Image/Balance/Gems", "[0-9]+"},
          {"Reward/Image/Collect", ""}},
         {"MenuComplete/Image", "MenuFailed/Image", "PreFailed/Banner", "TapToSkip/Text"}},
        {"map: the second episode has a ground of its own and its title where it begins",
         {"--scene", "game", "--tap", "CanvasGlobal/Daily/Image/Close@2", "--at", "5"},
         {{"LevelsMap/Episode2/Title", "Episode 2: the Glass Lagoon"},
          {"LevelsMap/Episode2/Sign", ""},
          {"LevelsMap/Episode2/Ground", ""},
          {"LevelsMap/Level41/Face", ""},
          {"LevelsMap/Level42/Face", ""}},
         {"CanvasGlobal/Daily/Image"},
         {{"ReachedLevel", 42}}},
        {"map: best scores on open levels, nothing stored on a locked one",
         {"--scene", "game", "--tap", "Level1@1", "--at", "3"},
         {{"LevelsMap/Level1/BestScore", "Best 1540"}, {"MenuPlay/Image/BestScore", "Best score:1540"}},
         {"LevelsMap/Level3/BestScore"},
         {{"Level.001.StarsCount", 2}, {"Score1", 1540}, {"Level.003.StarsCount", 3}, {"Score3", 2200}}},
        {"win sequence: a tap skips it, and the screen says so",
         {"--autoplay", "--level", "1", "--seed", "1", "--at", "33"},
         {{"CanvasGlobal/TapToSkip/Text", "Tap to skip"}},
         {"Reward/Image"}},
        {"complete popup after the reward",
         {"--autoplay", "--level", "1", "--seed", "1", "--tap", "Reward/Image/Collect@0", "--at", "200"},
         {{"MenuComplete/Image/Title", "Level complete!"},
          {"MenuComplete/Image/Score", "[0-9]+"},
          {"MenuComplete/Image/Next/Text", "Next"}},
         {"Reward/Image", "MenuFailed/Image"}},
        {"boost shop from the start popup's empty boost slot",
         {"--scene", "game", "--tap", "Level1@1", "--tap", "MenuPlay/Image/Boosters/Boost1@1", "--at", "6"},
         {{"BoostShop/Image/Name", ".+"},
          {"BoostShop/Image/BuyBoost/Price", "[0-9]+"},
          {"BoostShop/Image/BuyBoost/Count", "x?[0-9]+"},
          {"BoostShop/Image/Close", ""}},
         {}},
        {"map after a win: the next level is open and its start popup up",
         {"--autoplay", "--level", "1", "--seed", "1", "--tap", "Reward/Image/Collect@0", "--tap",
          "MenuComplete/Image/Next@0", "--at", "200"},
         {{"LevelsMap/Level1/Face", ""},
          {"LevelsMap/Level2/Face", ""},
          {"LevelsMap/Level3/Lock", ""},
          {"LevelsMap/Canvas/Lifes", ""},
          {"MenuPlay/Image/Level", "2"}},
         {"LevelsMap/Level2/Lock", "MenuComplete/Image", "Level/Canvas/Hud/Score"}},
        {"the bomb boost's blast on the touched piece",
         with(kIntoLevel1, {"--seed", "1", "--tap", "BoostBar/Bomb@9", "--tap", "Square 3,3@10", "--at", "10.45"}),
         {{"simple_explosion", ""}},
         {"area_explosion", "BoostShop/Image"},
         {{"Bomb", 3}}},
        {"the area boost's blast over the block around the touched piece",
         with(kIntoLevel1,
              {"--seed", "1", "--tap", "BoostBar/ExplodeArea@9", "--tap", "Square 3,3@10", "--at", "10.45"}),
         {{"area_explosion", ""}},
         {"simple_explosion", "BoostShop/Image"},
         {{"ExplodeArea", 3}}},
    };
    return cases;
}

// Every screen as it stands (portrait) and lying (landscape, --landscape): the same objects and
// words on both.
const std::vector<ScreenCase>& screenCases() {
    // Built once, on the first call, by a lambda that runs on the spot; later calls return the
    // same list, and references to it stay valid.
    static const std::vector<ScreenCase> both = [] {
        // A deque keeps its elements in place when it grows at the end. In a vector, growth would
        // move the strings and could leave the c_str() pointers held by earlier cases dangling. It
        // is static because the cases go on pointing into it after the lambda returns.
        static std::deque<std::string> names;
        std::vector<ScreenCase> out = portraitScreenCases();
        // Taken before the loop, which appends to the same vector; a test against out.size() would
        // never end.
        const std::size_t portrait = out.size();
        for (std::size_t i = 0; i < portrait; ++i) {
            // A copy rather than a reference, since the push_back below can reallocate `out`.
            ScreenCase lying = out[i];
            names.push_back(std::string(lying.name) + " landscape");
            lying.name = names.back().c_str();
            lying.args.push_back("--landscape");
            // With N portrait cases, the landscape copy of case i ends up at N + i.
            out.push_back(std::move(lying));
        }
        return out;
    }();
    return both;
}

// Failures name the case, not its bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own: the case comes from GetParam(), and each test makes its own run.
class Screens : public testing::TestWithParam<ScreenCase> {};

// Only the status check ends the test early, because the picture of a failed run proves little.
// The other checks carry on after a failure, so one run reports all that is wrong with the screen.
TEST_P(Screens, ShowTheirObjectsAndWords) {
    const ScreenCase& c = GetParam();
    const Screen screen = picture(c.args, c.stored);
    // The bot's level is decided (0); a plain run ends well, every tap made (0).
    ASSERT_EQ(screen.status, 0) << screen.output;
    EXPECT_TRUE(screen.png) << screen.output;
    // Every sprite drawn had its picture.
    EXPECT_FALSE(screen.missingPicture);
    for (const Expect& e : c.shows) {
        const Shown* s = screen.find(e.path);
        // Reported and skipped, because the text check below would dereference the null pointer;
        // the remaining objects are still checked.
        if (!s) {
            ADD_FAILURE() << "not shown: " << e.path << "\nshown:\n" << screen.listing();
            continue;
        }
        // The match covers the whole text, so "2" rejects "12", and a literal plus sign or full
        // stop must be escaped. An empty pattern has to be skipped: as a regular expression it
        // would accept only an empty text.
        if (!e.words.empty())
            EXPECT_TRUE(std::regex_match(s->text, std::regex(e.words))) << e.path << " says \"" << s->text << "\"";
    }
    // Concerns the object itself: a drawn "MenuPlay/Image/Play" does not count as
    // "MenuPlay/Image".
    for (const std::string& path : c.hides) EXPECT_EQ(screen.find(path), nullptr) << "shown: " << path;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique. "time bomb after a few moves" becomes "time_bomb_after_a_few_moves", so two cases must
// differ in more than punctuation.
INSTANTIATE_TEST_SUITE_P(Pictured, Screens, testing::ValuesIn(screenCases()), [](const auto& info) {
    std::string name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// What a whole game plays, as its `sounds:` line says: each case a run and the sounds it must
// have played, a player's moments among them (a swap, pieces landing, an ingredient collected,
// a blocker that no target counts breaking, the failed popup).
TEST(Sounds, AWholeGamePlaysTheSoundOfEachMoment) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Regular expressions, set into a larger pattern below: "drop[0-9]" accepts any one of the
        // numbered sounds.
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"a won level",
         {"--autoplay", "--level", "1", "--seed", "1"},
         {"swish1", "drop[0-9]", "destroy[0-9]", "complete2"}},
        {"a popup opening", {"--scene", "game", "--tap", "Level1@1", "--seconds", "3"}, {"click", "swish2"}},
        {"ingredients brought down", {"--autoplay", "--level", "5", "--seed", "1"}, {"getStarIngr x2"}},
        {"sugar that is not the level's target", {"--autoplay", "--level", "37", "--seed", "1"}, {"block_destroy"}},
        {"a lost level's failed popup",
         {"--autoplay", "--level", "12", "--seed", "30", "--tap", "GiveUp@0", "--at", "400"},
         {"gameOver1"}},
    };
    // A failed ASSERT in this loop leaves the whole test, so the cases after it are not run; a
    // missing sound is only noted and the loop goes on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Screen screen = picture(c.args);
        ASSERT_EQ(screen.status, 0) << screen.output;
        // Refers into screen.output instead of copying it, so the Screen must stay alive and
        // unchanged while `line` is used. Group 1 is the rest of the first `sounds:` line.
        std::smatch line;
        ASSERT_TRUE(std::regex_search(screen.output, line, std::regex("sounds: ([^\n]*)"))) << screen.output;
        // Asks for a whole entry of the comma-separated list: the start or ", " before it, a
        // space, comma or the end after it. "swish1" is found in "click, swish1" but not in
        // "swish10", and "getStarIngr x2" does not accept "getStarIngr x20".
        for (const std::string& sound : c.sounds)
            EXPECT_TRUE(std::regex_search(line[1].str(), std::regex("(^|, )" + sound + "( |,|$)")))
                << sound << " is not among: " << line[1];
    }
}

// The splash offers the app-open ad once the simulated network can have loaded it: every start
// whose ad loaded shows it over the splash, and most starts have one.
TEST(ScreensAtStart, TheAppOpenAdShowsOnTheSplashWheneverItLoaded) {
    int seen = 0;
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Must exist before picture() is called, since it receives the lines passed on there. A
        // new one for each seed keeps one start's ad from counting for the next.
        LogCapture log;
        const Screen screen =
            picture({"--scene", "splash", "--seed", std::to_string(seed), "--seconds", "4", "--at", "3"});
        ASSERT_EQ(screen.status, 0) << screen.output;
        const Shown* title = screen.find("AdNetwork/FullScreenAd/Title");
        // The title alone is not enough: its text must name the app-open ad, so a full-screen ad
        // with other words counts as not shown.
        const bool shown = title && title->text == "TEST AD · App open";
        // Checked in both directions: an ad that loaded but is not shown fails, and so does one
        // shown without having loaded.
        EXPECT_EQ(shown, log.contains("App Open ad loaded")) << screen.listing();
        seen += shown;
    }
    // At least 4 of the 8 starts. Without this bound the loop would pass with no ad at all, since
    // "not shown" equals "not loaded".
    EXPECT_GE(seen, 4);
}

TEST(ScreensInPlay, TheBoardShowsItsPieces) {
    const Screen screen = picture({"--autoplay", "--level", "1", "--seed", "1", "--at", "20"});
    ASSERT_EQ(screen.status, 0) << screen.output;
    // Lower bounds, so the test does not depend on the exact layout: at least 21 drawn entries are
    // needed for the items and as many for the squares. count() matches part of a path, so these
    // are drawn objects and not strictly pieces.
    EXPECT_GT(screen.count("/Items/Item"), 20);
    EXPECT_GT(screen.count("/Squares/Square"), 20);
}

}  // namespace
}  // namespace orv
