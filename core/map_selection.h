// Choosing a level on the map. Each level button (`MapLevel`) sits under the map component
// (`LevelsMap`); a tap asks the map whether the level may be opened: a level whose predecessor has
// no star is locked, and a level already won three times on the play day is refused. An accepted
// level is announced through `LevelsMap::LevelSelected`, whose subscriber (the economy holder)
// opens the start popup through `StartPopupOpener`. When the map is shown it writes the play day,
// so that the three-wins cap counts per day.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class LevelsMap;

struct LevelReachedEventArgs {
    int Number = 0;
};

// A process-wide event with the map as sender and the selected level.
class LevelSelectedEvent {
public:
    using Handler = std::function<void(LevelsMap* sender, const LevelReachedEventArgs& args)>;
    int subscribe(Handler handler);
    void unsubscribe(int id);
    void raise(LevelsMap* sender, const LevelReachedEventArgs& args);
    [[nodiscard]] bool hasSubscribers() const { return !handlers_.empty(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

// A point on the map's path, which runs through the level buttons' centres (`stops`, level 1
// first) as a smooth curve: `at` 0 is the first stop, 1 the second, and so on; the dots drawn
// along the path and the avatar's walk both follow it.
[[nodiscard]] Vec3 PathPoint(const std::vector<Vec3>& stops, float at);

enum class TranslationType {
    Teleportation = 0,  // the avatar is placed on the level at once
    Walk = 1,           // the avatar walks there
};

class MapLevel : public Component {
public:
    int Number = 1;
    bool IsLocked = false;
    Handle<GameObject> Lock;  // shown while the level is locked
    int StarsCount = 0;
    Vec3 normalScale{1, 1, 1};

    // A release over the button (the map's input decides what a tap is).
    void OnTap();
};

class LevelsMap : public Component {
public:
    LevelsMap();
    ~LevelsMap() override;

    static thread_local LevelsMap* instance;
    static thread_local LevelSelectedEvent LevelSelected;

    bool IsClickEnabled = true;
    // When false, a selection also moves the avatar to the level.
    bool IsConfirmationEnabled = false;
    orv::TranslationType TranslationType = orv::TranslationType::Teleportation;
    std::vector<Handle<MapLevel>> MapLevels;
    Handle<GameObject> avatar;    // the walking character; moved by GoToLevel
    float walkSpeed = 5;          // world units per second of a walk, along the path
    std::vector<Vec3> pathStops;  // the path through the level buttons (local positions, level 1 first)
    int avatarLevel = 1;          // the level the avatar stands at, or walks to
    // Tells the player why a tap on a level did nothing; set where the scene is built (the menus'
    // notice). Empty: the tap says nothing.
    std::function<void(const std::string& why)> tellPlayer;

    void OnLevelSelected(int number);
    // Why a level won three times on the play day cannot be opened, and when it can again: at the
    // next local midnight, `now` being the device clock's.
    [[nodiscard]] static std::string CappedText(int level, std::chrono::system_clock::time_point now);
    // Locked: the level before it has no stored star and no win has reached it.
    [[nodiscard]] static bool IsLevelLocked(int number);
    // Teleportation places the avatar on the level; a walk follows the path there, through the
    // levels in between, at `walkSpeed`.
    void GoToLevel(int number);
    // The avatar is on its way to a level.
    [[nodiscard]] bool Walking() const { return walkAt_ != walkTo_; }
    void UpdateMapLevels();
    // The level the player goes on with: the furthest open one, where the avatar stands.
    [[nodiscard]] static int NextLevelToPlay(int levels);

    // The stored stars of a level (0 while it has none).
    [[nodiscard]] static int LoadLevelStarsCount(int level);
    // The wins of a level counted under the current date text.
    [[nodiscard]] static int WinsToday(int level);
    // The local date as the day counters are kept: "2026-12-23".
    [[nodiscard]] static std::string LocalDateText();

protected:
    void onEnable() override;
    void update() override;

private:
    [[nodiscard]] MapLevel* levelButton(int number) const;
    void placeAvatar(float at);
    float walkAt_ = 0;  // where on the path the avatar is (0: level 1)
    float walkTo_ = 0;  // where it walks to
};

// The economy holder's side of a selection: opening the level's start popup.
class StartPopupOpener {
public:
    // Opens the start popup for the selected level unless the pointer is over the user interface
    // or a popup (start popup, gem shop, life shop) is already open.
    static void OnLevelClicked(LevelsMap* sender, const LevelReachedEventArgs& args);
    // Stores the level as the one to open, loads its description for the popup and shows it.
    static void OpenMenuPlay(int num);
    // After a won level's complete popup (CrosssceneData::openNextLevel): the map opens the start
    // popup of the next level ("OpenLevel") when that level exists and is open.
    static void OpenNextLevelIfAsked();
};

}  // namespace orv
