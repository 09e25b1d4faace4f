// The game's sound through SDL_mixer: a clip named "click" is the file "sounds/click.wav" of the
// assets folder (or its overlay), loaded on first use; effects play on free channels and the music
// on a channel of its own, each at its group's gain from the mixer. Without an audio device it
// stays silent and says so once in the log; a clip with no file is said once and not played.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

#include "platform/asset_folders.h"
#include "platform/audio.h"
#include "platform/front_end.h"

struct Mix_Chunk;

namespace orv {

class SdlAudio : public Speakers {
public:
    explicit SdlAudio(AssetFolders assets = defaultAssets());
    [[nodiscard]] static AssetFolders defaultAssets();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    [[nodiscard]] bool available() const { return open_; }

    void playEffect(const std::string& clip, float volume, const std::string& group) override;
    void playMusic(const std::string& clip, bool loop, float volume, const std::string& group) override;
    void stopMusic() override;
    void setGroupGain(const std::string& group, float gain) override;
    void pause(bool paused) override;
    [[nodiscard]] bool isPaused() const { return paused_; }

    static constexpr int kChannels = 16;

private:
    Mix_Chunk* chunk(const std::string& name);
    void play(int channel, const std::string& clip, int loops, float volume, const std::string& group);
    [[nodiscard]] float gainOf(const std::string& group) const;

    AssetFolders assets_;
    std::set<std::string> missing_;
    bool open_ = false;
    bool audioStarted_ = false;
    bool paused_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, float> gains_;
    // What each channel plays at, so that a gain change reaches the sounds already playing.
    std::array<std::string, kChannels> channelGroup_{};
    std::array<float, kChannels> channelVolume_{};
};

}  // namespace orv
