// The scenes as a player goes through them: splash, start screen, game and back, by tapping the
// buttons; and what each scene shows when drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include <fmt/format.h>
#include <string>
#include <utility>

#include "app/map_view.h"
#include "app/scenes.h"
#include "backends/sdl/offscreen.h"
#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/square.h"
#include "core/level_manager.h"
#include "core/map_selection.h"
#include "gui/daily_reward.h"
#include "gui/landscape_layout.h"
#include "gui/notice.h"
#include "gui/screen_layout.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reachability.h"
#include "platform/render.h"
#include "platform/simulated_ads.h"
#include "platform/web.h"
#include "platform/world.h"
#include "play/preference_keys.h"
#include "scene_driver.h"
#include "shell/shell_settings.h"

namespace orv {
namespace {

using testing::Game;
using testing::tapLevel;

TEST(Scenes, SplashFillsItsBarAndOpensTheStartScreen) {
    Game g("splash");
    EXPECT_EQ(g.scene(), "splash");
    g.tw.runFor(1);
    auto* bar = g.tw.world.findActive("Bar")->getComponent<UIImage>();
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);
    // The start screen follows the app-open ad's moment by 2 s.
    const double startScreenAt = ShellSettings::load().LoadDelay + 2;
    EXPECT_TRUE(g.tw.runUntil([&] { return g.scene() == "main"; }, startScreenAt - 1 + 0.5));
}

TEST(Scenes, PlayOpensTheGameSceneOnTheMap) {
    Game g("main");
    g.tapButton("Play");
    EXPECT_EQ(g.scene(), "game");
    ASSERT_NE(LevelManager::THIS, nullptr);
    EXPECT_EQ(LevelManager::THIS->gameStatus(), GameState::Map);
    EXPECT_NE(g.tw.world.findActive("LevelsMap"), nullptr);
    EXPECT_EQ(g.tw.world.findActive("Level"), nullptr);  // the board half waits for a level
}

TEST(Scenes, TappingAnOpenLevelOpensItsStartPopupAndALockedOneDoesNot) {
    Game g("game");
    tapLevel(g, 2);  // locked: level 1 has no star yet
    EXPECT_EQ(g.tw.world.findActive("MenuPlay"), nullptr);
    tapLevel(g, 1);
    ASSERT_NE(g.tw.world.findActive("MenuPlay"), nullptr);
    EXPECT_EQ(pref::OpenLevel.get(g.tw.world.prefs()), 1);
    g.tapButton("Close");
    g.tw.runFor(1);  // the popup's closing animation
    EXPECT_EQ(g.tw.world.findActive("MenuPlay"), nullptr);
}

TEST(Scenes, DraggingTheMapScrollsItInsteadOfTapping) {
    Game g("game");
    const float before = Camera::main()->transform().position().y;
    tapLevel(g, 1, {0, -200});  // the finger moves down: the map follows, the view goes up
    EXPECT_GT(Camera::main()->transform().position().y, before + 1);
    EXPECT_EQ(g.tw.world.findActive("MenuPlay"), nullptr);
}

TEST(Scenes, PlayFromTheStartPopupOpensTheBoardAndShowsItsPieces) {
    Game g("game");
    tapLevel(g, 1);
    g.tapButton("Play");
    ASSERT_TRUE(g.tw.runUntil([] { return LevelManager::THIS->gameStatus() == GameState::Playing; }, 20));
    EXPECT_NE(g.tw.world.findActive("Level"), nullptr);
    EXPECT_EQ(g.tw.world.findActive("LevelsMap"), nullptr);

    Offscreen screen(g.tw.world.screenWidth(), g.tw.world.screenHeight());
    screen.draw(g.tw.world);
    int piecesShown = 0, pieces = 0;
    for (Item* item : g.tw.world.findObjectsOfType<Item>()) {
        if (!item->isActiveAndEnabled()) continue;
        ++pieces;
        Vec2 at = Camera::main()->worldToScreenPoint(item->transform().position());
        Color c = screen.pixel(static_cast<int>(at.x), g.tw.world.screenHeight() - 1 - static_cast<int>(at.y));
        // A piece is brighter and more saturated than the square under it.
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        piecesShown += hi > 0.6f && hi - lo > 0.3f;
    }
    EXPECT_GT(pieces, 20);
    EXPECT_EQ(piecesShown, pieces);
}

// The bottom and top edges of a UI element and everything drawn under it.
std::pair<float, float> verticalExtent(GameObject& element) {
    float bottom = 1e9f, top = -1e9f;
    for (UIRect* r : element.getComponentsInChildren<UIRect>(true)) {
        bottom = std::min(bottom, r->center.y - r->size.y / 2);
        top = std::max(top, r->center.y + r->size.y / 2);
    }
    return {bottom, top};
}

// A banner at the top of the screen covers nothing the player reads or taps, on the map and in a
// level, and the board sits whole between the targets row and the boost bar.
TEST(Scenes, NothingThePlayerNeedsLiesUnderTheTopBanner) {
    ReachabilityOverride online(NetworkReachability::ReachableViaLocalAreaNetwork);
    Game g("game");
    AdNetworkSettings certain;
    certain.fillRate = 1;
    certain.errorRate = 0;
    auto& network = SimulatedAdNetwork::install(g.tw.world, certain, 7);
    auto banner = network.createBannerView("unit/top", AdSize::banner(), AdPosition::Top);
    banner->loadAd({});
    ASSERT_TRUE(g.tw.runUntil([&] { return !network.displayedBanners().empty(); }, 5));
    const UIRect& strip = *network.displayedBanners()[0]->getComponent<UIRect>();
    const float stripBottom = strip.center.y - strip.size.y / 2;
    EXPECT_GE(stripBottom, layout::kFreeTop) << "the banner is taller than the strip the layout keeps";

    const auto checkBelowStrip = [&](GameObject* parent, std::initializer_list<const char*> paths) {
        ASSERT_NE(parent, nullptr);
        const std::string root = parent->name;
        for (const char* path : paths) {
            GameObject* element = parent->find(path);
            ASSERT_NE(element, nullptr) << root << "/" << path;
            EXPECT_LE(verticalExtent(*element).second, stripBottom) << root << "/" << path << " is under the banner";
        }
    };
    checkBelowStrip(g.shown("LevelsMap"), {"Canvas/Lifes", "Canvas/MapBar/Balance", "Canvas/MapBar/SettingsButton"});

    testing::playLevel(g, 1);
    checkBelowStrip(LevelManager::THIS->Level.get(),
                    {"Canvas/TopBar", "Canvas/Hud", "Canvas/Hud/Limit", "Canvas/Hud/Score", "Canvas/Hud/TargetScore",
                     "Canvas/Targets", "Canvas/PauseButton"});
    // The board: every square on screen between the targets row and the boost bar.
    GameObject& level = *LevelManager::THIS->Level.get();
    const float bandTop = verticalExtent(*level.find("Canvas/Targets")).first;
    const float bandBottom = verticalExtent(*level.find("Canvas/BoostBar")).second;
    FieldBoard& board = *LevelManager::THIS->field();
    const float half = board.squareHeight / 2;
    for (int row = 0; row < board.maxRows(); ++row)
        for (int col = 0; col < board.maxCols(); ++col) {
            Square* square = board.GetSquare(col, row);
            if (!square) continue;
            const Vec3 at = square->worldPosition();
            const float top = Camera::main()->worldToScreenPoint({at.x, at.y + half, 0}).y;
            const float bottom = Camera::main()->worldToScreenPoint({at.x, at.y - half, 0}).y;
            EXPECT_LE(top, bandTop) << "square " << col << "," << row;
            EXPECT_GE(bottom, bandBottom) << "square " << col << "," << row;
        }
}

// Every square of `board` on the landscape screen between the counters' column and the boost
// bar's, under the banner's strip.
void expectTheBoardBetweenTheColumns(FieldBoard& board) {
    const Camera& camera = *Camera::main();
    const float half = board.squareWidth / 2;
    for (int row = 0; row < board.maxRows(); ++row)
        for (int col = 0; col < board.maxCols(); ++col) {
            Square* square = board.GetSquare(col, row);
            if (!square) continue;
            const Vec3 at = square->worldPosition();
            const Vec2 topLeft = camera.worldToScreenPoint({at.x - half, at.y + half, 0});
            const Vec2 bottomRight = camera.worldToScreenPoint({at.x + half, at.y - half, 0});
            EXPECT_GE(topLeft.x, landscape::kCountersWidth) << "square " << col << "," << row;
            EXPECT_LE(bottomRight.x, 1280 - landscape::kBoostColumnWidth) << "square " << col << "," << row;
            EXPECT_LE(topLeft.y, 720 - landscape::kTopStrip) << "square " << col << "," << row;
            EXPECT_GE(bottomRight.y, 0) << "square " << col << "," << row;
        }
}

// The screen turns in the middle of a level (a window made wide, and back): the same board and
// counters go on, the board is framed again between the counters' column and the boost bar's and
// under the banner's strip, the buttons take taps where they are drawn, and the board turned back
// is framed exactly as before.
TEST(Scenes, TurningTheScreenMidLevelKeepsTheGameAndFramesTheBoardAgain) {
    Game g("game");
    testing::playLevel(g, 1);
    LevelManager& controller = *LevelManager::THIS;
    FieldBoard& board = *controller.field();
    const auto pieces = [&] {
        std::vector<int> colours;
        for (int row = 0; row < board.maxRows(); ++row)
            for (int col = 0; col < board.maxCols(); ++col)
                if (Square* square = board.GetSquare(col, row))
                    colours.push_back(square->Item() ? square->Item()->color() : -1);
        return colours;
    };
    const std::vector<int> before = pieces();
    const int limit = controller.levelData->limit;
    Camera& camera = *Camera::main();
    const Vec3 uprightAt = camera.transform().position();
    const float uprightSize = camera.orthographicSize;

    g.tw.world.setScreenSize(1280, 720);
    g.tw.runFrames(2);
    EXPECT_EQ(g.state(), GameState::Playing);
    EXPECT_EQ(pieces(), before);
    EXPECT_EQ(controller.levelData->limit, limit);
    expectTheBoardBetweenTheColumns(board);
    // The counters and the boost bar lie on the screen, clear of the board (a label's rectangle
    // is wider than its words, so labels are judged by their middle).
    GameObject& level = *controller.Level.get();
    struct Part {
        const char* path;
        bool whole;  // the whole rectangle, not only its middle
    };
    for (const Part& p :
         {Part{"Canvas/Hud/Limit", false}, Part{"Canvas/TopBar", true}, Part{"Canvas/Targets/Target1", true},
          Part{"Canvas/BoostBar", true}, Part{"Canvas/BoostBar/Bomb", true}, Part{"Canvas/PauseButton/Pause", true}}) {
        const ScreenRect r = level.find(p.path)->getComponent<UIRect>()->onScreen();
        const Vec2 reach = p.whole ? r.size * 0.5f : Vec2{};
        EXPECT_GE(r.center.x - reach.x, 0) << p.path;
        EXPECT_LE(r.center.x + reach.x, 1280) << p.path;
        EXPECT_GE(r.center.y - reach.y, 0) << p.path;
        EXPECT_LE(r.center.y + reach.y, 720) << p.path;
        const bool beside = r.center.x + reach.x <= landscape::kCountersWidth ||
                            r.center.x - reach.x >= 1280 - landscape::kBoostColumnWidth;
        EXPECT_TRUE(beside) << p.path << " lies over the board";
    }
    // Beside the board the numbers are read at a glance: drawn no smaller than in portrait, the
    // moves the largest, each in the counters' column under the one before.
    float above = 720;
    for (const char* path :
         {"Canvas/Hud/Limit", "Canvas/Hud/Score", "Canvas/Hud/TargetScore", "Canvas/Targets/Target1"}) {
        const ScreenRect r = level.find(path)->getComponent<UIRect>()->onScreen();
        EXPECT_GE(r.scale, 1) << path;
        EXPECT_LE(r.scale, level.find("Canvas/Hud/Limit")->getComponent<UIRect>()->onScreen().scale) << path;
        EXPECT_LT(r.center.x, landscape::kCountersWidth) << path;
        EXPECT_LT(r.center.y, above) << path;
        above = r.center.y;
    }
    // The pause button opens the pause popup where it is drawn; Resume plays on.
    g.tapButton("Pause");
    g.tw.runFor(1);
    ASSERT_NE(g.shown("MenuPause"), nullptr);
    g.tapButton("Play");
    ASSERT_TRUE(g.tw.runUntil([] { return LevelManager::GetGameStatus() == GameState::Playing; }, 5));

    g.tw.world.setScreenSize(720, 1280);
    g.tw.runFrames(2);
    EXPECT_EQ(pieces(), before);
    EXPECT_EQ(camera.transform().position().x, uprightAt.x);
    EXPECT_EQ(camera.transform().position().y, uprightAt.y);
    EXPECT_EQ(camera.orthographicSize, uprightSize);
}

// On a lying screen the start screen is laid out across it: the name, the tagline and the pieces
// on the left, the buttons on the right, none over another; the wallet opens as one wide panel
// with the balance on its left and the withdraw panel on its right. Turned upright, the pieces'
// camera goes back where it was.
TEST(Scenes, TheStartScreenAndTheWalletAreLaidOutAcrossALandscapeScreen) {
    Game g("main");
    Camera& camera = *Camera::main();
    const Vec3 uprightAt = camera.transform().position();
    const float uprightSize = camera.orthographicSize;
    g.tw.world.setScreenSize(1280, 720);
    g.tw.runFrames(2);
    auto drawn = [&](const char* name) { return g.shown(name)->getComponent<UIRect>()->onScreen(); };
    auto inside = [](const ScreenRect& r, Vec2 low, Vec2 high) {
        return r.center.x - r.size.x / 2 >= low.x && r.center.x + r.size.x / 2 <= high.x &&
               r.center.y - r.size.y / 2 >= low.y && r.center.y + r.size.y / 2 <= high.y;
    };
    auto apart = [](const ScreenRect& a, const ScreenRect& b) {
        return std::abs(a.center.x - b.center.x) >= (a.size.x + b.size.x) / 2 ||
               std::abs(a.center.y - b.center.y) >= (a.size.y + b.size.y) / 2;
    };
    struct Part {
        const char* name;
        bool left;
    };
    const std::vector<Part> start{
        {"Title", true}, {"Tagline", true}, {"Play", false}, {"Wallet", false}, {"Share", false}};
    for (std::size_t i = 0; i < start.size(); ++i) {
        const ScreenRect r = drawn(start[i].name);
        EXPECT_TRUE(start[i].left ? inside(r, {0, 0}, {640, 720}) : inside(r, {640, 0}, {1280, 720})) << start[i].name;
        EXPECT_GE(r.scale, 0.85f) << start[i].name;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(apart(r, drawn(start[j].name))) << start[i].name << " / " << start[j].name;
    }
    // The pieces (sprites in the world) stand in a row under the tagline, on the left.
    const float taglineBottom = drawn("Tagline").center.y - drawn("Tagline").size.y / 2;
    for (int colour = 0; colour < 6; ++colour) {
        const Vec3 at = camera.worldToScreenPoint(g.shown(fmt::format("Piece{}", colour))->transform().position());
        EXPECT_GT(at.x, 40) << colour;
        EXPECT_LT(at.x, 600) << colour;
        EXPECT_LT(at.y, taglineBottom - 30) << colour;
        EXPECT_GT(at.y, 100) << colour;
    }

    g.tapButton("Wallet");
    g.tw.runFrames(2);
    ASSERT_NE(g.shown("CryptoWalletPanel"), nullptr);
    const ScreenRect panel = g.shown("CryptoWalletPanel")->find("Panel")->getComponent<UIRect>()->onScreen();
    EXPECT_TRUE(inside(panel, {0, 0}, {1280, 720 - landscape::kTopStrip}));
    const std::vector<Part> wallet{{"Stoshitxt", true}, {"Coin1", true},          {"Coin5", true},
                                   {"txt", true},       {"WithdrawPanel", false}, {"WithdrawPanel/WithdrawBtn", false},
                                   {"Close", false}};
    for (const Part& p : wallet) {
        const ScreenRect r = g.shown("CryptoWalletPanel")->find(p.name)->getComponent<UIRect>()->onScreen();
        const Vec2 low{p.left ? panel.center.x - panel.size.x / 2 : 640, panel.center.y - panel.size.y / 2};
        const Vec2 high{p.left ? 640 : panel.center.x + panel.size.x / 2, panel.center.y + panel.size.y / 2};
        // Labels are wider than their words: judged by their middle.
        const ScreenRect judged =
            p.name == std::string("Stoshitxt") || p.name == std::string("txt") ? ScreenRect{r.center, {}, 1} : r;
        EXPECT_TRUE(inside(judged, low, high)) << p.name;
    }
    // Back, tapped where it is drawn, closes it.
    g.tapButton("Close");
    g.tw.runFrames(2);
    EXPECT_EQ(g.shown("CryptoWalletPanel"), nullptr);

    g.tw.world.setScreenSize(720, 1280);
    g.tw.runFrames(2);
    EXPECT_EQ(camera.transform().position().x, uprightAt.x);
    EXPECT_EQ(camera.transform().position().y, uprightAt.y);
    EXPECT_EQ(camera.orthographicSize, uprightSize);
}

// The screen turns while the camera moves onto the board: the move ends where it was going, and
// then the board is framed for the screen it arrived on.
TEST(Scenes, TurningTheScreenDuringTheCameraMoveFramesTheBoardOnceItArrives) {
    Game g("game");
    tapLevel(g, 1);
    g.tapButton("Play");
    ASSERT_TRUE(g.tw.runUntil([] { return LevelManager::THIS->animStarted; }, 10));
    g.tw.world.setScreenSize(1280, 720);
    ASSERT_TRUE(g.tw.runUntil([] { return LevelManager::GetGameStatus() == GameState::Playing; }, 20));
    g.tw.frame();
    expectTheBoardBetweenTheColumns(*LevelManager::THIS->field());
}

// The lowest and highest screen heights of a map level's button: its face, number, stars and lock.
std::pair<float, float> levelExtent(GameObject& level) {
    float bottom = 1e9f, top = -1e9f;
    for (SpriteRenderer* s : level.getComponentsInChildren<SpriteRenderer>(true)) {
        const Vec3 at = s->gameObject().transform().position();
        bottom = std::min(bottom, Camera::main()->worldToScreenPoint({at.x, at.y - s->size.y / 2, 0}).y);
        top = std::max(top, Camera::main()->worldToScreenPoint({at.x, at.y + s->size.y / 2, 0}).y);
    }
    return {bottom, top};
}

TEST(Scenes, TheMapsTopBarTakesItsTapsAndHidesWhatIsBehindIt) {
    Game g("game");
    GameObject& bar = *g.shown("LevelsMap")->find("Canvas/MapBar/Bar");
    const float barBottom = verticalExtent(bar).first;
    // A fresh map: levels 1 to 5 whole under the bar, stars and all; level 6 wholly behind it.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const auto [bottom, top] = levelExtent(*g.shown("Level" + std::to_string(n)));
        if (n <= 5) {
            EXPECT_LE(top, barBottom);
            EXPECT_GE(bottom, 0);
        } else {
            EXPECT_GE(bottom, barBottom);
        }
    }
    // Taps on the bar's counters and on the bar itself walk nobody anywhere.
    GameObject& avatar = *g.shown("Avatar");
    const Vec3 stands = avatar.transform().position();
    for (const char* path :
         {"Canvas/MapBar/Balance/Gems", "Canvas/MapBar/Balance", "Canvas/Lifes/LifeTimer", "Canvas/MapBar/Bar"}) {
        SCOPED_TRACE(path);
        g.tapAt(*g.shown("LevelsMap")->find(path));
        g.tw.runFor(2);
        EXPECT_NEAR(avatar.transform().position().y, stands.y, 1e-4);
        EXPECT_EQ(g.shown("MenuPlay"), nullptr);
    }
    // The map's top level, scrolled to, shows whole under the bar.
    GameObject* last = nullptr;
    for (int n = 1; g.shown("Level" + std::to_string(n)); ++n) last = g.shown("Level" + std::to_string(n));
    ASSERT_NE(last, nullptr);
    GameObject& cam = *g.shown("Main Camera");
    auto* scroll = cam.getComponent<MapScroll>();
    ASSERT_NE(scroll, nullptr);
    cam.transform().setPosition({0, scroll->maxY, -10});
    EXPECT_LE(levelExtent(*last).second, barBottom);
}

