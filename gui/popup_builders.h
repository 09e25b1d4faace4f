// Builders of the menus' objects: every popup with the child names its controller expects, its
// buttons bound to the controller's operations and its opening animation; the in-level labels
// and score bar; the lives counter. The game's scenes and the tests build them the same way.
// Popups are built hidden.
#pragma once

#include <string>

#include "platform/animation.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

struct MenuSettingsRecord;

// The popups of the map/board scene, by role.
struct GamePopups {
    Handle<GameObject> MenuPlay, PrePlay, MenuComplete, MenuFailed, PreFailed, MenuPreGameOver, MenuPause, Settings,
        Daily, GemsShop, LiveShop, BoostShop, BoostInfo, Reward, NoMoreMatches, FailedWord, PreCompleteBanner;
};

namespace popups {

// Seconds of the opening animation that ends in OnFinished, and of the continue offer's banner
// (which waits at its middle for the player's choice).
inline constexpr float openingSeconds = 0.4f;
inline constexpr float prePlaySeconds = 1.5f;
inline constexpr float wordSeconds = 1.2f;
inline constexpr float bannerSeconds = 2.0f;
inline constexpr float bannerWaitAt = 1.0f;

// A clip named "open" that grows the popup in and calls OnFinished at its end.
[[nodiscard]] AnimationClip openingClip(float seconds = openingSeconds);
// The continue offer's "bannerFailed": slides in, WaitForGiveUp at its middle, slides out, OnFinished.
[[nodiscard]] AnimationClip bannerFailedClip();

// One popup by its name ("MenuPlay", "PreFailed", …; a name containing "gratzWord" or
// "NoMoreMatches" gives a word over the board, "failed" the failed word in its holder).
GameObject& build(GameObject& canvas, const std::string& name, const MenuSettingsRecord& settings);

// Every popup of the map/board scene under `canvas`.
GamePopups buildAll(GameObject& canvas, const MenuSettingsRecord& settings);

// The labels of play (score, limit, target score, level, gems, lives) and the score bar.
GameObject& buildHud(GameObject& parent);
// The lives counter of the map with its label.
GameObject& buildLivesCounter(GameObject& parent);
// The level screen's pause button; the back key pauses the level as well.
GameObject& buildPauseButton(GameObject& parent);
// The map's bar: the balance and the settings button.
GameObject& buildMapBar(GameObject& parent);

}  // namespace popups
}  // namespace orv
