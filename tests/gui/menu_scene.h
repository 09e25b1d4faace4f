// A map/board scene with the game's menus for the menus' tests: the level controller on its
// camera, the map and board halves, and everything installGameMenus puts in, on the virtual
// clock, with the audio, the ad controller and the server date recorded or set by the
// test. The scene is loaded by name ("game"), as the game loads it; "main" is an empty start
// screen.
#pragma once

#include <memory>
#include <string>

#include "board/level_data.h"
#include "core/level_manager.h"
#include "gui/animation_event_manager.h"
#include "gui/game_menus.h"
#include "gui/server_time.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/reachability.h"
#include "platform/world.h"
#include "support/fake_ads.h"
#include "support/test_world.h"

namespace orv::testing {

// The ad controller on a scriptable SDK with the network up. No load is ever filled, so each
// interstitial the menus ask for starts a load of its own.
struct MenuAds {
    ReachabilityOverride network{NetworkReachability::ReachableViaLocalAreaNetwork};
    FakeMobileAds sdk;
    [[nodiscard]] int interstitials() const { return sdk.loads(AdFormat::Interstitial); }
};

// 2026-12-23 12:00:00 UTC.
inline constexpr DateTime kNoon = 1798027200;

class MenuScene {
public:
    // `before` runs on the fresh world before the scene loads (stored preferences of an earlier run).
    explicit MenuScene(const std::function<void()>& before = {});
    ~MenuScene();

    RecordingAudio audio;
    MenuAds ads;
    SettableTimeService clock{kNoon};
    TestWorld tw;

    LevelManager& controller() { return *LevelManager::THIS; }
    [[nodiscard]] GameObject& popup(const std::string& name);
    [[nodiscard]] AnimationEventManager& menu(const std::string& name);
    // Shows the popup and runs one frame.
    AnimationEventManager& open(const std::string& name);
    // A level description for the controller: `limit` moves or seconds, stars 100/300/500, and
    // one unmet target (5 "Jelly").
    LevelData& level(int limit, LIMIT type = LIMIT::MOVES);
    void state(GameState s) { controller().gameStatus(s); }
    [[nodiscard]] GameState state() const { return LevelManager::GetGameStatus(); }
    [[nodiscard]] std::string sceneName() { return tw.world.scene().name(); }
    // How often each clip of the sound bank was played.
    [[nodiscard]] int played(const std::string& clip) { return audio.output().count(clip); }
    int possibleMoveSearches = 0;
    int sceneLoads = 0;

private:
    void buildGame();
};

// The text of the UI label at `path` under `root`.
[[nodiscard]] std::string labelText(GameObject& root, const std::string& path);
void setLabel(GameObject& root, const std::string& path, const std::string& text);
void click(GameObject& root, const std::string& path);

}  // namespace orv::testing
