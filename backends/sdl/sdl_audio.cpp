#include "backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "backends/sdl/tone_synth.h"
#include "platform/log.h"

namespace orv {
namespace {
constexpr int kRate = 22050;
constexpr int kChannels = 16;
// Channel 0 is kept for the music loop; effects take the others.
constexpr int kMusicChannel = 0;

int volumeOf(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME); }
}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::infof("No sound: {}", SDL_GetError());
        return;
    }
    audioStarted_ = true;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) != 0) {
        Log::infof("No sound: {}", Mix_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    int rate = kRate, channels = 1;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    SynthClip clip = ToneSynth::clip(name, rate);
    // The mixer plays the device's format; convert the mono 16-bit clip to it.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, format, static_cast<Uint8>(channels), rate) < 0) return nullptr;
    const int bytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
    auto* buffer = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(bytes * cvt.len_mult)));
    if (!buffer) return nullptr;
    std::memcpy(buffer, clip.samples.data(), static_cast<std::size_t>(bytes));
    cvt.buf = buffer;
    cvt.len = bytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(buffer);
        return nullptr;
    }
    Mix_Chunk* c = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes));
    if (!c) {
        SDL_free(buffer);
        return nullptr;
    }
    c->allocated = 1;  // the mixer frees the buffer with the chunk
    return chunks_[name] = c;
}

void SdlAudio::play(const std::string& clip, float volume) {
    if (!open_) return;
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel >= 0) Mix_Volume(channel, volumeOf(volume));
}

void SdlAudio::playMusic(const std::string& name, float volume) {
    if (!open_) return;
    Mix_Chunk* c = chunk(name);
    if (!c) return;
    Mix_PlayChannel(kMusicChannel, c, -1);
    Mix_Volume(kMusicChannel, volumeOf(volume));
    musicChannel_ = kMusicChannel;
}

void SdlAudio::stopMusic() {
    if (open_ && musicChannel_ >= 0) Mix_HaltChannel(musicChannel_);
    musicChannel_ = -1;
}

void SdlAudio::stopAll() {
    if (open_) Mix_HaltChannel(-1);
    musicChannel_ = -1;
}

}  // namespace orv