float cameraY() { return Camera::main()->transform().position().y; }

TEST(Scenes, AFlungMapGlidesOnSlowsDownAndIsCaughtByAFinger) {
    Game g("game");
    // The finger sweeps down the screen quickly and lets go: the view goes on up the map.
    Vec2 at{500, 1000};
    g.pointer.down(at);
    g.tw.frame();
    for (int i = 0; i < 6; ++i) {
        at.y -= 40;
        g.pointer.move(at);
        g.tw.frame();
    }
    g.pointer.up(at);
    g.tw.frame();
    auto* scroll = Camera::main()->gameObject().getComponent<MapScroll>();
    const float released = cameraY(), speed = scroll->glideSpeed();
    EXPECT_GT(speed, 1);
    g.tw.runFor(0.5);
    EXPECT_GT(cameraY(), released + 0.3f);
    EXPECT_LT(scroll->glideSpeed(), speed * 0.5f);
    EXPECT_EQ(g.shown("MenuPlay"), nullptr);
    // A finger on the gliding map stops it where it is.
    const float caught = cameraY();
    g.pointer.down({500, 600});
    g.tw.frame();
    g.pointer.up({500, 600});
    g.tw.runFor(1);
    EXPECT_NEAR(cameraY(), caught, 0.05f);
    EXPECT_EQ(scroll->glideSpeed(), 0);
    // Flung hard towards the end, it stops at the end.
    g.pointer.down({500, 1100});
    g.tw.frame();
    g.pointer.move({500, 200});
    g.tw.frame();
    g.pointer.up({500, 200});
    g.tw.runFor(8);
    EXPECT_EQ(scroll->glideSpeed(), 0);
    EXPECT_LE(cameraY(), scroll->maxY);
}

