/*
 * Builds four inactive popups and stores each in the MenuReference, from where they can be shown
 * later. Their buttons find a popup again by name to hide it, then pass the next GameState to
 * LevelManager. Play moves on to PrepareGame, the banner moves on to Tutorial once its time is up,
 * and a failed level returns to Map. A completed level instead reloads the current scene.
 */
#include "app/stand_in_popups.h"

#include <fmt/format.h>

#include "app/ui_build.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/world.h"

namespace orv {
namespace {

constexpr Color kPanel{0.32f, 0.22f, 0.55f, 0.97f};
constexpr Color kGreen{0.25f, 0.78f, 0.35f, 1};
constexpr Color kBlue{0.25f, 0.5f, 0.9f, 1};
constexpr int kPopupOrder = 100;

// A hidden popup: a backdrop that keeps taps off what is behind it, a panel and a title.
GameObject& popup(GameObject& canvas, const std::string& name, const std::string& title, UIText** titleText = nullptr) {
    // Children use screen coordinates too, not offsets from this root: the panel spans y 400 to
    // 920, so buttons at y 560 and 440 fall inside it.
    GameObject& root = ui::element(&canvas, name, {360, 640}, {720, 1280}, kPopupOrder);
    ui::image(root, "shape/rect", {0, 0, 0, 0.55f}).raycastTarget = true;
    GameObject& panel = ui::element(&root, "Panel", {360, 660}, {600, 520}, kPopupOrder + 1);
    ui::image(panel, "ui/panel", kPanel);
    GameObject& heading = ui::element(&root, "Title", {360, 840}, {560, 90}, kPopupOrder + 2);
    UIText& text = ui::text(heading, title, 60);
    if (titleText) *titleText = &text;
    root.setActive(false);
    return root;
}

void hide(const std::string& name) {
    // Looked up at click time among active objects, so the button lambdas capture nothing and a
    // popup already hidden is left alone.
    if (GameObject* p = World::current().findActive(name)) p->setActive(false);
}

void setState(GameState state) {
    if (LevelManager::THIS) LevelManager::THIS->gameStatus(state);
}

}  // namespace

void LevelTitle::onEnable() {
    // The pattern is a member that can change at run time, hence fmt::runtime; "Level {}" with
    // level 12 gives "Level 12".
    if (UIText* t = label.get()) t->text = fmt::format(fmt::runtime(format), LevelManager::openLevelNumber());
}

void PrePlayBanner::update() {
    // Unscaled time keeps the banner counting even when game time is slowed or stopped. At 60
    // frames a second, 1.2 seconds is about 72 frames.
    shownFor_ += Time::unscaledDeltaTime();
    if (shownFor_ < seconds) return;
    gameObject().setActive(false);
    setState(GameState::Tutorial);
}

void buildStandInPopups(GameObject& canvas, MenuReference& menus) {
    // Reused for both numbered popups: each popup() call overwrites it before the LevelTitle takes
    // it.
    UIText* title = nullptr;
    GameObject& menuPlay = popup(canvas, "MenuPlay", "Level", &title);
    menuPlay.addComponent<LevelTitle>().label = title;
    ui::labelledButton(&menuPlay, "Play", "Play", {360, 560}, {320, 110}, kGreen, [] {
        hide("MenuPlay");
        setState(GameState::PrepareGame);
    }, kPopupOrder + 3);
    ui::labelledButton(&menuPlay, "Close", "Close", {360, 440}, {240, 80}, kBlue, [] { hide("MenuPlay"); },
                       kPopupOrder + 3);
    menus.MenuPlay = menuPlay;

    GameObject& prePlay = popup(canvas, "PrePlay", "Level", &title);
    prePlay.addComponent<LevelTitle>().label = title;
    prePlay.addComponent<PrePlayBanner>();
    menus.PrePlay = prePlay;

    GameObject& complete = popup(canvas, "MenuComplete", "Level complete!");
    ui::labelledButton(&complete, "Next", "Map", {360, 560}, {320, 110}, kGreen, [] {
        // Leaving a won level reloads the scene, which starts again on the map.
        World& world = World::current();
        world.loadScene(world.scene().name());
    }, kPopupOrder + 3);
    menus.MenuComplete = complete;

    GameObject& failed = popup(canvas, "MenuFailed", "Level failed");
    ui::labelledButton(&failed, "Map", "Map", {360, 560}, {320, 110}, kBlue, [] {
        hide("MenuFailed");
        setState(GameState::Map);
    }, kPopupOrder + 3);
    menus.MenuFailed = failed;
}

}  // namespace orv
