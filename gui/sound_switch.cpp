/*
 * Flips sound or music according to its "off" marker and keeps mixer, picture and stored
 * preference in step. toggle goes by what the marker shows and not by the stored value, so
 * refreshMarkers has to bring the markers in line before a switch is used.
 */
#include "gui/sound_switch.h"

#include <cmath>

#include "gui/music_base.h"
#include "gui/preference_writes.h"
#include "gui/sound_base.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "play/preference_keys.h"

namespace orv {

namespace {

// Disables the image component and not its object: the "off" marker is a child of that object and
// would vanish with it.
void setImageEnabled(GameObject* obj, bool enabled) {
    if (!obj) return;
    if (auto* image = obj->getComponent<UIImage>()) image->setEnabled(enabled);
}

void toggle(GameObject* off, AudioMixer* mixer, const char* parameter, const PrefKey<int>& key) {
    if (!off) return;
    // Without a bank there is no mixer to borrow, so the system's own is used.
    if (!mixer) mixer = &AudioSystem::current().mixer();
    if (off->activeSelf()) {
        mixer->SetFloat(parameter, SoundSwitch::audibleDecibels);
        off->setActive(false);
        setImageEnabled(off->parent(), true);
    } else {
        mixer->SetFloat(parameter, SoundSwitch::silentDecibels);
        setImageEnabled(off->parent(), false);
        off->setActive(true);
    }
    float value = 0;
    mixer->GetFloat(parameter, value);
    // The store holds whole decibels, read back from the mixer: 1 or -80 here.
    key.set(static_cast<int>(std::trunc(value)));
    Prefs::save();
}

void refresh(GameObject& popup, const PrefKey<int>& key, const char* switchPath, const char* markerPath) {
    // A stored 1 reads as on; 0 and -80 both read as off.
    bool on = key.get() > 0;
    if (GameObject* marker = popup.find(markerPath)) marker->setActive(!on);
    setImageEnabled(popup.find(switchPath), on);
}

}  // namespace

void SoundSwitch::SoundOff(GameObject* off) {
    toggle(off, SoundBase::Instance ? SoundBase::Instance->audioMixer : nullptr, "SoundVolume", pref::SoundVolume);
}

void SoundSwitch::MusicOff(GameObject* off) {
    toggle(off, MusicBase::Instance ? MusicBase::Instance->audioMixer : nullptr, "MusicVolume", pref::MusicVolume);
}

void SoundSwitch::refreshMarkers(GameObject& popup) {
    refresh(popup, pref::SoundVolume, "Sound/Sound", "Sound/Sound/SoundOff");
    refresh(popup, pref::MusicVolume, "Music/Music", "Music/Music/MusicOff");
}

}  // namespace orv