TEST(Scenes, TheMouseWheelScrollsTheMapByANotchsStep) {
    Game g("game");
    auto* scroll = Camera::main()->gameObject().getComponent<MapScroll>();
    struct Case {
        float notches;
        float expectedMove;  // from the bottom of the map
    };
    for (const Case& c : {Case{1, scroll->wheelStep}, Case{3, 3 * scroll->wheelStep}, Case{-2, 0}}) {
        SCOPED_TRACE(c.notches);
        Camera::main()->transform().setPosition({0, scroll->minY, -10});
        g.tw.world.input().scroll(c.notches);
        g.tw.runFor(1);
        EXPECT_NEAR(cameraY() - scroll->minY, c.expectedMove, 1e-3);
    }
}

TEST(Scenes, EnteringTheMapShowsTheNextLevelToPlay) {
    Game g("main");
    for (int n = 1; n < 25; ++n) pref::LevelStars(n).set(g.tw.world.prefs(), 2);
    pref::ReachedLevel.set(g.tw.world.prefs(), 25);
    g.tapButton("Play");
    ASSERT_EQ(g.scene(), "game");
    const float barBottom = verticalExtent(*g.shown("LevelsMap")->find("Canvas/MapBar/Bar")).first;
    auto inView = [&](int level) {
        const auto [bottom, top] = levelExtent(*g.shown("Level" + std::to_string(level)));
        return bottom >= 0 && top <= barBottom;
    };
    EXPECT_TRUE(inView(25));
    EXPECT_TRUE(inView(26));  // and the way on from it
    EXPECT_NEAR(g.shown("Avatar")->transform().position().y, g.shown("Level25")->transform().position().y, 1e-4);

    // Scrolled far from it and back from a level, the map shows it again.
    auto* scroll = Camera::main()->gameObject().getComponent<MapScroll>();
    Camera::main()->transform().setPosition({0, scroll->minY, -10});
    ASSERT_FALSE(inView(25));
    g.tw.runFor(1);
    if (g.shown("Daily")) g.tapButton("Close");  // the day's reward, which comes first
    g.tw.runFor(1);
    playLevel(g, 1);
    g.key(Key::Escape);
    g.tw.runFor(1);
    g.tapButton("BackToMap");
    g.tw.runFor(1);
    ASSERT_EQ(g.state(), GameState::Map);
    EXPECT_TRUE(inView(25));
}

