/*
 * Builds and runs the level editor's scene: buttons, brushes and a grid of cells whose clicks
 * change the LevelEditor of the level being edited, after which refresh reads the result back onto
 * the screen. The view holds no level data of its own; edits, undo and the status line live in a
 * session made at registration and captured by the scene's builder, so they outlast the scene
 * while the game plays the level. openLevel must have run before the view is built, because the
 * view looks its level up in the session. Playing or saving puts the level's JSON into the
 * resources under the game's own paths. An estimate runs on a worker thread that the view polls on
 * update, and dropping the job cancels and joins that thread.
 */
#include "editor/editor_scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "app/command_line.h"
#include "app/ui_build.h"
#include "board/blocker_templates.h"
#include "board/level_format.h"
#include "board/loading_manager.h"
#include "board/target_container.h"
#include "core/crossscene_data.h"
#include "core/level_manager.h"
#include "editor/level_editor.h"
#include "platform/asset_folders.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "play/preference_keys.h"
#include "tools/balance_sim.h"

namespace orv {
namespace fs = std::filesystem;
namespace {

constexpr Color kBackground{0.12f, 0.1f, 0.2f, 1};
constexpr Color kButton{0.38f, 0.3f, 0.62f, 1};
constexpr Color kAction{0.25f, 0.62f, 0.38f, 1};
// White at 45 % opacity, for a designer piece whose colour is drawn at play and for the pictures
// on the spawner brushes.
constexpr Color kDim{1, 1, 1, 0.45f};
constexpr Color kWall{1, 0.85f, 0.3f, 1};

// The board's place on the screen (logical pixels, origin at the bottom left).
constexpr Vec2 kBoardCenter{360, 680};
// The longer side of the board fits this length. It also bounds the middle band in
// placeForLandscape: 680 plus or minus 260 gives 420 to 940, so controls centred outside that
// range belong to the bottom or top band.
constexpr float kBoardSpan = 520;
// Keeps small boards from getting huge squares: 8 squares across would give 520 / 8 = 65 and are
// held to 64, while 10 across give 52.
constexpr float kMostCellSize = 64;

// On a lying screen the editor's three bands stand side by side: the level's numbers and targets
// (the top band) over the tools (the bottom band) on the left, the board between them large on
// the right. Each part keeps its place within its band.
void placeForLandscape(GameObject& obj) {
    const UIRect* rect = obj.getComponent<UIRect>();
    const float y = rect ? rect->center.y : kBoardCenter.y;  // the board's holder has no rectangle
    // An element that already has a placement gets it rewritten, not a second one. The board needs
    // this: drawBoard places it, and build's closing loop over the canvas reaches it again.
    auto* placement = obj.getComponent<LandscapePlacement>();
    if (!placement) placement = &obj.addComponent<LandscapePlacement>();
    if (y > kBoardCenter.y + kBoardSpan / 2) {
        placement->from = {360, 1110};
        placement->to = {300, 580};
        placement->scale = 0.8f;
    } else if (y < kBoardCenter.y - kBoardSpan / 2) {
        placement->from = {360, 210};
        placement->to = {300, 215};
        placement->scale = 0.8f;
    } else {
        placement->from = kBoardCenter;
        placement->to = {940, 360};
        placement->scale = 1.25f;
    }
}

// Each string is the code handed to the brush and, apart from "." and "_", also the end of its
// button's name.
const char* const kSquareBrushes[] = {".", "_", "J", "S", "W", "B", "C", "D", "V", "U", "G", "M"};
const char* const kPieceBrushes[] = {"0", "1", "2", "3", "4", "5", "V", "H", "P", "L", "T", "M", "Z", "I0", "I1", "."};
// These words are passed to the brush as they stand and are the same ones spawnerSprite compares
// with a cell's stored spawner kind, so a new kind needs a picture there too.
const char* const kSpawnerBrushes[] = {"TimeBomb",  "Ingredient", "HORIZONTAL_STRIPED", "VERTICAL_STRIPED",
                                       "MARMALADE", "MULTICOLOR", "SpiralBlock"};
// buildCell's table of wall offsets follows this order, so the two must change together. The words
// are also compared with the "separators" in a cell's details, so their spelling matters.
const char* const kSides[] = {"top", "bottom", "left", "right"};
// Indexed by the session's targetKind. The chosen word is both the caption shown and the kind
// given to addTarget.
const char* const kTargetKinds[] = {"Stars",     "Items", "Ingredients", "Jelly",  "Sugar",    "Solid",
                                    "Chocolate", "Wire",  "Marshmallow", "Spiral", "BigBlock", "Dispenser"};

// The picture of a designer piece's code, and whether its colour is drawn at play.
std::string pieceSprite(const std::string& code, bool& drawnColour) {
    // Set before the first return, so a caller can rely on it also when no picture is found.
    drawnColour = false;
    if (code.empty() || code == ".") return {};
    // The cast matters: std::isdigit is undefined for a negative char.
    if (std::isdigit(static_cast<unsigned char>(code[0]))) return "item/" + code;
    // "M" and "Z" must match as whole codes, whereas the kinds below go by the first letter and
    // take the rest as the colour.
    if (code == "M") return "item/multicolor";
    if (code == "Z") return "item/spiral";
    if (code[0] == 'I') return fmt::format("item/ingredient/{}", code.size() > 1 ? code.substr(1) : "0");
    const char* kind = code[0] == 'V'   ? "striped_v"
                       : code[0] == 'H' ? "striped_h"
                       : code[0] == 'P' ? "package"
                       : code[0] == 'L' ? "marmalade"
                       : code[0] == 'T' ? "timebomb"
                                        : nullptr;
    if (!kind) return {};
    // A lone letter names no colour, so colour 0 stands in and the caller may dim it: "V" gives
    // item/striped_v/0 with drawnColour true, "V3" gives item/striped_v/3 with it false.
    drawnColour = code.size() == 1;
    return fmt::format("item/{}/{}", kind, code.size() > 1 ? code.substr(1) : "0");
}

// Kinds with colours show colour 0. The last line catches whatever is not listed, so SpiralBlock,
// an unknown kind and an empty one all show the spiral.
std::string spawnerSprite(const std::string& kind) {
    if (kind == "TimeBomb") return "item/timebomb/0";
    if (kind == "Ingredient") return "item/ingredient/0";
    if (kind == "HORIZONTAL_STRIPED") return "item/striped_h/0";
    if (kind == "VERTICAL_STRIPED") return "item/striped_v/0";
    if (kind == "MARMALADE") return "item/marmalade/0";
    if (kind == "MULTICOLOR") return "item/multicolor";
    return "block/spiral/1";
}

}  // namespace

// What the editor keeps while the game plays the level and comes back: the level being edited,
// where it is saved, and how the estimate plays.
struct EditorSession {
    // The key into `editors`. openLevel keeps it at 1 or above and adds the entry that the view
    // then looks up.
    int level = 1;
    // Empty when there is no place to save: save then refuses with a message, and openLevel looks
    // for the level in the resources alone.
    fs::path folder;
    EditorSettings settings;
    // Each level opened in this run, with its changes and their undo, saved or not.
    std::map<int, LevelEditor> editors;
    // The line under the title. An edit or a change of level clears it, so a message lasts until
    // then.
    std::string status;
    int target = 0;      // the target the target buttons change
    int targetKind = 1;  // the kind "Add target" adds (kTargetKinds)
};

namespace {

// Makes `level` the one edited: as it was left in this run, else from its files, else new.
void openLevel(EditorSession& session, int level) {
    // Stepping back from level 1 asks for 0 and stays on 1.
    session.level = std::max(1, level);
    // The index belonged to the targets of the level shown before.
    session.target = 0;
    // An editor from earlier in this run is kept with its changes and undo; reading the files
    // again would drop them.
    if (session.editors.contains(session.level)) return;
    World& world = World::current();
    std::error_code ec;
    // Decides just the status text. The error-code form of is_regular_file makes a path that
    // cannot be looked at count as missing, where the other form would throw.
    const bool existed =
        world.resources().exists(LoadingManager::LevelResourcePath(session.level)) ||
        (!session.folder.empty() && fs::is_regular_file(LevelFiles{session.folder, session.level}.levelFile(), ec));
    try {
        session.editors.emplace(session.level, LevelEditor::Open(world.resources(), session.folder, session.level));
        session.status = existed ? "" : "A new level";
    } catch (const ContentError& e) {
        // Open threw before anything was added to the map, so this emplace does take effect and
        // the level has an editor to show.
        session.editors.emplace(session.level, LevelEditor(session.level));
        session.status = fmt::format("{}; a new level is shown", e.what());
    }
}

// Estimates the level with the balance simulator on a thread of its own: the runs go on while
// the editor is used, and end early when the editor's scene goes.
class EstimateJob {
public:
    // The callbacks capture `this`, so the job must stay at one address until its thread ends; the
    // view holds it by unique_ptr. They are set before the thread starts because the thread takes
    // its own copy of the options.
    EstimateJob(SimOptions options) {
        options.progress = [this](int done, int total) {
            done_ = done;
            total_ = total;
        };
        options.cancelled = [this] { return cancel_.load(); };
        thread_ = std::thread([this, options] {
            // An exception that left the thread's function would end the program, so it is turned
            // into a text for the status line.
            try {
                // Runs without the lock; the lock is held just for handing over the result, so the
                // view is not kept waiting by the simulation.
                SimReport report = Simulate(options);
                std::lock_guard<std::mutex> hold(lock_);
                report_ = std::move(report);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> hold(lock_);
                error_ = e.what();
            }
            // Set last, and after a failure as well: once finished() reads true, either the report
            // or the error is already in place.
            finished_ = true;
        });
    }
    // Asks the simulation to stop, then waits until it has. Whoever drops the job blocks for that
    // time, but the thread can then no longer touch these members, and a std::thread destroyed
    // while still joinable would end the program.
    ~EstimateJob() {
        cancel_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Total is 0 until the first progress call, and the bar then stays empty. 30 of 120 runs done
    // gives 0.25.
    [[nodiscard]] float progress() const { return total_ > 0 ? float(done_) / float(total_) : 0.f; }
    [[nodiscard]] bool finished() const { return finished_; }
    // Returns a copy made under the lock. Empty while the simulation runs and after it failed, so
    // ask finished() first to tell the two apart.
    [[nodiscard]] std::optional<SimReport> report() {
        std::lock_guard<std::mutex> hold(lock_);
        return report_;
    }
    [[nodiscard]] std::string error() {
        std::lock_guard<std::mutex> hold(lock_);
        return error_;
    }

private:
    // Atomic because the simulation writes the counts while the view reads them, and the view sets
    // the cancel flag while the simulation reads it.
    std::atomic<int> done_{0}, total_{0};
    std::atomic<bool> cancel_{false}, finished_{false};
    std::mutex lock_;
    std::optional<SimReport> report_;
    std::string error_;
    std::thread thread_;
};

// One line per bot profile: "hint: wins 64 %, stars 1/2/3: 20/30/14 %, moves left 5.0".
std::string estimateLine(const LevelSummary& s) {
    // Rounded share of the runs in percent: 13 of 20 gives 65. No runs give 0, which avoids
    // dividing by zero.
    const auto share = [&](int n) { return s.runs ? static_cast<int>(std::lround(100.0 * n / s.runs)) : 0; };
    return fmt::format("{}: wins {} %  stars 1/2/3: {}/{}/{} %  {} left {:.1f}", botProfileName(s.bot), share(s.wins),
                       share(s.starsCount[1]), share(s.starsCount[2]), share(s.starsCount[3]),
                       s.timed ? "seconds" : "moves", s.limitLeftMedian);
}

// Brings the player back to the editor once the level played from it is over: the game heads for
// the map after a win, a loss or the back button.
class ReturnToEditor : public Component {
protected:
    void update() override {
        World& world = World::current();
        // This object is made while the editor's scene is still the current one, so it idles until
        // the game's scene has taken over.
        if (world.scene().name() == kEditorScene) return;
        LevelManager* lm = LevelManager::THIS;
        // The controller's state says nothing yet while it is still being set up.
        if (!lm || !lm->initialized()) return;
        if (lm->gameStatus() != GameState::Map) {
            // Any state other than the map counts as play, so the next time the map state is seen
            // the level is over.
            played_ = true;
            return;
        }
        // A level that could not start leaves the game on its map: back to the editor too.
        if (!played_ && ++framesOnMap_ < 30) return;
        // Reached on the first map frame after play, or on the 30th frame on the map when no play
        // was seen; the wait leaves the level time to start.
        world.loadScene(kEditorScene);
        // The object is kept across scene loads, so it must remove itself. Left alive with played_
        // still true, it could cut the next play short as soon as the map state showed.
        world.destroy(&gameObject());
    }

private:
    bool played_ = false;
    // Counted only while played_ is false, since the test stops at its first half otherwise.
    int framesOnMap_ = 0;
};

// The editor's screen. `session` and `canvas` must be set before build is called; the elements
// hang under the canvas, not under this component's own object, and are found again by name.
class EditorView : public Component {
public:
    std::shared_ptr<EditorSession> session;
    Handle<GameObject> canvas;

