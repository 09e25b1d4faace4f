// Sound through SDL_mixer: clips made by ToneSynth on first use, played on free channels, and one
// music loop. Without an audio device it stays silent and says so once in the log.
#pragma once

#include <map>
#include <string>

struct Mix_Chunk;

namespace orv {

class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    [[nodiscard]] bool available() const { return open_; }
    // Plays the clip once; `volume` 0..1.
    void play(const std::string& clip, float volume = 1);
    // Loops the named music until stopped or replaced.
    void playMusic(const std::string& name, float volume = 1);
    void stopMusic();
    void stopAll();

private:
    Mix_Chunk* chunk(const std::string& name);

    bool open_ = false;
    bool audioStarted_ = false;
    int musicChannel_ = -1;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace orv