// A walk longer than the screen: the view goes to the avatar and along with it to the level
// tapped, so the avatar is in sight all the way; a finger on the map takes the view back. On a
// landscape screen the map is drawn as large as in portrait, so the walk is longer than its view.
TEST(Scenes, TheMapFollowsTheAvatarOnALongWalkUntilAFingerTakesOver) {
    for (const bool lying : {false, true}) {
        SCOPED_TRACE(lying ? "landscape" : "portrait");
        Game g("main");
        if (lying) g.tw.world.setScreenSize(1280, 720);
        for (int n = 1; n < 12; ++n) pref::LevelStars(n).set(g.tw.world.prefs(), 2);
        pref::ReachedLevel.set(g.tw.world.prefs(), 12);
        g.tapButton("Play");
        g.tw.runFor(1);
        if (g.shown("Daily")) g.tapButton("Close");
        g.tw.runFor(1);
        // The view's top: under the map's bar in portrait; the screen's top in landscape, where the
        // counters stand in the corners beside the path.
        const float viewTop = lying ? 720 : verticalExtent(*g.shown("LevelsMap")->find("Canvas/MapBar/Bar")).first;
        GameObject& avatar = *g.shown("Avatar");
        auto avatarInView = [&] {
            const float y = Camera::main()->worldToScreenPoint(avatar.transform().position()).y;
            return y >= 0 && y <= viewTop;
        };
        // A level button is drawn no smaller than on a portrait screen.
        const float pixelsPerUnit =
            Camera::main()->worldToScreenPoint({0, 1, 0}).y - Camera::main()->worldToScreenPoint({0, 0, 0}).y;
        EXPECT_GE(pixelsPerUnit, 1280 / (2 * LevelManager::kMapCameraSize) - 0.01f);
        auto* scroll = Camera::main()->gameObject().getComponent<MapScroll>();
        auto* map = g.shown("LevelsMap")->getComponent<LevelsMap>();
        // The player scrolls down to level 2, far below the avatar at level 12, and taps it.
        Camera::main()->transform().setPosition({0, scroll->minY, -10});
        g.tw.frame();
        ASSERT_FALSE(avatarInView());
        tapLevel(g, 2);
        ASSERT_TRUE(map->Walking());
        g.tw.runFor(1);  // the view catches up with the avatar
        float highest = cameraY();
        int framesOutOfView = 0;
        while (map->Walking() && g.tw.world.time().time < 60) {
            framesOutOfView += !avatarInView();
            highest = std::max(highest, cameraY());
            g.tw.frame();
        }
        EXPECT_FALSE(map->Walking());
        EXPECT_EQ(framesOutOfView, 0);
        EXPECT_GT(highest, g.shown("Level8")->transform().position().y) << "the view never went up to the avatar";
        g.tw.runFor(1);
        EXPECT_TRUE(avatarInView());
        EXPECT_NEAR(cameraY(), scroll->viewFor(g.shown("Level2")->transform().position().y),
                    scroll->followReach + 0.01f);

        // On the next walk a finger held on the map keeps the view where it is.
        g.tapButton("Close");
        g.tw.runFor(1);
        ASSERT_EQ(g.shown("MenuPlay"), nullptr);
        map->GoToLevel(12);
        g.tw.runFor(0.5);
        // Beside the path, where no level button is under the finger.
        const Vec2 finger = lying ? Vec2{1150, 300} : Vec2{500, 600};
        g.pointer.down(finger);
        g.tw.frame();
        const float held = cameraY();
        g.tw.runFor(1.5);
        EXPECT_TRUE(map->Walking());
        EXPECT_NEAR(cameraY(), held, 1e-4);
        g.pointer.up(finger);
        g.tw.runFor(3);
        EXPECT_NEAR(cameraY(), held, 1e-4);
        if (!lying) continue;
        // Turned upright on the map, the map is drawn at its portrait size, within its bounds.
        g.tw.world.setScreenSize(720, 1280);
        g.tw.runFrames(2);
        EXPECT_EQ(Camera::main()->orthographicSize, LevelManager::kMapCameraSize);
        EXPECT_GE(cameraY(), scroll->minY);
        EXPECT_LE(cameraY(), scroll->maxY);
    }
}