    // Looked up anew on each call because switchLevel changes the level. at() throws when the
    // level has no editor, so openLevel must come first.
    LevelEditor& editor() { return session->editors.at(session->level); }

    // Lays the controls out once, most of them without text; the refresh near the end fills them
    // in and builds the board. An element's name is the key by which setText and find reach it
    // later, so renaming one here means renaming it there.
    void build() {
        GameObject& c = *canvas;
        label(c, "Title", {360, 1240}, {500, 50}, 34);
        button(c, "LevelPrev", "<", {40, 1240}, {56, 48}, [this] { switchLevel(-1); });
        button(c, "LevelNext", ">", {680, 1240}, {56, 48}, [this] { switchLevel(1); });
        label(c, "Status", {360, 1200}, {700, 34}, 20);
        // The level's numbers.
        row(c, "Colours", 1150, 30, [this](int by) { editor().changeColours(by); });
        GameObject& limitType = ui::labelledButton(&c, "LimitType", "Moves", {300, 1150}, {130, 46}, kButton,
                                                   [this] { change([this] { editor().toggleLimitType(); }); });
        (void)limitType;
        // One click is 1 move or 5 seconds. The limit's type is asked at the click, because the
        // button beside this row can switch it.
        row(c, "Limit", 1150, 380, [this](int by) { editor().changeLimit(by * (editor().timed() ? 5 : 1)); });
        // The rows are 220 wide and start at 20, 255 and 490, so they stand side by side; a click
        // changes a star's score by 100.
        for (int i = 0; i < 3; ++i)
            row(c, fmt::format("Star{}", i + 1), 1090, 20.f + 235.f * static_cast<float>(i),
                [this, i](int by) { editor().changeStar(i, by * 100); });
        // The targets: the chosen one's count, the one after, and one more of a kind.
        label(c, "Target", {190, 1030}, {360, 40}, 24);
        button(c, "TargetNext", ">", {400, 1030}, {50, 44}, [this] { pickTarget(1); });
        button(c, "TargetLess", "-", {460, 1030}, {50, 44},
               [this] { change([this] { editor().changeTargetAmount(session->target, -1); }); });
        button(c, "TargetMore", "+", {520, 1030}, {50, 44},
               [this] { change([this] { editor().changeTargetAmount(session->target, 1); }); });
        button(c, "TargetRemove", "x", {580, 1030}, {50, 44}, [this] {
            change([this] { editor().removeTarget(session->target); });
            session->target = std::clamp(session->target, 0, std::max(0, editor().targetCount() - 1));
            refresh();
        });
        button(c, "Marmalade", "Marmalade off", {640, 975}, {150, 44},
               [this] { change([this] { editor().toggleMarmalade(); }); });
        button(c, "TargetKind", "Items", {230, 975}, {200, 44}, [this] {
            session->targetKind = (session->targetKind + 1) % static_cast<int>(std::size(kTargetKinds));
            refresh();
        });
        button(c, "AddTarget", "Add target", {440, 975}, {200, 44}, [this] {
            change([this] { editor().addTarget(kTargetKinds[session->targetKind]); });
            // Selects the last target of the list. Should the list be empty this gives -1, which
            // refresh brings back to 0.
            session->target = editor().targetCount() - 1;
            refresh();
        });
        // The boards.
        button(c, "BoardPrev", "<", {30, 385}, {48, 44}, [this] { pickBoard(-1); });
        label(c, "BoardName", {112, 385}, {110, 40}, 20);
        button(c, "BoardNext", ">", {194, 385}, {48, 44}, [this] { pickBoard(1); });
        button(c, "BoardAdd", "+Board", {273, 385}, {100, 44}, [this] { change([this] { editor().addBoard(); }); });
        button(c, "BoardRemove", "-Board", {378, 385}, {100, 44},
               [this] { change([this] { editor().removeBoard(); }); });
        button(c, "ColLess", "-Col", {466, 385}, {70, 44}, [this] { resize(-1, 0); });
        button(c, "ColMore", "+Col", {540, 385}, {70, 44}, [this] { resize(1, 0); });
        button(c, "RowLess", "-Row", {614, 385}, {70, 44}, [this] { resize(0, -1); });
        button(c, "RowMore", "+Row", {688, 385}, {62, 44}, [this] { resize(0, 1); });
        // The estimate's bar and lines.
        GameObject& bar = ui::element(&c, "EstimateBar", {360, 345}, {680, 18}, 5);
        ui::image(bar, "ui/bar", {0.3f, 0.9f, 0.5f, 1}).fillAmount = 0;
        for (int i = 0; i < 3; ++i)
            label(c, fmt::format("Estimate{}", i + 1), {360, 318.f - 24.f * static_cast<float>(i)}, {700, 24}, 19);
        // The brushes.
        float x = 30;
        // These names must equal what brushName returns, or refresh finds no button to put the
        // frame on. The codes are C strings, so one side is made a std::string; a plain == would
        // compare pointers.
        for (const char* code : kSquareBrushes) {
            brushButton(c,
                        fmt::format("Square{}", code == std::string(".")   ? "Plain"
                                                : code == std::string("_") ? "Hole"
                                                                           : code),
                        {x, 205}, {BrushKind::Square, code});
            x += 60;
        }
        x = 24;
        for (const char* code : kPieceBrushes) {
            brushButton(c, fmt::format("Piece{}", code == std::string(".") ? "None" : code), {x, 148},
                        {BrushKind::Piece, code});
            x += 45;
        }
        // One x runs through the whole bottom row: 7 spawners and 4 walls, 51 apart, put Enter at
        // 587, Fall at 638 and Teleport at 689. Another brush in this row moves those after it.
        x = 26;
        for (const char* kind : kSpawnerBrushes) {
            brushButton(c, fmt::format("Spawner{}", kind), {x, 92}, {BrushKind::Spawner, kind});
            x += 51;
        }
        for (const char* side : kSides) {
            brushButton(c, fmt::format("Wall{}", side), {x, 92}, {BrushKind::Separator, side});
            x += 51;
        }
        brushButton(c, "Enter", {x, 92}, {BrushKind::Enter, ""});
        brushButton(c, "Fall", {x + 51, 92}, {BrushKind::Fall, ""});
        brushButton(c, "Teleport", {x + 102, 92}, {BrushKind::Teleport, ""});
        // A single frame drawn above the brushes (order 30 against 10 to 12); refresh moves it to
        // the chosen one.
        GameObject& frame = ui::element(&c, "BrushFrame", {30, 205}, {58, 58}, 30);
        ui::image(frame, "ui/frame", {1, 0.9f, 0.3f, 1});
        // What is done with the level.
        const char* actions[] = {"Undo", "Redo", "Save", "Play", "Estimate", "Map"};
        // The index is the number act switches on, so the order of the names must match its cases.
        // Save, Play and Estimate, 2 to 4, get the green.
        for (int i = 0; i < 6; ++i)
            ui::labelledButton(&c, actions[i], actions[i], {62.f + 119.f * static_cast<float>(i), 36}, {112, 56},
                               i >= 2 && i <= 4 ? kAction : kButton, [this, i] { act(i); });
        refresh();
        // Gives the canvas's direct children their places for a lying screen. The brush frame is
        // sorted into the bottom band here and can keep that placement as it moves, since the
        // brushes lie between 92 and 205.
        for (const auto& child : c.children()) placeForLandscape(*child);
    }

