/*
 * Builds the object tree the level controller works on and turns what the controller does into
 * lines of one log. Objects under watch carry a probe that logs when they are shown, the hooks log
 * their own names, and EventRecorder adds the events raised. The camera object is put together
 * while inactive, and switching it on is the last step, which starts the controller. A caller that
 * wants the events of that start has to create its EventRecorder before calling BuildGameScene.
 * The log is held by address throughout, so it must stay in place while the controller runs.
 */
#include "game_scene_fixture.h"

#include "core/orientation_game_camera_handle.h"
#include "platform/camera.h"

namespace orv::testing {

// The text is taken by value because the coroutine outlives the caller's string. The wait is far
// longer than a test runs, so the sequence does not end by itself.
Routine RecordAndWait(ActionLog* log, std::string text) {
    log->push_back(std::move(text));
    co_await wait(1000);
}

namespace {

// The object is switched off before the probe is added, so adding it logs nothing. An object asked
// to be active does log once here, which BuildGameScene wipes before the controller starts.
GameObject& probed(ActionLog& log, const char* name, GameObject* parent, bool active) {
    GameObject& obj = GameObject::create(name, parent);
    obj.setActive(false);
    obj.addComponent<ActivationProbe>(&log);
    obj.setActive(active);
    return obj;
}

}  // namespace

GameScene BuildGameScene(ActionLog& log) {
    GameScene s;
    s.map = &probed(log, "LevelsMap", nullptr, true);
    s.level = &GameObject::create("Level");
    s.level->setActive(false);
    s.fieldsParent = &GameObject::create("FieldsParent", s.level);
    s.failedWord = &probed(log, "FailedWord", nullptr, false);

    GameObject& canvas = GameObject::create("CanvasGlobal");
    s.menus = &canvas.addComponent<MenuReference>();
    // The order of the names fixes the indices: tests reach the PreFailed popup as popups[3], so a
    // new name belongs at the end.
    for (const char* name : {"PrePlay", "MenuFailed", "MenuComplete", "PreFailed"})
        s.popups.push_back(&probed(log, name, &canvas, false));
    s.menus->PrePlay = s.popups[0];
    s.menus->MenuFailed = s.popups[1];
    s.menus->MenuComplete = s.popups[2];
    s.menus->PreFailed = s.popups[3];

    auto boostButton = [&](const char* name, BoostType type) {
        GameObject& obj = GameObject::create(name, s.level);
        obj.addComponent<BoostIcon>().type = type;
        return &obj;
    };
    s.extraMovesButton = boostButton("ExtraMovesButton", BoostType::ExtraMoves);
    s.extraTimeButton = boostButton("ExtraTimeButton", BoostType::ExtraTime);
    GameObject* bombButton = boostButton("BombButton", BoostType::Bomb);

    GameObject& cameraObject = GameObject::create("Main Camera");
    // Inactive until the end, so that adding the controller does not enable it while its fields
    // and hooks are still empty.
    cameraObject.setActive(false);
    cameraObject.addComponent<Camera>();
    auto& layout = cameraObject.addComponent<OrientationGameCameraHandle>();
    layout.offsetFieldPosition = kFieldOffset;
    LevelManager& controller = cameraObject.addComponent<LevelManager>();
    controller.Level = s.level;
    controller.LevelsMap = s.map;
    controller.FieldsParent = s.fieldsParent;
    controller.FailedWord = s.failedWord;
    controller.orientationGameCameraHandle = &layout;
    // The bomb button goes to the controller only; the returned scene has no pointer to it.
    for (GameObject* button : {s.extraMovesButton, s.extraTimeButton, bombButton})
        controller.InGameBoosts.emplace_back(button->getComponent<BoostIcon>());
    s.mapCamera = &cameraObject.addComponent<MapCameraStandIn>();
    controller.mapCamera = s.mapCamera;
    // Each hook only logs, apart from the two that return a routine, which also stay alive after
    // logging. The hooks refer to the log, so it has to exist whenever the controller calls one.
    LevelHooks& h = controller.hooks;
    h.startPossibleMoveSearch = [&log] { log.push_back("startPossibleMoveSearch"); };
    h.idleHint = [&log] { return RecordAndWait(&log, "idleHint"); };
    h.winSequence = [&log] { return RecordAndWait(&log, "winSequence"); };
    h.setFailed = [&log] { log.push_back("setFailed"); };
    h.setBombFailed = [&log] { log.push_back("setBombFailed"); };
    h.playCompleteSound = [&log] { log.push_back("playCompleteSound"); };
    h.showGemsReward = [&log](int amount) { log.push_back("showGemsReward " + std::to_string(amount)); };
    h.initScoreBar = [&log] { log.push_back("initScoreBar"); };
    h.setPreBoosts = [&log] { log.push_back("setPreBoosts"); };
    s.controller = &controller;
    log.clear();  // from here on, only what the controller does
    cameraObject.setActive(true);
    return s;
}

EventRecorder::EventRecorder(ActionLog& log) {
    struct Named {
        GameStateEvents* event;
        const char* name;
    };
    // The events are static members of the controller class, so they can be followed before any
    // controller exists.
    const Named events[] = {
        {&LevelManager::OnMapState, "OnMapState"},
        {&LevelManager::OnEnterGame, "OnEnterGame"},
        {&LevelManager::OnLevelLoaded, "OnLevelLoaded"},
        {&LevelManager::OnWaitForTutorial, "OnWaitForTutorial"},
        {&LevelManager::OnMenuPlay, "OnMenuPlay"},
        {&LevelManager::OnSublevelChanged, "OnSublevelChanged"},
        {&LevelManager::OnMenuComplete, "OnMenuComplete"},
        {&LevelManager::OnStartPlay, "OnStartPlay"},
        {&LevelManager::OnWin, "OnWin"},
        {&LevelManager::OnLose, "OnLose"},
        {&LevelManager::OnTurnEnd, "OnTurnEnd"},
        {&LevelManager::OnCombo, "OnCombo"},
    };
    for (const Named& e : events) {
        // Each handler gets its own copy of the name, since the table is gone once the constructor
        // returns.
        std::string name = e.name;
        subscriptions_.emplace_back(*e.event, [&log, name] { log.push_back(name); });
    }
}

}  // namespace orv::testing