TEST(Scenes, TheMapOpensTheDailyRewardOnceADayWithItsGiftAndThenTheWheel) {
    Game g("main");
    pref::LevelStars(1).set(g.tw.world.prefs(), 3);
    pref::ReachedLevel.set(g.tw.world.prefs(), 2);
    g.tapButton("Play");
    ASSERT_TRUE(g.tw.runUntil([&] { return g.shown("Daily") != nullptr; }, 5));
    const int before = pref::Gems.get(g.tw.world.prefs());
    g.tw.runFor(1);
    EXPECT_EQ(g.shown("Level2")->getComponent<MapLevel>()->IsLocked, false);
    g.tapButton("Claim");
    EXPECT_EQ(pref::Gems.get(g.tw.world.prefs()), before + 20);  // day 1 of the shipped streak
    EXPECT_EQ(pref::TransactionKind.get(g.tw.world.prefs()), "daily_reward: day 1");
    EXPECT_FALSE(g.tw.world.prefs().hasUnsavedChanges());
    EXPECT_NE(g.shown("Day1")->find("Done"), nullptr);
    EXPECT_TRUE(g.shown("Day1")->find("Done")->activeSelf());

    g.tw.frame();         // each tap's release before the next press
    g.tapButton("Spin");  // to the wheel
    ASSERT_NE(g.shown("Wheel"), nullptr);
    g.tw.frame();
    g.tapButton("Spin");
    EXPECT_EQ(pref::TransactionKind.get(g.tw.world.prefs()), "bonus_spin");  // given before the wheel turns
    auto* panel = g.shown("Daily")->getComponent<DailyPanel>();
    EXPECT_TRUE(panel->Spinning());
    g.tw.runFor(panel->spinSeconds + 0.5);
    EXPECT_FALSE(panel->Spinning());
    EXPECT_NE(g.shown("Result")->getComponent<UIText>()->text.find("You win"), std::string::npos);
    g.tapButton("Close");
    g.tw.runFor(1);
    EXPECT_EQ(g.shown("Daily"), nullptr);
    tapLevel(g, 2);  // the map takes its taps again
    EXPECT_NE(g.shown("MenuPlay"), nullptr);

    // The map again the same day: no panel.
    g.tw.world.loadScene("game");
    g.tw.runFor(2);
    EXPECT_EQ(g.scene(), "game");
    EXPECT_EQ(g.shown("Daily"), nullptr);
}