    // Writes the level's present state over the texts, the board and the brush frame. Handlers
    // call it after changing the editor or the session; nothing redraws by itself.
    void refresh() {
        LevelEditor& e = editor();
        setText("Title", fmt::format("Level {}{}", e.level(), e.changed() ? " (changed)" : ""));
        setText("Status", session->status);
        setText("Colours/Value", fmt::format("{} colours", e.colours()));
        setText("LimitType/Text", e.timed() ? "Time" : "Moves");
        setText("Limit/Value", e.timed() ? fmt::format("{} s", e.limit()) : fmt::format("{} moves", e.limit()));
        for (int i = 0; i < 3; ++i)
            setText(fmt::format("Star{}/Value", i + 1), fmt::format("{}: {}", i + 1, e.star(i)));
        // Undo, a removal or another level can leave the index past the end: with index 2 and two
        // targets left it becomes 1, and with none left 0.
        session->target = std::clamp(session->target, 0, std::max(0, e.targetCount() - 1));
        if (e.targetCount() == 0) {
            setText("Target", "No target");
        } else {
            // An amount of 0 is left out, so such a target shows its type alone.
            const int amount = e.targetAmount(session->target);
            setText("Target", fmt::format("Target {}/{}: {}{}", session->target + 1, e.targetCount(),
                                          e.targetType(session->target), amount > 0 ? fmt::format(" {}", amount) : ""));
        }
        setText("TargetKind/Text", fmt::format("+ {}", kTargetKinds[session->targetKind]));
        setText("Marmalade/Text", e.marmalade() ? "Marmalade on" : "Marmalade off");
        setText("BoardName", fmt::format("Board {}/{}", e.board() + 1, e.boardCount()));
        drawBoard();
        // The chosen brush is framed.
        if (GameObject* frame = find("BrushFrame"))
            if (GameObject* chosen = find(brushName(e.brush())))
                frame->getComponent<UIRect>()->center = chosen->getComponent<UIRect>()->center;
    }

