// The sound bank: every short effect of the game is played through it (`SoundBase::Instance`).
// Its source feeds the mixer's "Sound" group, whose volume "SoundVolume" is set from the stored
// "Sound" at start. Clips are names of the game's sounds; an empty name is a clip the scene
// does not have, and playing it does nothing. The bank is also the game's one GameSounds player:
// the board, the match cycle and the boosts play its sounds through it. The sounds, their files
// and how each plays are the table in board/game_sounds.h.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/game_sounds.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class AudioMixer;
class AudioSource;

class SoundBase : public Component, public GameSounds {
public:
    SoundBase();
    ~SoundBase() override;
    static thread_local SoundBase* Instance;

    // The clips of a sound, as many as it has files; none when the scene has no such sound.
    [[nodiscard]] std::vector<std::string>& clips(Sound sound) { return clips_[index(sound)]; }
    [[nodiscard]] const std::vector<std::string>& clips(Sound sound) const { return clips_[index(sound)]; }
    // A sound's clip at `index`, or "" when it has none there.
    [[nodiscard]] const std::string& clip(Sound sound, std::size_t index = 0) const;

    Handle<AudioSource> _audioSource;
    AudioMixer* audioMixer = nullptr;
    std::vector<std::string> clipsPlaying;  // clips held back by PlayLimitSound

    void PlayOneShot(const std::string& clip);
    // One clip of the list, chosen uniformly.
    void PlaySoundsRandom(const std::vector<std::string>& clips);
    // Plays `clip` unless it was played this way less than 0.2 s ago.
    void PlayLimitSound(const std::string& clip);

    // Plays the clip at `index` of `clips` when the list has one there.
    void PlayAt(const std::vector<std::string>& clips, std::size_t index);

    // Plays the sound as the sound table says: its one clip, its clips in turn or one drawn, and
    // held back through PlayLimitSound where a chain would stack it.
    void Play(Sound sound) override;

    // Fills every sound's clips with the game's own files ("click", "star1", …).
    void useDefaultClips();
    // Every clip of every sound, each sound's in turn: the sound files the game needs.
    [[nodiscard]] std::vector<std::string> clipNames() const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    Routine releaseLimited(std::string clip);
    bool duplicate_ = false;
    [[nodiscard]] static std::size_t index(Sound sound) { return static_cast<std::size_t>(sound); }
    std::array<std::vector<std::string>, kSoundCount> clips_;
    std::array<std::size_t, kSoundCount> inTurn_{};  // the next clip of each sound played in turn
};

// The sound bank's clip when the bank exists: the menus' one-liners (the first clip, or the one at
// `index`).
void playSound(Sound sound);
void playSoundAt(Sound sound, std::size_t index);

}  // namespace orv
