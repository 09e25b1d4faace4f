// Audio: clips are played by name through the groups of one mixer. The mixer exposes volume
// parameters in decibels ("SoundVolume", "MusicVolume"), each driving the gain of its group; a
// backend's AudioOutput makes the sound (SDL_mixer in the game, a recorder in tests and headless
// runs). Game code plays through AudioSource components; the sound and music banks own one each.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/object.h"

namespace orv {

// What a backend provides. Clip names are ids ("click", "music/menu"); the backend makes
// or loads the sound for a name, and skips names it has no sound for.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A clip played once over whatever else plays; volume 0..1 before the group's gain.
    virtual void playEffect(const std::string& clip, float volume, const std::string& group) = 0;
    // The one music stream: replaces what played before.
    virtual void playMusic(const std::string& clip, bool loop, float volume, const std::string& group) = 0;
    virtual void stopMusic() = 0;
    // The mixer changed a group's gain (linear, 0 is silent).
    virtual void setGroupGain(const std::string& group, float gain) = 0;
};

// The mixer: named parameters in decibels, each the volume of one group.
class AudioMixer {
public:
    AudioMixer();
    // A parameter named `parameter` driving `group`, starting at `decibels`.
    void expose(const std::string& parameter, const std::string& group, float decibels = 0);
    // False, and nothing changes, for a parameter the mixer does not expose.
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;
    [[nodiscard]] float groupGain(const std::string& group) const;
    // The output the gains go to; the current one gets every group's gain at once.
    void connect(AudioOutput* output);

    // -80 dB and below is silence; 0 dB is full volume.
    [[nodiscard]] static float decibelsToGain(float decibels);

private:
    struct Parameter {
        std::string group;
        float decibels = 0;
    };
    std::map<std::string, Parameter> parameters_;
    AudioOutput* output_ = nullptr;
};

// The audio of this thread: a mixer with the groups "Sound" ("SoundVolume") and "Music"
// ("MusicVolume") and the output it feeds. Creating one makes it current until it is destroyed;
// without one, a silent system is current.
class AudioSystem {
public:
    explicit AudioSystem(AudioOutput& output);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    [[nodiscard]] AudioMixer& mixer() { return mixer_; }
    [[nodiscard]] AudioOutput& output() { return output_; }
    static AudioSystem& current();

private:
    AudioOutput& output_;
    AudioMixer mixer_;
    AudioSystem* previous_;
};

// An output that makes no sound and remembers what it was asked to play, with the time of the
// current world: for tests and headless runs.
class RecordingAudioOutput : public AudioOutput {
public:
    struct Played {
        std::string clip;
        float volume = 1;
        std::string group;
        bool music = false;
        double time = 0;  // unscaled seconds of the world that played it
    };

    void playEffect(const std::string& clip, float volume, const std::string& group) override;
    void playMusic(const std::string& clip, bool loop, float volume, const std::string& group) override;
    void stopMusic() override { musicPlaying_ = false; }
    void setGroupGain(const std::string& group, float gain) override { gains_[group] = gain; }

    [[nodiscard]] const std::vector<Played>& played() const { return played_; }
    [[nodiscard]] int count(const std::string& clip) const;
    // What was played, as "click x3, music/menu (music)", in the order first played.
    [[nodiscard]] std::string summary() const;
    [[nodiscard]] bool musicPlaying() const { return musicPlaying_; }
    [[nodiscard]] float gain(const std::string& group) const;
    void clear() { played_.clear(); }

private:
    std::vector<Played> played_;
    std::map<std::string, float> gains_;
    bool musicPlaying_ = false;
};

// A recording output with its audio system, current for as long as it lives.
class RecordingAudio {
public:
    RecordingAudio() : system_(output_) {}
    [[nodiscard]] RecordingAudioOutput& output() { return output_; }
    [[nodiscard]] AudioMixer& mixer() { return system_.mixer(); }

private:
    RecordingAudioOutput output_;
    AudioSystem system_;
};

// A source on an object: effects go through `PlayOneShot`, a looping clip is the music stream.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    std::string outputGroup = "Sound";

    void PlayOneShot(const std::string& oneShot, float volumeScale = 1);
    // Plays `clip`: as the music stream when looping, else once.
    void Play();
    void Stop();
    // True while the looping clip plays (a clip played once is not followed).
    [[nodiscard]] bool isPlaying() const { return playing_; }

protected:
    void onDisable() override;

private:
    bool playing_ = false;
};

}  // namespace orv