    // The estimate's progress and, once it is done, its lines.
    void showEstimate() {
        // Runs on each update, and costs nothing more than this test while no estimate is under
        // way.
        if (!job_) return;
        if (GameObject* bar = find("EstimateBar")) bar->getComponent<UIImage>()->fillAmount = job_->progress();
        if (!job_->finished()) return;
        // A finished job without a report is one whose simulation threw.
        if (std::optional<SimReport> report = job_->report()) {
            // One line for each of the first three summaries; a line without a summary is blanked
            // so that no older text stays.
            for (std::size_t i = 0; i < 3; ++i)
                setText(fmt::format("Estimate{}", i + 1),
                        i < report->levels.size() ? estimateLine(report->levels[i]) : "");
            session->status = fmt::format("Estimated from {} seeds per bot in {:.1f} s",
                                          session->settings.estimateSeeds, report->wallSeconds);
        } else {
            session->status = "The estimate failed: " + job_->error();
        }
        // The thread has stored its result by now, so the join is short. Letting the job go is
        // also what allows the next estimate to start.
        job_.reset();
        refresh();
    }

protected:
    void update() override { showEstimate(); }
    void onDestroy() override { job_.reset(); }

private:
    // Null when the canvas is gone or the path names nothing; setText then does nothing, so a
    // mistyped name shows up as a text that stays unchanged.
    GameObject* find(const std::string& path) { return canvas ? canvas->find(path) : nullptr; }
    void setText(const std::string& path, const std::string& text) {
        if (GameObject* obj = find(path))
            if (auto* t = obj->getComponent<UIText>()) t->text = text;
    }
    void label(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, int fontSize) {
        GameObject& obj = ui::element(&parent, name, at, size, 5);
        ui::text(obj, "", fontSize);
    }
    void button(GameObject& parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
                std::function<void()> onClick) {
        // The caption then shrinks to the width, taking a letter as 0.62 of the font size:
        // "Marmalade off", 13 letters on 150, gets at most 150 / 8.06 = 18. Fewer than three
        // letters count as three, so a "-" on a button 46 wide stays at 24 or less.
        GameObject& b = ui::labelledButton(&parent, name, text, at, size, kButton, std::move(onClick));
        // Short words on narrow buttons: the caption's size follows the width too.
        if (auto* t = b.find("Text")->getComponent<UIText>())
            t->fontSize = std::min(
                t->fontSize, static_cast<int>(size.x / (0.62f * std::max<float>(3, static_cast<float>(text.size())))));
    }
    // A number with its "-" and "+" buttons: NAME/Value, NAME/Less, NAME/More.
    void row(GameObject& parent, const std::string& name, float y, float left, const std::function<void(int)>& by) {
        // `left` is the row's left edge, so its centre lies 110 further right. The parts inside
        // are given places on the screen, not offsets from the group.
        GameObject& group = ui::element(&parent, name, {left + 110, y}, {220, 50}, 4);
        // `by` is captured by copy, because the caller's function object is gone by the time of a
        // click. Going through change is what redraws the number.
        button(group, "Less", "-", {left + 25, y}, {46, 44}, [this, by] { change([by] { by(-1); }); });
        GameObject& value = ui::element(&group, "Value", {left + 110, y}, {120, 44}, 5);
        ui::text(value, "", 22);
        button(group, "More", "+", {left + 195, y}, {46, 44}, [this, by] { change([by] { by(1); }); });
    }
    // Gives the name under which build made the brush's button, with the same spelled-out words
    // for ".", "_" and the empty piece.
    static std::string brushName(const Brush& b) {
        switch (b.kind) {
            case BrushKind::Square:
                return fmt::format("Square{}", b.code == "." ? "Plain" : b.code == "_" ? "Hole" : b.code);
            case BrushKind::Piece: return fmt::format("Piece{}", b.code == "." ? "None" : b.code);
            case BrushKind::Spawner: return "Spawner" + b.code;
            case BrushKind::Separator: return "Wall" + b.code;
            case BrushKind::Enter: return "Enter";
            case BrushKind::Fall: return "Fall";
            case BrushKind::Teleport: return "Teleport";
        }
        return {};
    }
    void brushButton(GameObject& parent, const std::string& name, Vec2 at, Brush brush) {
        const float size = brush.kind == BrushKind::Piece ? 42 : 47;
        GameObject& obj = ui::element(&parent, name, at, {size, size}, 10);
        ui::image(obj, "ui/panel", {0.22f, 0.18f, 0.36f, 1});
        std::string picture, text;
        Color tint = Color::white();
        switch (brush.kind) {
            case BrushKind::Square:
                if (brush.code == ".") picture = "square/0";
                else if (brush.code == "_") text = "hole";
                else picture = blockerSprite(brush.code, 1, nullptr);
                break;
            case BrushKind::Piece: {
                bool drawn = false;
                // The flag is not used here: a brush without a fixed colour is shown at full
                // strength, unlike the same piece on the board.
                picture = pieceSprite(brush.code, drawn);
                if (brush.code == ".") text = "none";
                break;
            }
            // Dimmed and marked "in", since several of these pictures also appear on the piece
            // brushes.
            case BrushKind::Spawner:
                picture = spawnerSprite(brush.code);
                text = "in";
                tint = kDim;
                break;
            case BrushKind::Separator:
                text = std::string(1, static_cast<char>(std::toupper(brush.code[0]))) + " wall";
                break;
            case BrushKind::Enter: text = "enter"; break;
            case BrushKind::Fall: text = "fall"; break;
            case BrushKind::Teleport: text = "tele"; break;
        }
        if (!picture.empty()) ui::image(ui::element(&obj, "Picture", at, {size - 8, size - 8}, 11), picture, tint);
        if (!text.empty()) ui::text(ui::element(&obj, "Text", at, {size, size}, 12), text, 15);
        // A click can come after the view is gone, so the handler holds a handle and checks it.
        Handle<EditorView> self(this);
        ui::button(obj, [self, brush] {
            if (!self) return;
            // Goes to refresh directly and not through change, so the status message stays when a
            // brush is chosen.
            self->editor().setBrush(brush);
            self->refresh();
        });
    }

