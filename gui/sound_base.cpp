/*
 * Plays named clips through one AudioSource, from a list of clips for each sound. awake makes the
 * first bank the Instance and the GameSounds player and destroys a later one; start then applies
 * the stored volume to the mixer that awake found. Play chooses clips by the sound table, and
 * PlayLimitSound keeps the names it is holding back in clipsPlaying until a routine releases them.
 * The free functions go through Instance and do nothing without a bank.
 */
#include "gui/sound_base.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

thread_local SoundBase* SoundBase::Instance = nullptr;

namespace {
// How long a clip played through PlayLimitSound holds back the same clip.
constexpr double limitedPlaySeconds = 0.2;
}  // namespace

SoundBase::SoundBase() = default;

SoundBase::~SoundBase() {
    // The comparison keeps the end of a duplicate from clearing the pointer to the bank in use.
    if (Instance == this) Instance = nullptr;
    GameSounds::release(this);
}

void SoundBase::awake() {
    if (Instance && Instance != this) {
        // The scene already has a bank: this one goes.
        duplicate_ = true;
        orv::destroy(&gameObject());
        return;
    }
    Instance = this;
    GameSounds::use(this);
    _audioSource = getComponent<AudioSource>();
    if (!_audioSource) _audioSource = &gameObject().addComponent<AudioSource>();
    _audioSource->outputGroup = "Sound";
    audioMixer = &AudioSystem::current().mixer();
    // A bank without a parent is hung on the main camera at its origin and so moves with it; one
    // that has a parent stays where the scene put it.
    if (!gameObject().parent())
        if (Camera* camera = World::current().mainCamera()) {
            gameObject().setParent(&camera->gameObject(), false);
            transform().setLocalPosition({});
        }
}

void SoundBase::start() {
    // A duplicate left awake before it got a mixer, and the volume is not its to set.
    if (duplicate_ || !audioMixer) return;
    audioMixer->SetFloat("SoundVolume", static_cast<float>(pref::SoundVolume.get()));
}

void SoundBase::onDestroy() {
    if (Instance == this) Instance = nullptr;
    GameSounds::release(this);
}

void SoundBase::PlayOneShot(const std::string& clip) {
    if (_audioSource) _audioSource->PlayOneShot(clip);
}

void SoundBase::PlaySoundsRandom(const std::vector<std::string>& clips) {
    if (clips.empty()) return;
    PlayOneShot(clips[static_cast<std::size_t>(Random::presentationRange(0, static_cast<int>(clips.size())))]);
}

void SoundBase::PlayLimitSound(const std::string& clip) {
    // A clip asked for at 0, 0.1 and 0.3 seconds sounds at 0 and 0.3. The refused request does not
    // lengthen the hold.
    if (clip.empty() || std::find(clipsPlaying.begin(), clipsPlaying.end(), clip) != clipsPlaying.end()) return;
    clipsPlaying.push_back(clip);
    PlayOneShot(clip);
    startRoutine(releaseLimited(clip));
}

// Takes the name by value, since the routine goes on after the caller's string may be gone.
Routine SoundBase::releaseLimited(std::string clip) {
    co_await wait(limitedPlaySeconds);
    // Searched afresh after the wait, because other clips may have been added or removed and moved
    // the positions.
    auto it = std::find(clipsPlaying.begin(), clipsPlaying.end(), clip);
    if (it != clipsPlaying.end()) clipsPlaying.erase(it);
}

void SoundBase::PlayAt(const std::vector<std::string>& clips, std::size_t index) {
    if (index < clips.size()) PlayOneShot(clips[index]);
}

const std::string& SoundBase::clip(Sound sound, std::size_t index) const {
    // Static, so that the reference returned for a missing clip stays valid.
    static const std::string none;
    const std::vector<std::string>& list = clips(sound);
    return index < list.size() ? list[index] : none;
}

void SoundBase::Play(Sound sound) {
    const SoundInfo& info = soundInfo(sound);
    const std::vector<std::string>& list = clips(sound);
    switch (info.play) {
        case SoundPlay::Single:
            // PlayLimitSound turns an empty name away itself; the direct path has to test for it.
            if (info.limited) PlayLimitSound(clip(sound));
            else if (!clip(sound).empty()) PlayOneShot(clip(sound));
            return;
        case SoundPlay::Drawn: PlaySoundsRandom(list); return;
        case SoundPlay::InTurn:
            if (list.empty()) return;
            // The counter only grows and is wrapped when read: three clips give 0, 1, 2, 0. It
            // moves on even when PlayLimitSound then holds the clip back.
            if (const std::string& next = list[inTurn_[index(sound)]++ % list.size()]; info.limited)
                PlayLimitSound(next);
            else PlayOneShot(next);
            return;
    }
}

std::vector<std::string> SoundBase::clipNames() const {
    std::vector<std::string> out;
    for (const std::vector<std::string>& list : clips_)
        for (const std::string& c : list)
            if (!c.empty()) out.push_back(c);
    return out;
}

void SoundBase::useDefaultClips() {
    // Plain names: the backend makes a sound for each, with tunes of their own for the common ones.
    for (const SoundInfo& info : kSounds) {
        std::vector<std::string>& list = clips(info.sound);
        list.clear();
        // A single file keeps the plain name, while several are numbered from 1, so index 0 of
        // "star" is "star1". Clearing the list first lets this be called again without doubling
        // the clips.
        if (info.files == 1) list.emplace_back(info.name);
        else
            for (int i = 1; i <= info.files; ++i) list.push_back(std::string(info.name) + std::to_string(i));
    }
}

void playSound(Sound sound) {
    // Takes the first clip directly, without the turns, draws or holding back that Play applies.
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->clip(sound));
}

void playSoundAt(Sound sound, std::size_t index) {
    if (SoundBase::Instance) SoundBase::Instance->PlayAt(SoundBase::Instance->clips(sound), index);
}

}  // namespace orv
