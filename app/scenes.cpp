#include "app/scenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "app/command_line.h"
#include "app/game_wiring.h"
#include "app/map_view.h"
#include "app/shell_scenes.h"
#include "app/ui_build.h"
#include "core/crossscene_data.h"
#include "core/level_flow.h"
#include "core/level_manager.h"
#include "core/map_selection.h"
#include "core/orientation_game_camera_handle.h"
#include "gui/daily_reward.h"
#include "gui/game_menus.h"
#include "gui/landscape_layout.h"
#include "gui/level_hud.h"
#include "gui/notice.h"
#include "gui/popup_builders.h"
#include "gui/screen_layout.h"
#include "gui/server_time.h"
#include "match/moves_installer.h"
#include "platform/camera.h"
#include "platform/physics2d.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/texts.h"
#include "platform/world.h"
#include "play/settings_records.h"
#include "shell/shell_settings.h"

namespace orv {
namespace {

constexpr Color kBackground{0.14f, 0.09f, 0.27f, 1};
constexpr Color kPlayGreen{0.25f, 0.78f, 0.35f, 1};

Camera& mainCamera(float orthographicSize) {
    GameObject& obj = GameObject::create("Main Camera");
    obj.tag = "MainCamera";
    obj.transform().setLocalPosition({0, 0, -10});
    auto& camera = obj.addComponent<Camera>();
    camera.orthographicSize = orthographicSize;
    camera.backgroundColor = kBackground;
    return camera;
}

// The position is local to the parent, and a higher order is drawn over a lower one. The map
// relies on that: dots 0, face 1, stars 2, number 3, lock 4 and the player's figure 5.
SpriteRenderer& sprite(GameObject* parent, std::string name, std::string id, Vec3 at, float size, int order) {
    GameObject& obj = GameObject::create(std::move(name), parent);
    obj.transform().setLocalPosition(at);
    auto& s = obj.addComponent<SpriteRenderer>();
    s.sprite = std::move(id);
    s.size = {size, size};
    s.sortingOrder = order;
    return s;
}

void buildMain(Scene&) {
    Camera& camera = mainCamera(8);
    GameObject& decoration = GameObject::create("Pieces");
    for (int colour = 0; colour < 6; ++colour) {
        float x = (static_cast<float>(colour) - 2.5f) * 1.25f;
        sprite(&decoration, fmt::format("Piece{}", colour), fmt::format("item/{}", colour), {x, 1.2f, 0}, 1.1f, 0);
    }
    GameObject& canvas = GameObject::create("Canvas");
    GameObject& title = ui::element(&canvas, "Title", {360, 980}, {680, 160});
    ui::text(title, "Orvanta", 120);
    GameObject& tagline = ui::element(&canvas, "Tagline", {360, 870}, {680, 60});
    ui::text(tagline, tr("Line up three or more"), 36, {0.85f, 0.8f, 1, 1});
    ui::labelledButton(&canvas, "Play", tr("Play"), {360, 420}, {380, 130}, kPlayGreen,
                       [] { World::current().loadScene("game"); });
    addShellToStartScreen(canvas);
    landscape::layOutStartScreen(canvas, &camera.gameObject());
}

// ---- the game scene: the map, the board half and the popups around the level controller ----

constexpr int kMostMapLevels = 999;
// Level 1 sits near the bottom of the screen, so that a fresh map shows levels 1 to 5 whole
// (their stars too) under the map's top bar; a level higher up is scrolled in from behind it.
constexpr float kMapBottom = -4.2f, kMapStep = 1.6f;
// At the top of its scroll the map shows its last level whole under the top bar.
constexpr float kMapTopLevelUnderCamera = 2.1f;

// The map's episodes, each from its first level up to the next one's: the second has a ground,
// path and sky of its own, and its title stands on the path where it begins, in a gap left
// between its first level and the level before.
struct Episode {
    int firstLevel;
    std::string_view title;  // English, translated where it is drawn
    Color ground;            // drawn behind the episode's part of the map; clear: the camera's background
    Color path;              // the dots between its levels
    Color sky;               // the small stars scattered over its ground
};
constexpr Color kClear{0, 0, 0, 0};
constexpr std::array<Episode, 2> kEpisodes{{
    {1, "", kClear, Color{1, 1, 1, 1}, kClear},
    {41, N_("Episode 2: the Glass Lagoon"), Color{0.05f, 0.24f, 0.33f, 1}, Color{0.55f, 1, 0.92f, 1},
     Color{0.7f, 0.95f, 1, 0.55f}},
}};
constexpr float kEpisodeGap = 2.4f;  // the extra climb between two episodes, room for the title

const Episode& episodeOf(int level) {
    std::size_t e = 0;
    while (e + 1 < kEpisodes.size() && level >= kEpisodes[e + 1].firstLevel) ++e;
    return kEpisodes[e];
}

// The height of level n's button on the map.
float mapLevelY(int n) {
    float y = kMapBottom + kMapStep * static_cast<float>(n - 1);
    for (std::size_t e = 1; e < kEpisodes.size(); ++e)
        if (n >= kEpisodes[e].firstLevel) y += kEpisodeGap;
    return y;
}

// The map shows the levels the game has, from 1 up to the first one missing.
int mapLevelCount() {
    // Counting stops at the first gap, so levels 1, 2 and 4 give 2. With level 1 missing the
    // result is 0, which buildMap and the scroll limits both accept.
    int count = 0;
    while (count < kMostMapLevels && LevelManager::levelAvailable(count + 1)) ++count;
    return count;
}

// The ground of each episode after the first that the map reaches, its sky and its title.
void buildEpisodeScenery(GameObject& root, int levels) {
    for (std::size_t e = 1; e < kEpisodes.size(); ++e) {
        const Episode& episode = kEpisodes[e];
        if (episode.firstLevel > levels) break;
        const int last = e + 1 < kEpisodes.size() ? std::min(levels, kEpisodes[e + 1].firstLevel - 1) : levels;
        const float bottom = mapLevelY(episode.firstLevel) - kMapStep * 0.5f - kEpisodeGap;
        const float top = mapLevelY(last) + kMapStep * 4;
        GameObject& scenery = GameObject::create(fmt::format("Episode{}", e + 1), &root);
        SpriteRenderer& ground = sprite(&scenery, "Ground", "shape/rect", {0, (bottom + top) / 2, 0}, 1, -3);
        ground.size = {40, top - bottom};
        ground.color = episode.ground;
        // The sky's small stars, in a fixed pattern, clear of the middle where the path runs.
        for (int i = 0; static_cast<float>(i) * 0.9f < top - bottom; ++i) {
            const float side = i % 2 == 0 ? -1.f : 1.f;
            const float x = side * (2.25f + 0.45f * std::abs(std::sin(static_cast<float>(i) * 2.3f)));
            SpriteRenderer& star =
                sprite(&scenery, "SkyStar", "fx/star", {x, bottom + 0.45f + 0.9f * static_cast<float>(i), 0},
                       0.22f + 0.12f * std::abs(std::cos(static_cast<float>(i) * 1.7f)), -2);
            star.color = episode.sky;
        }
        const Vec3 sign{0, bottom + kEpisodeGap * 0.5f + kMapStep * 0.25f, 0};
        SpriteRenderer& plaque = sprite(&scenery, "Sign", "ui/panel", sign, 1, 2);
        plaque.size = {5.2f, 0.62f};
        plaque.color = {0.16f, 0.1f, 0.3f, 0.92f};
        GameObject& title = GameObject::create("Title", &scenery);
        title.transform().setLocalPosition(sign);
        auto& text = title.addComponent<TextMesh>();
        text.text = tr(episode.title);
        text.fontSize = 0.3f;
        text.color = {1, 0.92f, 0.6f, 1};
        text.sortingOrder = 3;
    }
}

GameObject& buildMap(int levels) {
    GameObject& root = GameObject::create("LevelsMap");
    root.setActive(false);  // enabled by the controller once everything is in place
    auto& map = root.addComponent<LevelsMap>();
    map.tellPlayer = [](const std::string& why) { Notice::Show(why); };
    root.addComponent<MapTaps>();
    root.addComponent<LevelSelectionLink>();
    for (int n = 1; n <= levels; ++n)
        map.pathStops.push_back({1.6f * std::sin(static_cast<float>(n) * 1.1f), mapLevelY(n), 0});
    buildEpisodeScenery(root, levels);
    // Dots along the path between two levels, clear of both buttons, in the look of the episode
    // they lead into.
    for (int n = 1; n < levels; ++n) {
        const bool intoNext = episodeOf(n + 1).firstLevel == n + 1 && n + 1 > 1;
        const int dots = intoNext ? 6 : 3;
        for (int d = 0; d < dots; ++d) {
            const float at =
                static_cast<float>(n - 1) + 0.35f + 0.3f / static_cast<float>(dots - 1) * static_cast<float>(d);
            SpriteRenderer& dot = sprite(&root, "PathDot", "map/dot", PathPoint(map.pathStops, at), 0.16f, 0);
            dot.color = episodeOf(n + 1).path;
        }
    }
    for (int n = 1; n <= levels; ++n) {
        const Vec3 stop = map.pathStops[static_cast<std::size_t>(n - 1)];
        GameObject& button = GameObject::create(fmt::format("Level{}", n), &root);
        button.transform().setLocalPosition(stop);
        auto& level = button.addComponent<MapLevel>();
        level.Number = n;
        auto& collider = button.addComponent<Collider2D>();
        collider.shape = Collider2D::Shape::Circle;
        collider.radius = 0.55f;
        collider.layer = "Map";
        auto& view = button.addComponent<MapLevelView>();
        view.face = sprite(&button, "Face", "map/level", {}, 1.1f, 1);
        GameObject& number = GameObject::create("Number", &button);
        auto& text = number.addComponent<TextMesh>();
        text.text = std::to_string(n);
        text.fontSize = 0.42f;
        text.color = {0.35f, 0.2f, 0.05f, 1};
        text.sortingOrder = 3;
        for (int i = 0; i < 3; ++i)
            view.stars[i] = sprite(&button, fmt::format("Star{}", i + 1), "ui/star",
                                   {(static_cast<float>(i) - 1) * 0.34f, 0.62f + (i == 1 ? 0.08f : 0.f), 0}, 0.3f, 2);
        GameObject& best = GameObject::create("BestScore", &button);
        best.transform().setLocalPosition({0, -0.72f, 0});
        auto& bestText = best.addComponent<TextMesh>();
        bestText.fontSize = 0.24f;
        bestText.color = {1, 0.92f, 0.6f, 1};
        bestText.sortingOrder = 3;
        view.bestScore = bestText;
        GameObject& lock = GameObject::create("Lock", &button);
        lock.transform().setLocalPosition({0.38f, -0.38f, 0});
        auto& lockSprite = lock.addComponent<SpriteRenderer>();
        lockSprite.sprite = "ui/lock";
        lockSprite.size = {0.42f, 0.42f};
        lockSprite.sortingOrder = 4;
        level.Lock = lock;
        map.MapLevels.emplace_back(level);
    }
    // The player's marker stands beside the furthest open level and walks to the one chosen.
    if (levels == 0) return root;
    int reached = 1;
    while (reached < levels && !LevelsMap::IsLevelLocked(reached + 1)) ++reached;
    map.avatarLevel = reached;
    GameObject& avatar = GameObject::create("Avatar", &root);
    avatar.transform().setLocalPosition(root.find(fmt::format("Level{}", reached))->transform().localPosition());
    GameObject& figure = GameObject::create("Figure", &avatar);
    figure.transform().setLocalPosition({-0.75f, 0.35f, 0});
    auto& look = figure.addComponent<SpriteRenderer>();
    look.sprite = "map/avatar";
    look.size = {0.6f, 0.6f};
    look.sortingOrder = 5;
    map.avatar = avatar;
    map.TranslationType = TranslationType::Teleportation;
    map.GoToLevel(reached);
    map.TranslationType = TranslationType::Walk;
    return root;
}

// A button on the map that opens the level editor on the level last opened, where the program
// has the editor and the debug settings show it, or the editor has been open in this run.
void addEditorButton(GameObject& mapCanvas) {
    World& world = World::current();
    if (!world.hasScene(kEditorScene)) return;
    try {
        if (!CrosssceneData::editorOpened && !DebugSettingsRecord::load(world.resources()).levelEditor) return;
    } catch (const ContentError&) {
        return;  // the level controller reports the record
    }
    ui::labelledButton(&mapCanvas, "EditorButton", "Edit", {90, 150}, {150, 76}, {0.85f, 0.45f, 0.2f, 1}, [] {
        // Back to the level being edited; else the one last opened on the map.
        if (!CrosssceneData::editorOpened) CrosssceneData::editLevel = std::max(1, LevelManager::openLevelNumber());
        World::current().loadScene(kEditorScene);
    });
}

// The board half: the boards' parent, the score popups' world-space parent, and the in-level
// counters: moves or time, score, score bar, targets, and the boost bar under the board.
LevelScreen buildLevelHalf(GameObject& level) {
    LevelScreen screen;
    GameObject::create("FieldsParent", &level);
    screen.scoreCanvas = &GameObject::create("CanvasScore", &level);
    GameObject& canvas = GameObject::create("Canvas", &level);
    GameObject& bar = ui::element(&canvas, "TopBar", {360, layout::kTopBarY}, {700, layout::kTopBarHeight});
    ui::image(bar, "ui/panel", {0.24f, 0.17f, 0.42f, 0.95f});
    GameObject& hud = popups::buildHud(canvas);
    screen.movesLabel = hud.find("Limit");
    popups::buildTargets(canvas, {360, layout::kTargetsY}, layout::kTargetSlotSize, 8, true);
    screen.boostBar = &popups::buildBoostBar(canvas);
    popups::buildPauseButton(canvas);
    landscape::layOutLevel(canvas);
    return screen;
}

void buildGame(Scene& scene) {
    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.setActive(false);  // the controller's first enable runs once the scene is in place
    cameraObject.transform().setLocalPosition({0, 0, -10});
    auto& camera = cameraObject.addComponent<Camera>();
    camera.backgroundColor = kBackground;
    auto& framing = cameraObject.addComponent<OrientationGameCameraHandle>();
    // The board is framed between the targets row and the boost bar, clear of the top banner; on a
    // landscape screen between the counters' column and the boost bar's, under the banner.
    framing.portrait.keptTop = layout::kScreenHeight - layout::kBoardAreaTop;
    framing.portrait.keptBottom = layout::kBoardAreaBottom;
    framing.landscape = {landscape::kTopStrip, landscape::kBoardBottomMargin, landscape::kCountersWidth,
                         landscape::kBoostColumnWidth};
    auto& scroll = cameraObject.addComponent<MapScroll>();
    LevelManager& controller = cameraObject.addComponent<LevelManager>();

    const int levels = mapLevelCount();
    scroll.minY = 0;
    scroll.maxY = std::max(0.f, mapLevelY(levels) - kMapTopLevelUnderCamera);
    GameObject& map = buildMap(levels);
    scroll.map = map.getComponent<LevelsMap>();
    GameObject& level = GameObject::create("Level");
    level.setActive(false);
    const LevelScreen screen = buildLevelHalf(level);
    GameObject& mapCanvas = GameObject::create("Canvas", &map);
    popups::buildLivesCounter(mapCanvas);
    popups::buildMapBar(mapCanvas);
    addEditorButton(mapCanvas);
    landscape::layOutMap(mapCanvas);

    controller.Level = level;
    controller.LevelsMap = map;
    controller.FieldsParent = level.find("FieldsParent");
    controller.orientationGameCameraHandle = framing;
    controller.mapCamera = scroll;
    MovesInstaller::install(controller);
    installLevelFlow(controller);
    // The lives counter's date comes from the remote time service through the web.
    auto& clock = GameObject::create("TimeService").addComponent<WebTimeService>();
    const ShellSettings shell = ShellSettings::load();
    clock.url = shell.TimeServiceUrl;
    clock.timeoutSeconds = shell.RequestTimeout;
    clock.maxAnswerBytes = static_cast<std::size_t>(shell.TimeServiceMaxBytes);
    const GameMenus menus = installGameMenus(controller, &clock);
    if (GameObject* canvas = menus.canvas.get()) landscape::layOutPopups(*canvas);
    // Once a day the map opens the daily reward.
    if (GameObject* daily = menus.popups.Daily.get())
        map.addComponent<DailyPanelOpener>().panel = daily->getComponent<DailyPanel>();
    if (GameObject* canvas = menus.canvas.get()) addTournamentPanel(*canvas, controller);
    wireGameScene(controller, menus, screen);
    requireGameHooks(scene.name(), controller);
    cameraObject.setActive(true);
}

}  // namespace

void registerScenes(World& world) {
    world.registerScene("splash", buildSplashScene);
    world.registerScene("main", buildMain);
    world.registerScene("game", buildGame);
    // The same builder serves both names; the scene's name reaches only the hook check.
    world.registerScene("gameStatic", buildGame);
}

}  // namespace orv