    // The picture of `layers` layers of the kind named by a cell code's letter; `aboveItem` says
    // whether it is drawn over the piece.
    std::string blockerSprite(const std::string& letter, int layers, bool* aboveItem) {
        SquareBlocks cell;
        std::string why;
        // Just the first letter is parsed, so a code with a layer count finds the same template. A
        // letter that does not parse gives no picture and leaves aboveItem as the caller set it.
        if (!LevelFormat::ParseCellCode(letter.substr(0, 1), cell, why)) return {};
        try {
            const BlockerTemplate& t = BlockerTemplates::Load(World::current().resources())->get(cell.block);
            if (aboveItem) *aboveItem = t.aboveItem;
            // Layers are counted from 1 and sprites from 0: two layers ask for sprite 1.
            return t.spriteFor(layers - 1);
        } catch (const ContentError&) {
            // Without a readable template the square is drawn without this picture, and the editor
            // goes on.
            return {};
        }
    }

    void drawBoard() {
        LevelEditor& e = editor();
        const int cols = e.cols(), rows = e.rows();
        // The objects are made again only when the size differs from the one they were built for;
        // otherwise the existing cells are just redrawn, which keeps an ordinary edit cheap.
        if (!board_ || builtCols_ != cols || builtRows_ != rows) {
            if (board_) {
                // Switched off first, so the old board is out of sight at once, whenever the
                // destruction itself takes effect.
                board_->setActive(false);
                World::current().destroy(board_.get());
            }
            GameObject& b = GameObject::create("Board", canvas.get());
            board_ = Handle<GameObject>(&b);
            // A rebuild can happen long after build's loop over the canvas, so a new board has to
            // place itself.
            placeForLandscape(b);
            // These two and cell_ must be set before buildCell runs, as cellCenter computes from
            // them.
            builtCols_ = cols;
            builtRows_ = rows;
            cell_ = std::min(kMostCellSize, kBoardSpan / static_cast<float>(std::max(cols, rows)));
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) buildCell(b, c, r);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) drawCell(c, r);
    }

