/*
 * Keeps one looping source alive across scenes and swaps its clip when the level controller
 * announces the map or a level. awake decides which instance stays; a later one marks itself and
 * takes no part. Both handlers change the clip only when the wrong kind is loaded, then start the
 * source if it is silent.
 */
#include "gui/music_base.h"

#include "core/level_manager.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

thread_local MusicBase* MusicBase::Instance = nullptr;

MusicBase::MusicBase() = default;

MusicBase::~MusicBase() {
    // The end of a duplicate must not unregister the first instance.
    if (Instance == this) Instance = nullptr;
}

void MusicBase::awake() {
    if (Instance && Instance != this) {
        // onEnable and start test this flag, so a duplicate neither subscribes nor sets the
        // volume.
        duplicate_ = true;
        orv::destroy(&gameObject());
        return;
    }
    Instance = this;
    audioSource = getComponent<AudioSource>();
    if (!audioSource) audioSource = &gameObject().addComponent<AudioSource>();
    audioSource->loop = true;
    audioSource->outputGroup = "Music";
    audioMixer = &AudioSystem::current().mixer();
    World::current().dontDestroyOnLoad(gameObject());
}

void MusicBase::start() {
    if (duplicate_ || !audioMixer) return;
    audioMixer->SetFloat("MusicVolume", static_cast<float>(pref::MusicVolume.get()));
}

void MusicBase::onEnable() {
    if (duplicate_) return;
    mapSubscription_ = EventSubscription(LevelManager::OnMapState, [this] { onMap(); });
    gameSubscription_ = EventSubscription(LevelManager::OnEnterGame, [this] { onEnterGame(); });
}

void MusicBase::onDisable() {
    mapSubscription_.reset();
    gameSubscription_.reset();
}

void MusicBase::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MusicBase::onMap() {
    if (!audioSource) return;
    if (audioSource->clip != music[0]) switchTo(music[0]);
    if (!audioSource->isPlaying()) audioSource->Play();
}

void MusicBase::onEnterGame() {
    if (!audioSource) return;
    // Only the map clip is replaced, so a level entered from another level keeps its track.
    if (audioSource->clip == music[0]) switchTo(music[static_cast<std::size_t>(Random::presentationRange(1, 3))]);
    if (!audioSource->isPlaying()) audioSource->Play();
}

void MusicBase::switchTo(const std::string& clip) {
    // A new clip on a source stops what it played; the check after starts the new one.
    audioSource->Stop();
    audioSource->clip = clip;
}

}  // namespace orv