TEST(Scenes, EveryScenePicturesAllItsSprites) {
    for (const char* name : {"splash", "main", "game", "gameStatic"}) {
        LogCapture log;
        Game g(name);
        Offscreen screen(g.tw.world.screenWidth(), g.tw.world.screenHeight());
        screen.draw(g.tw.world);
        EXPECT_FALSE(log.contains("No picture")) << name;
        EXPECT_EQ(log.count(LogLevel::Error), 0) << name;
    }
}

TEST(Scenes, StartScreenShowsThePlayButton) {
    Game g("main");
    Offscreen screen(g.tw.world.screenWidth(), g.tw.world.screenHeight());
    screen.draw(g.tw.world);
    const UIRect* play = g.tw.world.findActive("Play")->getComponent<UIRect>();
    // Just left of the label, on the button's face.
    Color c = screen.pixel(static_cast<int>(play->center.x - play->size.x * 0.4f),
                           g.tw.world.screenHeight() - static_cast<int>(play->center.y));
    EXPECT_GT(c.g, 0.6f);
    EXPECT_LT(c.r, 0.4f);
}

TEST(Scenes, TheStartScreenChecksTheConfiguredAddressOnceAndShowsNoErrorWhenItAnswers) {
    LocalWebRequests web;
    Game g("main");
    g.tw.runFrames(3);
    ASSERT_FALSE(web.requested.empty());
    EXPECT_EQ(web.requested.front(), ShellSettings::load().ProbeUrl);
    EXPECT_EQ(g.shown("ConnectionErrorText"), nullptr);
    EXPECT_EQ(g.shown("InternetCheckButton"), nullptr);
    // The check belongs to the screen's start: hiding and showing its panel asks nothing more.
    GameObject* check = g.shown("InternetCheck");
    ASSERT_NE(check, nullptr);
    const std::size_t asked = web.requested.size();
    check->setActive(false);
    check->setActive(true);
    g.tw.runFrames(3);
    EXPECT_EQ(web.requested.size(), asked);
}