    // Row 0 is at the top although y grows upwards. On an 8 by 8 board with cells of 64 the corner
    // is at (104, 936), so cell (0, 0) is centred at (136, 904) and cell (0, 1) at (136, 840).
    Vec2 cellCenter(int c, int r) const {
        const float left = kBoardCenter.x - cell_ * static_cast<float>(builtCols_) / 2;
        const float top = kBoardCenter.y + cell_ * static_cast<float>(builtRows_) / 2;
        return {left + cell_ * (static_cast<float>(c) + 0.5f), top - cell_ * (static_cast<float>(r) + 0.5f)};
    }

    // Makes the parts a cell may ever show, without content; drawCell finds them by name, fills
    // them and hides those not needed.
    void buildCell(GameObject& b, int c, int r) {
        const Vec2 at = cellCenter(c, r);
        GameObject& cell = ui::element(&b, fmt::format("Cell_{}_{}", c, r), at, {cell_, cell_}, 1);
        ui::image(cell, (c + r) % 2 ? "square/1" : "square/0");
        const float inner = cell_ * 0.86f;
        // Draw order from the bottom: Under 2, Piece 3, Over 4, Top 5, then the spawner mark 7,
        // the text 8 and the walls 9. A block is thus put below or above the piece by choosing its
        // part.
        int order = 2;
        for (const char* part : {"Under", "Piece", "Over", "Top"})
            ui::image(ui::element(&cell, part, at, {inner, inner}, order++), "");
        GameObject& mark =
            ui::element(&cell, "Mark", at + Vec2{cell_ * 0.25f, cell_ * 0.25f}, {cell_ * 0.45f, cell_ * 0.45f}, 7);
        ui::image(mark, "");
        GameObject& text =
            ui::element(&cell, "Text", at + Vec2{-cell_ * 0.22f, -cell_ * 0.28f}, {cell_ * 0.5f, cell_ * 0.3f}, 8);
        ui::text(text, "", std::max(10, static_cast<int>(cell_ * 0.26f)));
        const float t = std::max(3.f, cell_ * 0.08f);
        // Offset from the cell's centre and size of each wall, in the order of kSides.
        const Vec2 sides[4][2] = {{{0, cell_ / 2}, {cell_, t}},
                                  {{0, -cell_ / 2}, {cell_, t}},
                                  {{-cell_ / 2, 0}, {t, cell_}},
                                  {{cell_ / 2, 0}, {t, cell_}}};
        for (int s = 0; s < 4; ++s)
            ui::image(ui::element(&cell, fmt::format("Wall_{}", kSides[s]), at + sides[s][0], sides[s][1], 9), "ui/bar",
                      kWall);
        Handle<EditorView> self(this);
        // Paints with whatever brush is chosen at the time of the click. The inner function may
        // capture by reference because change runs it before returning.
        ui::button(cell, [self, c, r] {
            if (self) self->change([&] { self->editor().paint(c, r); });
        });
    }

    void setPicture(GameObject& cell, const char* part, const std::string& sprite, Color tint = Color::white()) {
        GameObject* obj = cell.find(part);
        if (!obj) return;
        // An empty sprite hides the part, which is how a picture removed by an edit or an undo
        // disappears.
        obj->setActive(!sprite.empty());
        if (auto* img = obj->getComponent<UIImage>()) {
            img->sprite = sprite;
            img->color = tint;
        }
    }

