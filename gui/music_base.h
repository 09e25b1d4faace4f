// The music bank: one looping track at a time, the map music on the map and one of the two
// level tracks in a level. It follows the level controller's map and enter-game events, keeps
// the first instance across scene loads and feeds the mixer's "Music" group ("MusicVolume",
// set from the stored "Music" at start).
#pragma once

#include <array>
#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "play/game_state_events.h"

namespace orv {

class AudioMixer;
class AudioSource;

class MusicBase : public Component {
public:
    MusicBase();
    ~MusicBase() override;
    static thread_local MusicBase* Instance;

    // 0: the map music; 1 and 2: the level music.
    std::array<std::string, 3> music{"music/menu", "music/game", "music/game"};
    Handle<AudioSource> audioSource;
    AudioMixer* audioMixer = nullptr;

    // What the level controller's events trigger.
    void onMap();
    void onEnterGame();

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void switchTo(const std::string& clip);
    bool duplicate_ = false;
    EventSubscription mapSubscription_;
    EventSubscription gameSubscription_;
};

}  // namespace orv