// What the map tells of each level: an open level its stored stars and best score; a locked one
// nothing of what is stored for it; a level won three times today, on a tap, why it stays shut
// and when it opens again.
TEST(Scenes, TheMapShowsBestScoresAndSaysWhyALevelWonThreeTimesTodayStaysShut) {
    Game g("game");
    pref::LevelStars(1).set(2);
    pref::LevelScore(1).set(1540);
    pref::LevelWinsOn(1, LevelsMap::LocalDateText()).set(3);
    pref::LevelStars(5).set(3);  // left by another game: level 4 has no star
    pref::LevelScore(5).set(2200);
    LevelsMap::instance->UpdateMapLevels();
    g.tw.frame();
    auto best = [&](int level) {
        return g.shown("Level" + std::to_string(level))->find("BestScore")->getComponent<TextMesh>()->text;
    };
    auto starLit = [&](int level, int star) {
        auto* s = g.shown("Level" + std::to_string(level))
                      ->find("Star" + std::to_string(star))
                      ->getComponent<SpriteRenderer>();
        return s->color.g > 0.6f;
    };
    EXPECT_EQ(best(1), "Best 1540");
    EXPECT_TRUE(starLit(1, 2));
    EXPECT_FALSE(starLit(1, 3));
    EXPECT_EQ(best(5), "");
    for (int star = 1; star <= 3; ++star) EXPECT_FALSE(starLit(5, star)) << star;

    tapLevel(g, 1);
    EXPECT_EQ(g.shown("MenuPlay"), nullptr);
    ASSERT_NE(Notice::THIS, nullptr);
    EXPECT_TRUE(std::regex_match(Notice::THIS->text(),
                                 std::regex("Level 1 was won 3 times today\\. It opens again at midnight, in "
                                            "([0-9]|1[0-9]|2[0-4]) h [0-5][0-9] min\\.")))
        << Notice::THIS->text();
}

TEST(Scenes, TheMapDrawsTheLivesNumberOnTheHeart) {
    Game g("game");
    Offscreen screen(g.tw.world.screenWidth(), g.tw.world.screenHeight());
    screen.draw(g.tw.world);
    const UIRect& heart = *g.tw.world.findActive("Lifes")->getComponent<UIRect>();
    // Within the heart: its red, and the white of the number drawn on it.
    int red = 0, white = 0;
    for (int y = static_cast<int>(heart.center.y - heart.size.y / 2); y < heart.center.y + heart.size.y / 2; ++y)
        for (int x = static_cast<int>(heart.center.x - heart.size.x / 2); x < heart.center.x + heart.size.x / 2; ++x) {
            Color c = screen.pixel(x, g.tw.world.screenHeight() - 1 - y);
            red += c.r > 0.7f && c.g < 0.4f;
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_GT(red, 1000);
    EXPECT_GT(white, 100);
}

}  // namespace
}  // namespace orv
