#include "gui/landscape_layout.h"

#include <algorithm>
#include <cmath>

#include "ads/rect_banner_controller.h"
#include "gui/animation_event_manager.h"
#include "gui/screen_layout.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/world.h"

namespace orv::landscape {
namespace {

// The bounds of the portrait layout of everything under `root` but its screen-wide parts.
struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    [[nodiscard]] bool empty() const { return left > right; }
};

Extent extentOf(GameObject& root) {
    Extent e;
    for (UIRect* r : root.getComponentsInChildren<UIRect>(true)) {
        if (r->size.x >= kPortraitWidth && r->size.y >= kPortraitHeight) continue;
        e.left = std::min(e.left, r->center.x - r->size.x / 2);
        e.right = std::max(e.right, r->center.x + r->size.x / 2);
        e.bottom = std::min(e.bottom, r->center.y - r->size.y / 2);
        e.top = std::max(e.top, r->center.y + r->size.y / 2);
    }
    return e;
}

}  // namespace

LandscapePlacement& place(GameObject& obj, Vec2 to, float scale, std::optional<Vec2> from) {
    auto* placement = obj.getComponent<LandscapePlacement>();
    if (!placement) placement = &obj.addComponent<LandscapePlacement>();
    const UIRect* rect = obj.getComponent<UIRect>();
    placement->from = from ? *from : rect ? rect->center : Vec2{kPortraitWidth / 2, kPortraitHeight / 2};
    placement->to = to;
    placement->scale = scale;
    return *placement;
}

void layOutLevel(GameObject& canvas) {
    // The counters' column: a panel down the left holds, top to bottom, the level, the moves (the
    // number a player looks at most, the largest), the score, the first star's score and the score
    // bar, then the targets. The numbers are larger than in portrait, to be read at a glance
    // beside the board.
    constexpr float column = kCountersWidth / 2;
    constexpr float panelTop = kScreenHeight - kTopStrip - 10, panelBottom = 16;
    if (GameObject* bar = canvas.find("TopBar"))
        place(*bar, {column, (panelTop + panelBottom) / 2}, 1).ownRect = LandscapePlacement::Rect{
            {column, (panelTop + panelBottom) / 2}, {kCountersWidth - 30, panelTop - panelBottom}};
    struct Group {
        std::initializer_list<const char*> parts;
        Vec2 from, to;
        float scale;
    };
    const Group groups[] = {
        {{"LevelCaption", "Level"}, {kPortraitWidth / 2, layout::kLevelY}, {column, 578}, 1},
        {{"LimitCaption"}, {150, layout::kLimitY + 48}, {column, 526}, 1.25f},
        {{"Limit"}, {150, layout::kLimitY}, {column, 464}, 1.5f},
        {{"ScoreCaption"}, {520, layout::kScoreY + 44}, {column, 392}, 1.25f},
        {{"Score"}, {520, layout::kScoreY}, {column, 346}, 1.2f},
        {{"TargetStar", "TargetScore"}, {kPortraitWidth / 2, layout::kTargetScoreY}, {column, 290}, 1},
        {{"ProgressTrack", "ProgressBar", "StarMark1", "StarMark2", "StarMark3"},
         {kPortraitWidth / 2, layout::kScoreBarY},
         {column, 248},
         0.6f},
    };
    if (GameObject* hud = canvas.find("Hud"))
        for (const Group& g : groups)
            for (const char* name : g.parts)
                if (GameObject* part = hud->find(name)) place(*part, g.to, g.scale, g.from);
    if (GameObject* targets = canvas.find("Targets")) place(*targets, {column, 150}, 1.2f);
    // The pause button at the top of the boost bar's column, clear of a banner in the middle.
    constexpr float right = kScreenWidth - kBoostColumnWidth / 2;
    if (GameObject* pause = canvas.find("PauseButton/Pause"))
        place(*canvas.find("PauseButton"), {right, 640}, 0.9f, pause->getComponent<UIRect>()->center);
    // The boost bar turns into a column; each button keeps its place in it, top to bottom.
    if (GameObject* boosts = canvas.find("BoostBar")) {
        constexpr float top = 500, step = 125, scale = 0.85f;
        place(*boosts, {right, 320}, scale).ownRect = LandscapePlacement::Rect{{right, 300}, {160, 560}};
        for (const auto& child : boosts->children()) {
            GameObject* button = child.get();
            const UIRect* rect = button->getComponent<UIRect>();
            if (!rect) continue;
            // The portrait row holds the buttons 150 apart about the middle.
            const float slot = std::round((rect->center.x - kPortraitWidth / 2) / 150 + 1.5f);
            place(*button, {right, top - slot * step}, scale);
        }
    }
}

void layOutMap(GameObject& canvas) {
    // The path runs up the middle of the screen; the counters stand in the corners beside it, so
    // the bar that hides the map under them in portrait is not needed.
    if (GameObject* bar = canvas.find("MapBar/Bar"))
        place(*bar, {}, 1).ownRect = LandscapePlacement::Rect{{0, 0}, {0, 0}};
    if (GameObject* lives = canvas.find("Lifes")) place(*lives, {120, 640}, 0.9f);
    // Right of the banner in the middle of the top strip (it ends 320 pixels from the edge).
    if (GameObject* balance = canvas.find("MapBar/Balance")) place(*balance, {kScreenWidth - 205, 650}, 0.9f);
    if (GameObject* settings = canvas.find("MapBar/SettingsButton")) place(*settings, {kScreenWidth - 50, 650}, 0.9f);
}

