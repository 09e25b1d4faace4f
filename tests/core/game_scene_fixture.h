// A small game scene for the level controller's tests: the map and board halves, the popups the
// controller opens, and the camera object carrying the controller. Everything the controller does
// to the scene that a test may want to see is written to one log: events raised, hooks called and
// objects shown ("show PreFailed").
#pragma once

#include <string>
#include <vector>

#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/world.h"
#include "play/game_state_events.h"

namespace orv::testing {

using ActionLog = std::vector<std::string>;

// Writes "show <object name>" each time its object becomes active.
class ActivationProbe : public Component {
public:
    explicit ActivationProbe(ActionLog* log) : log_(log) {}

protected:
    void onEnable() override { log_->push_back("show " + gameObject().name); }

private:
    ActionLog* log_;
};

// Writes `text` when it starts, then waits (a stand-in for a sequence the controller starts).
Routine RecordAndWait(ActionLog* log, std::string text);

struct GameScene {
    LevelManager* controller = nullptr;
    MenuReference* menus = nullptr;
    GameObject* map = nullptr;
    GameObject* level = nullptr;
    GameObject* fieldsParent = nullptr;
    std::vector<GameObject*> popups;  // PrePlay, MenuFailed, MenuComplete, PreFailed
    GameObject* failedWord = nullptr;
    GameObject* extraMovesButton = nullptr;  // on the boost bar under the board
    GameObject* extraTimeButton = nullptr;
    Component* mapCamera = nullptr;
};

// Stands for the map's scrolling camera behaviour.
class MapCameraStandIn : public Component {};

// The camera layout's field offset in these scenes, deliberately not zero.
inline constexpr Vec2 kFieldOffset{0.5f, -0.25f};

// Builds the scene into the current world's scene. The controller's first enable runs at the end,
// with every field and hook set, as a scene file would have them.
GameScene BuildGameScene(ActionLog& log);

// Follows the controller's twelve events into the log for as long as it lives.
class EventRecorder {
public:
    explicit EventRecorder(ActionLog& log);

private:
    std::vector<EventSubscription> subscriptions_;
};

}  // namespace orv::testing
