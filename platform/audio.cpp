/*
 * Routes the game's sounds to an output and keeps the group volumes in decibels. Sources ask for
 * the thread's current AudioSystem at each call and send clips to its output together with a group
 * name; the mixer tells that output the gain of each group separately. Systems nest: a new one
 * becomes current and the one before it returns when it is destroyed, so they must be destroyed in
 * the reverse order of their creation. The recording output notes what was played instead of
 * playing it.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/world.h"

namespace orv {

namespace {

// Makes no sound: the output of the fallback system.
class SilentOutput : public AudioOutput {
public:
    void playEffect(const std::string&, float, const std::string&) override {}
    void playMusic(const std::string&, bool, float, const std::string&) override {}
    void stopMusic() override {}
    void setGroupGain(const std::string&, float) override {}
};

thread_local AudioSystem* currentSystem = nullptr;

// Unscaled, so entries recorded while the game's time is stopped still get advancing times; 0 when
// there is no world.
double worldTime() {
    World* w = World::currentOrNull();
    return w ? w->time().unscaledTime : 0;
}

}  // namespace

// ---- mixer ----

AudioMixer::AudioMixer() = default;

// Exposing a known parameter again replaces both its group and its level. The level is stored even
// without an output, and connect passes it on later.
void AudioMixer::expose(const std::string& parameter, const std::string& group, float decibels) {
    parameters_[parameter] = {group, decibels};
    if (output_) output_->setGroupGain(group, decibelsToGain(decibels));
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second.decibels = decibels;
    if (output_) output_->setGroupGain(it->second.group, decibelsToGain(decibels));
    return true;
}

// For an unknown parameter the caller's variable is left untouched.
bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    decibels = it->second.decibels;
    return true;
}

float AudioMixer::groupGain(const std::string& group) const {
    for (const auto& [name, p] : parameters_)
        if (p.group == group) return decibelsToGain(p.decibels);
    // A group without a parameter plays unchanged, as at 0 decibels.
    return 1;
}

void AudioMixer::connect(AudioOutput* output) {
    output_ = output;
    if (!output_) return;
    // A new output has not heard of the levels set so far, so all of them are sent. A null output
    // only detaches; SetFloat goes on storing.
    for (const auto& [name, p] : parameters_) output_->setGroupGain(p.group, decibelsToGain(p.decibels));
}

// 0 decibels give 1, -20 give 0.1 and 20 give 10. The formula alone would give 0.0001 at -80, so
// the bottom of the scale is cut to true silence.
float AudioMixer::decibelsToGain(float decibels) {
    if (decibels <= -80) return 0;
    return std::pow(10.0f, decibels / 20.0f);
}

// ---- system ----

AudioSystem::AudioSystem(AudioOutput& output) : output_(output), previous_(currentSystem) {
    mixer_.expose("SoundVolume", "Sound", 0);
    mixer_.expose("MusicVolume", "Music", 0);
    mixer_.connect(&output_);
    currentSystem = this;
}

AudioSystem::~AudioSystem() {
    // A system that is no longer the current one leaves the pointer alone, so it does not push out
    // a newer one.
    if (currentSystem == this) currentSystem = previous_;
}

AudioSystem& AudioSystem::current() {
    if (currentSystem) return *currentSystem;
    // Declared before the fallback that refers to it, so it is also destroyed after it.
    static thread_local SilentOutput silent;
    static thread_local AudioSystem fallback(silent);
    // The fallback made itself current while being built; it stays the one used without another.
    return fallback;
}

// ---- recorder ----

void RecordingAudioOutput::playEffect(const std::string& clip, float volume, const std::string& group) {
    // The volume is recorded as passed in, without the group's gain.
    played_.push_back({clip, volume, group, false, worldTime()});
}

void RecordingAudioOutput::playMusic(const std::string& clip, bool, float volume, const std::string& group) {
    musicPlaying_ = true;
    played_.push_back({clip, volume, group, true, worldTime()});
}

// Counts effects and music alike when they share the clip name.
int RecordingAudioOutput::count(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(played_.begin(), played_.end(), [&](const Played& p) { return p.clip == clip; }));
}

// Names stand in the order of first play, which the map alone would lose. The plays click, theme
// as music, click give "click x2, theme (music)".
std::string RecordingAudioOutput::summary() const {
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (const Played& p : played_) {
        std::string name = p.music ? p.clip + " (music)" : p.clip;
        if (counts[name]++ == 0) order.push_back(name);
    }
    std::string text;
    for (const std::string& name : order) {
        if (!text.empty()) text += ", ";
        text += name;
        if (counts[name] > 1) text += " x" + std::to_string(counts[name]);
    }
    return text;
}

float RecordingAudioOutput::gain(const std::string& group) const {
    auto it = gains_.find(group);
    return it == gains_.end() ? 1 : it->second;
}

// ---- source ----

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
    if (oneShot.empty() || !isActiveAndEnabled()) return;
    AudioSystem::current().output().playEffect(oneShot, volume * volumeScale, outputGroup);
}

void AudioSource::Play() {
    if (clip.empty() || !isActiveAndEnabled()) return;
    // A looping clip takes the output's music channel; any other clip is a plain effect, which
    // Stop cannot cut short.
    if (loop) {
        AudioSystem::current().output().playMusic(clip, true, volume, outputGroup);
        playing_ = true;
    } else {
        AudioSystem::current().output().playEffect(clip, volume, outputGroup);
    }
}

void AudioSource::Stop() {
    // stopMusic names no source, so without this test a source that started no music would silence
    // another's.
    if (playing_) AudioSystem::current().output().stopMusic();
    playing_ = false;
}

void AudioSource::onDisable() { Stop(); }

}  // namespace orv