    void drawCell(int c, int r) {
        GameObject* cell = board_ ? board_->find(fmt::format("Cell_{}_{}", c, r)) : nullptr;
        if (!cell) return;
        LevelEditor& e = editor();
        const std::string code = e.cellCode(c, r);
        const bool hole = code == "_";
        auto* base = cell->getComponent<UIImage>();
        // Set again on each draw, since the cell may have been a hole or a plain square before the
        // edit.
        base->sprite = (c + r) % 2 ? "square/1" : "square/0";
        base->color = hole ? Color{0.05f, 0.04f, 0.1f, 1} : Color::white();
        std::string under, over, top;
        SquareBlocks parsed;
        std::string why;
        // A hole or a plain square has no block to draw, and a code that does not parse is shown
        // as bare ground.
        if (!hole && code != "." && LevelFormat::ParseCellCode(code, parsed, why)) {
            // What stands before a "+" is the block on the square and what follows is the obstacle
            // on top. Without a "+" the position is npos and the substr below takes the whole
            // code.
            const std::size_t plus = code.find('+');
            const std::string first = code.substr(0, plus);
            // Must start as false: blockerSprite leaves it alone when it finds no template.
            bool above = false;
            const std::string sprite = blockerSprite(first, parsed.blockLayer, &above);
            (above ? over : under) = sprite;
            if (plus != std::string::npos)
                top = blockerSprite(code.substr(plus + 1), std::max(1, parsed.obstacleLayer), nullptr);
        }
        setPicture(*cell, "Under", under);
        setPicture(*cell, "Over", over);
        setPicture(*cell, "Top", top);
        bool drawn = false;
        const std::string piece = pieceSprite(e.pieceCode(c, r), drawn);
        setPicture(*cell, "Piece", piece, drawn ? kDim : Color::white());
        // The details: a spawner's piece in the corner, the entry flag, the walls.
        const LevelEditor::Json* d = e.cellDetails(c, r);
        std::string spawner, flag;
        std::array<bool, 4> walls{};
        // A cell without details has null here, and the empty flags above then clear what an
        // earlier draw showed.
        if (d) {
            if (d->contains("spawner") && (*d)["spawner"].is_object())
                spawner = spawnerSprite((*d)["spawner"].value("kind", std::string()));
            // Three cases: true reads "in", false reads "no in", and a cell that says nothing
            // about it gets no text.
            if (d->contains("enter") && (*d)["enter"].is_boolean()) flag = (*d)["enter"].get<bool>() ? "in" : "no in";
            if (d->contains("separators") && (*d)["separators"].is_array())
                for (const auto& s : (*d)["separators"])
                    for (int i = 0; i < 4; ++i)
                        walls[static_cast<std::size_t>(i)] = walls[static_cast<std::size_t>(i)] || s == kSides[i];
            if (d->contains("fall") && (*d)["fall"].is_string()) {
                const std::string fall = (*d)["fall"].get<std::string>();
                // Any text other than up, left or right is shown as the arrow down. The arrow
                // joins the entry flag without a space.
                flag += fall == "up" ? "\u2191" : fall == "left" ? "\u2190" : fall == "right" ? "\u2192" : "\u2193";
            }
            if (d->contains("teleport")) flag += " tp";
        }
        // The other end of a teleport, and a first tap waiting for its second.
        for (int rr = 0; rr < e.rows(); ++rr)
            for (int cc = 0; cc < e.cols(); ++cc)
                if (const LevelEditor::Json* o = e.cellDetails(cc, rr);
                    o && o->contains("teleport") && (*o)["teleport"] == LevelEditor::Json::array({c, r}))
                    flag += " out";
        if (e.teleportStart() == std::pair{c, r}) flag += " tp?";
        // The squares a tutorial step's hand swaps, on the first board where the steps play.
        const LevelEditor::Json& level = e.levelFile();
        // Steps are numbered from 1, so "h2" marks both squares of the second step, and a square
        // used by several steps gets several marks.
        if (e.board() == 0 && level.contains("tutorialSteps") && level["tutorialSteps"].is_array()) {
            const LevelEditor::Json here = LevelEditor::Json::array({c, r});
            for (std::size_t i = 0; i < level["tutorialSteps"].size(); ++i) {
                const LevelEditor::Json& step = level["tutorialSteps"][i];
                // A step lacking "from" or "to" yields a null value, which equals no square.
                if (step.is_object() &&
                    (step.value("from", LevelEditor::Json()) == here || step.value("to", LevelEditor::Json()) == here))
                    flag += fmt::format(" h{}", i + 1);
            }
        }
        // Most parts bring a leading space to keep them apart: "in" and " tp" make "in tp", while
        // " tp" alone would start with the space.
        if (!flag.empty() && flag.front() == ' ') flag.erase(0, 1);
        setPicture(*cell, "Mark", spawner);
        if (GameObject* text = cell->find("Text")) text->getComponent<UIText>()->text = flag;
        for (int i = 0; i < 4; ++i)
            if (GameObject* wall = cell->find(fmt::format("Wall_{}", kSides[i])))
                wall->setActive(walls[static_cast<std::size_t>(i)]);
    }

    // The common path of the level's edits: do it, drop the old message, draw again. A handler
    // that wants its own message must set it after this and refresh once more.
    template <class Change>
    void change(Change change) {
        change();
        session->status.clear();
        refresh();
    }

    // Another level: this one stays as it is, changes and undo included, until it is opened again.
    void switchLevel(int by) {
        // The estimate belongs to the level being left; its lines would otherwise appear under the
        // next one. This waits until the simulation has stopped.
        job_.reset();
        for (int i = 0; i < 3; ++i) setText(fmt::format("Estimate{}", i + 1), "");
        if (GameObject* bar = find("EstimateBar")) bar->getComponent<UIImage>()->fillAmount = 0;
        // Cleared before openLevel, which may set a message of its own, such as for a new level,
        // but says nothing when the level was already open.
        session->status.clear();
        openLevel(*session, session->level + by);
        refresh();
    }

    void pickBoard(int by) {
        editor().selectBoard(editor().board() + by);
        refresh();
    }
    void pickTarget(int by) {
        const int n = editor().targetCount();
        // Adding n keeps the remainder from going negative: from 0 a step of -1 among 3 targets
        // gives 2. The test for n avoids a remainder by zero.
        if (n > 0) session->target = (session->target + by + n) % n;
        refresh();
    }
    void resize(int cols, int rows) {
        change([&] { editor().resize(editor().cols() + cols, editor().rows() + rows); });
    }

    // `action` is the button's place in build's list of names. Cases that break are followed by a
    // refresh; those that return are leaving the scene, or, when play is refused, have refreshed
    // themselves.
    void act(int action) {
        LevelEditor& e = editor();
        switch (action) {
            case 0:
                if (!e.canUndo()) session->status = "Nothing to undo";
                e.undo();
                break;
            case 1:
                if (!e.canRedo()) session->status = "Nothing to redo";
                e.redo();
                break;
            case 2: save(); break;
            case 3: play(); return;
            case 4: estimate(); break;
            case 5: World::current().loadScene("game"); return;
        }
        refresh();
    }