void layOutScreen(GameObject& canvas) {
    constexpr float portraitFree = layout::kFreeTop, free = kScreenHeight - kTopStrip;
    place(canvas, {kScreenWidth / 2, free / 2}, free / portraitFree, Vec2{kPortraitWidth / 2, portraitFree / 2});
}

void layOutStartScreen(GameObject& canvas, GameObject* camera) {
    layOutScreen(canvas);
    // The left half: the name, the tagline and the pieces under them (world sprites, 1.2 units
    // above the camera, 1.25 apart: shown at 64 pixels a unit, they sit under the tagline).
    constexpr float left = 340, right = 940;
    if (GameObject* title = canvas.find("Title")) place(*title, {left, 480}, 0.85f);
    if (GameObject* tagline = canvas.find("Tagline")) place(*tagline, {left, 385}, 0.85f);
    if (camera) {
        constexpr float pixelsPerUnit = 64, piecesY = 285;
        auto* moved = camera->getComponent<LandscapeCamera>();
        if (!moved) moved = &camera->addComponent<LandscapeCamera>();
        moved->size = kScreenHeight / 2 / pixelsPerUnit;
        moved->at = {(kScreenWidth / 2 - left) / pixelsPerUnit, 1.2f + (kScreenHeight / 2 - piecesY) / pixelsPerUnit,
                     -10};
    }
    // The right half: Play, and the wallet and share buttons under it.
    if (GameObject* play = canvas.find("Play")) place(*play, {right, 420}, 1);
    for (const char* name : {"Wallet", "Share"})
        if (GameObject* button = canvas.find(name)) place(*button, {right, 265}, 0.85f, Vec2{kPortraitWidth / 2, 260});
}

void layOutWallet(GameObject& screen) {
    // One wide panel under the banner's strip; the balance, the points and the coin choice (the
    // portrait screen's upper half) on its left, the withdraw and install panels on its right.
    constexpr float top = kScreenHeight - kTopStrip - 16, bottom = 16, middle = (top + bottom) / 2;
    if (GameObject* panel = screen.find("Panel"))
        place(*panel, {kScreenWidth / 2, middle}, 1).ownRect =
            LandscapePlacement::Rect{{kScreenWidth / 2, middle}, {kScreenWidth - 40, top - bottom}};
    constexpr float left = 335, right = 955;
    const Vec2 upperHalf{kPortraitWidth / 2, 950};
    for (const char* name : {"Title", "PlomixPointText", "PointsCaption", "Stoshitxt", "CoinTitle", "Coin1", "Coin2",
                             "Coin3", "Coin4", "Coin5", "AmountCaption", "txt"})
        if (GameObject* part = screen.find(name)) place(*part, {left, middle + 25}, 1, upperHalf);
    for (const char* name : {"WithdrawPanel", "InstallPanel"})
        if (GameObject* part = screen.find(name))
            place(*part, {right, middle + 60}, 0.95f, Vec2{kPortraitWidth / 2, 500});
    if (GameObject* close = screen.find("Close")) place(*close, {right, 90}, 0.9f);
    if (GameObject* toast = screen.find("Toaster")) place(*toast, {left, 60}, 1);
}

void layOutSplash(GameObject& canvas) {
    if (GameObject* title = canvas.find("Title")) place(*title, {kScreenWidth / 2, 430}, 1);
    for (const char* name : {"BarBack", "Bar"})
        if (GameObject* part = canvas.find(name))
            place(*part, {kScreenWidth / 2, 260}, 1.2f, Vec2{kPortraitWidth / 2, 420});
    if (GameObject* text = canvas.find("BarText")) place(*text, {kScreenWidth / 2, 200}, 1);
}

void LandscapeCamera::start() {
    uprightAt_ = transform().localPosition();
    if (const auto* camera = getComponent<Camera>()) uprightSize_ = camera->orthographicSize;
}

void LandscapeCamera::lateUpdate() {
    const bool lying = World::current().landscape();
    if (lying == lying_) return;
    lying_ = lying;
    transform().setLocalPosition(lying ? at : uprightAt_);
    if (auto* camera = getComponent<Camera>()) camera->orthographicSize = lying ? size : uprightSize_;
}

void layOutPopups(GameObject& canvas) {
    // Words and banners in the middle, a little smaller; each popup as large as fits.
    place(canvas, {kScreenWidth / 2, kScreenHeight / 2}, 0.8f, Vec2{kPortraitWidth / 2, kPortraitHeight / 2});
    if (GameObject* notice = canvas.find("Notice")) place(*notice, {kScreenWidth / 2, kScreenHeight - 150}, 0.8f);
    for (const auto& child : canvas.children()) {
        GameObject* popup = child.get();
        if (!popup->getComponent<AnimationEventManager>()) continue;
        const Extent e = extentOf(*popup);
        if (e.empty()) continue;
        // Under the banner's strip, as in portrait; beside the medium rectangle when it shows one.
        constexpr float margin = 16, top = kScreenHeight - kTopStrip - margin;
        const float left = popup->getComponent<RectBannerController>() ? kMediumRectangleWidth + margin : margin;
        const float right = kScreenWidth - margin;
        const float scale = std::min({1.f, (top - margin) / (e.top - e.bottom), (right - left) / (e.right - e.left)});
        place(*popup, {(left + right) / 2, (top + margin) / 2}, scale,
              Vec2{(e.left + e.right) / 2, (e.bottom + e.top) / 2});
    }
}

}  // namespace orv::landscape
