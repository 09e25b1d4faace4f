/*
 * Builds a map and board scene afresh for each test and gives the test short ways to its popups,
 * labels and buttons. The constructor clears the cross-scene data, stores preferences, registers
 * the scenes and loads "game", whose callback assembles the objects in buildGame. Popups are then
 * looked up by name under CanvasGlobal, and the free functions work on paths below a given root. A
 * failed popup, label or button lookup throws std::runtime_error with the name or path.
 */
#include "menu_scene.h"

#include <stdexcept>

#include "ads/ads_startup.h"
#include "core/crossscene_data.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "play/preference_keys.h"

namespace orv::testing {

MenuScene::MenuScene(const std::function<void()>& before) {
    CrosssceneData::reset();
    if (before) before();
    // Stored after `before` has run, so it wins over any value that callback gave this key.
    pref::FirstTimeUser.set(1);  // an installed game: no first-install bonus in the balance
    createAdController({});
    tw.world.registerScene("main", [](Scene&) {});
    tw.world.registerScene("game", [this](Scene&) {
        ++sceneLoads;
        buildGame();
    });
    tw.world.registerScene("gameStatic", [this](Scene&) {
        ++sceneLoads;
        buildGame();
    });
    tw.world.loadScene("game");
    tw.frame();
}

MenuScene::~MenuScene() { CrosssceneData::reset(); }

void MenuScene::buildGame() {
    GameObject& map = GameObject::create("LevelsMap");
    GameObject& board = GameObject::create("Level");
    board.setActive(false);
    GameObject& cameraObject = GameObject::create("Main Camera");
    // Stays inactive until the board, the map, the hook and the menus are set, so that activation,
    // the last step, finds the controller fully wired.
    cameraObject.setActive(false);
    cameraObject.addComponent<Camera>();
    LevelManager& controller = cameraObject.addComponent<LevelManager>();
    controller.Level = &board;
    controller.LevelsMap = &map;
    controller.hooks.startPossibleMoveSearch = [this] { ++possibleMoveSearches; };
    installGameMenus(controller, &clock);
    cameraObject.setActive(true);
}

GameObject& MenuScene::popup(const std::string& name) {
    GameObject* canvas = tw.world.findActive("CanvasGlobal");
    GameObject* p = canvas ? canvas->find(name) : nullptr;
    if (!p) throw std::runtime_error("no popup " + name);
    return *p;
}

AnimationEventManager& MenuScene::menu(const std::string& name) {
    return *popup(name).getComponent<AnimationEventManager>();
}

AnimationEventManager& MenuScene::open(const std::string& name) {
    popup(name).setActive(true);
    tw.frame();
    return menu(name);
}

LevelData& MenuScene::level(int limit, LIMIT type) {
    auto data = std::make_shared<LevelData>(1);
    data->limit = limit;
    data->limitType = type;
    data->star1 = 100;
    data->star2 = 300;
    data->star3 = 500;
    // One target still to collect, so that running out of the limit loses the level.
    TargetCounter jelly;
    jelly.targetLevel.name = "Jelly";
    jelly.targetLevel.collectAction = jelly.collectingAction = CollectingTypes::Spread;
    jelly.count = 5;
    data->TargetCounters.push_back(jelly);
    // The controller shares ownership, which keeps the returned reference valid after this
    // function ends; a later call puts new data in its place.
    controller().levelData = data;
    return *data;
}

std::string labelText(GameObject& root, const std::string& path) {
    // An empty path means the root itself; setLabel and click have no such case and search with
    // the path as given.
    GameObject* obj = path.empty() ? &root : root.find(path);
    if (!obj || !obj->getComponent<UIText>()) throw std::runtime_error("no label " + path);
    return obj->getComponent<UIText>()->text;
}

void setLabel(GameObject& root, const std::string& path, const std::string& text) {
    GameObject* obj = root.find(path);
    if (!obj || !obj->getComponent<UIText>()) throw std::runtime_error("no label " + path);
    obj->getComponent<UIText>()->text = text;
}

void click(GameObject& root, const std::string& path) {
    GameObject* obj = root.find(path);
    if (!obj || !obj->getComponent<UIButton>()) throw std::runtime_error("no button " + path);
    obj->getComponent<UIButton>()->click();
}

}  // namespace orv::testing
