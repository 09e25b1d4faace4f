#include "gui/landscape_layout.h"

#include <algorithm>
#include <cmath>

#include "ads/rect_banner_controller.h"
#include "gui/animation_event_manager.h"
#include "gui/screen_layout.h"
#include "platform/object.h"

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
    if (GameObject* bar = canvas.find("MapBar/Bar")) place(*bar, {}, 1).ownRect = LandscapePlacement::Rect{{0, 0}, {0, 0}};
    if (GameObject* lives = canvas.find("Lifes")) place(*lives, {120, 640}, 0.9f);
    // Right of the banner in the middle of the top strip (it ends 320 pixels from the edge).
    if (GameObject* balance = canvas.find("MapBar/Balance")) place(*balance, {kScreenWidth - 205, 650}, 0.9f);
    if (GameObject* settings = canvas.find("MapBar/SettingsButton")) place(*settings, {kScreenWidth - 50, 650}, 0.9f);
}

void layOutScreen(GameObject& canvas) {
    constexpr float portraitFree = layout::kFreeTop, free = kScreenHeight - kTopStrip;
    place(canvas, {kScreenWidth / 2, free / 2}, free / portraitFree, Vec2{kPortraitWidth / 2, portraitFree / 2});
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
        place(*popup, {(left + right) / 2, (top + margin) / 2}, scale, Vec2{(e.left + e.right) / 2, (e.bottom + e.top) / 2});
    }
}

}  // namespace orv::landscape
