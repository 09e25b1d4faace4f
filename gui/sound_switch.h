// The sound and music switches of the settings and pause popups. A switch sets its mixer volume
// to audible (1 dB) or silent (-80 dB) and stores what the mixer then holds under "Sound" or
// "Music"; the banks apply the stored value again at the next start. The switch's "off" marker
// shows while the sound is off.
#pragma once

#include <string>

namespace orv {

class GameObject;

struct SoundSwitch {
    // The switch whose "off" marker is `off`: turns the sound on when the marker shows, else off.
    static void SoundOff(GameObject* off);
    static void MusicOff(GameObject* off);
    // Shows each marker of `popup` ("Sound/Sound/SoundOff", "Music/Music/MusicOff") when its
    // stored value is not above 0.
    static void refreshMarkers(GameObject& popup);

    inline static constexpr float audibleDecibels = 1;
    inline static constexpr float silentDecibels = -80;
};

}  // namespace orv