    // The level as it stands is what the game reads for it from now on, saved or not.
    void holdInGame() {
        Resources& resources = World::current().resources();
        // Level and targets are stored under separate paths and must be put together, or the game
        // would pair new squares with old targets.
        resources.put(LoadingManager::LevelResourcePath(editor().level()), editor().levelJson());
        resources.put(TargetLevel::resourcePathFor(editor().level()), editor().targetsJson());
    }

    void save() {
        if (session->folder.empty()) {
            session->status = "Nowhere to save: give --data-dir or --edit-folder";
            return;
        }
        const SaveOutcome outcome =
            editor().save({session->folder, editor().level()}, World::current().resources().root());
        session->status = outcome.message;
        Log::infof("level editor: {}", outcome.message);
        // The status line has room for one message, so the single problems go to the log.
        for (const std::string& p : outcome.problems) Log::infof("level editor: {}", p);
        // After a failed save the level still counts as changed, and the game's copy is left as it
        // was.
        if (outcome.saved) {
            editor().markSaved();
            holdInGame();
        }
    }

    void play() {
        const std::vector<std::string> problems = editor().problems(World::current().resources().root());
        // A level with problems is not started; the first one is shown, and the next appears once
        // that is mended.
        if (!problems.empty()) {
            session->status = "Cannot play: " + problems.front();
            refresh();
            return;
        }
        // Playing needs no save: the game reads the level from the resources, where this puts the
        // edited one without writing a file.
        holdInGame();
        pref::OpenLevel.set(editor().level());
        pref::OpenLevelTest.set(editor().level());
        GameObject& back = GameObject::create("ReturnToEditor");
        back.addComponent<ReturnToEditor>();
        // Must outlive the editor's scene, which the load below replaces; otherwise nothing would
        // bring the player back.
        World::current().dontDestroyOnLoad(back);
        World::current().loadScene("game");
    }

    void estimate() {
        // One estimate at a time. Replacing a running job would block the editor until its thread
        // had stopped.
        if (job_) {
            session->status = "The estimate is still running";
            return;
        }
        const std::vector<std::string> problems = editor().problems(World::current().resources().root());
        if (!problems.empty()) {
            session->status = "Cannot estimate: " + problems.front();
            return;
        }
        SimOptions options;
        options.levels = {editor().level()};
        options.seeds = session->settings.estimateSeeds;
        options.threads = session->settings.estimateThreads;
        options.bots = allBotProfiles();
        options.assetsDir = World::current().resources().root().string();
        // The simulator gets the level as it stands now, unsaved changes included. These are
        // copies, so editing can go on without touching what the worker reads.
        auto content = std::make_shared<std::map<std::string, nlohmann::json>>();
        (*content)[LoadingManager::LevelResourcePath(editor().level())] = editor().levelJson();
        (*content)[TargetLevel::resourcePathFor(editor().level())] = editor().targetsJson();
        options.content = content;
        for (int i = 0; i < 3; ++i) setText(fmt::format("Estimate{}", i + 1), "");
        session->status = fmt::format("Estimating: {} seeds for each of {} bots", options.seeds, options.bots.size());
        job_ = std::make_unique<EstimateJob>(options);
    }

    Handle<GameObject> board_;
    // The size the cells were made for, compared with the level's in drawBoard.
    int builtCols_ = 0, builtRows_ = 0;
    float cell_ = kMostCellSize;
    std::unique_ptr<EstimateJob> job_;
};

// Runs each time the scene is loaded, with the same session, so coming back from play shows the
// level as it was left.
void buildEditor(Scene&, const std::shared_ptr<EditorSession>& session) {
    if (CrosssceneData::editLevel > 0) {
        session->level = CrosssceneData::editLevel;
        // The request counts once. Left set, it would override the level last edited on each later
        // return to the editor.
        CrosssceneData::editLevel = 0;
    }
    CrosssceneData::editorOpened = true;
    // Must come before the view is built: build ends in refresh, which needs the level's editor.
    openLevel(*session, session->level);
    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().setLocalPosition({0, 0, -10});
    cameraObject.addComponent<Camera>().backgroundColor = kBackground;
    GameObject& canvas = GameObject::create("Canvas");
    GameObject& root = GameObject::create("LevelEditor");
    auto& view = root.addComponent<EditorView>();
    view.session = session;
    view.canvas = Handle<GameObject>(&canvas);
    view.build();
}

}  // namespace

// Where the editor saves: the folder given for editing if there is one, else the overlay folder in
// the data directory. Empty when neither is known, and the editor then opens but cannot save.
fs::path editorFolder(const GameOptions& options) {
    if (!options.editFolder.empty()) return options.editFolder;
    std::optional<fs::path> data;
    try {
        // Without a window only a data directory that was named is used; otherwise it is resolved
        // from the options.
        data = options.headless ? namedDataDir(options.dataDir) : std::optional(resolveDataDir(options.dataDir));
    } catch (const std::exception&) {
        // Failing to find a data directory must not keep the editor from opening.
        return {};
    }
    return data ? *data / AssetFolders::kOverlayFolder : fs::path();
}

void registerEditorScene(World& world, const GameOptions& options) { registerEditorScene(world, options, {}); }

void registerEditorScene(World& world, const GameOptions& options, EditorSettings settings) {
    // Made once here, not in the builder. The registered function keeps a shared pointer to it, so
    // it lives as long as the registration, across any number of scene loads.
    auto session = std::make_shared<EditorSession>();
    session->level = options.edit.value_or(1);
    session->folder = editorFolder(options);
    session->settings = settings;
    world.registerScene(kEditorScene, [session](Scene& scene) { buildEditor(scene, session); });
}

}  // namespace orv
