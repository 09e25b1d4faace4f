// The sound bank: every short effect of the game is played through it (`SoundBase::Instance`).
// Its source feeds the mixer's "Sound" group, whose volume "SoundVolume" is set from the stored
// "Sound" at start. Clips are names of the game's sounds; an empty name is a clip the scene
// does not have, and playing it does nothing. The bank is also the game's one GameSounds player:
// the board, the match cycle and the boosts play its clips by their field names through it.
#pragma once

#include <map>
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

    std::string click;
    std::vector<std::string> swish;
    std::vector<std::string> drop;
    std::string alert;
    std::string timeOut;
    std::vector<std::string> star;
    std::vector<std::string> gameOver;
    std::string cash;
    std::vector<std::string> destroy;
    std::string boostBomb;
    std::string boostColorReplace;
    std::string explosion;
    std::string explosion2;
    std::string getStarIngr;
    std::string strippedExplosion;
    std::vector<std::string> complete;
    std::string block_destroy;
    std::string wrongMatch;
    std::string noMatch;
    std::string appearStipedColorBomb;
    std::string appearPackage;
    std::string destroyPackage;
    std::string colorBombExpl;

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

    // The clip kept under the field `name`: one of a list drawn uniformly; the blasts and the
    // special pieces' appearance through PlayLimitSound, so that a chain does not stack them.
    // An unknown name is logged as an error: the game asked for a sound the bank does not have.
    void Play(std::string_view name) override;

    // Fills the clip names with the game's own sounds ("click", "star1", …).
    void useDefaultClips();
    // Every clip the bank's fields name, each field's in turn: the sound files the game needs.
    [[nodiscard]] std::vector<std::string> clipNames() const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    Routine releaseLimited(std::string clip);
    bool duplicate_ = false;
    std::map<std::string, std::size_t> inTurn_;  // the next clip of each list played in turn
};

// The sound bank's clip when the bank exists: the menus' one-liners.
void playSound(const std::string SoundBase::*clip);
void playSoundAt(const std::vector<std::string> SoundBase::*clips, std::size_t index);

}  // namespace orv
