/*
 * Opens a mono mixer device and records how far that got: audioStarted_ for SDL's audio subsystem,
 * open_ for the mixer itself. Effects and music both go through play, which fetches the clip from
 * the cache, starts it and notes the channel's group and volume. setGroupGain reads those notes to
 * rescale sounds in progress. Without a device, gains and the paused flag are still stored, but
 * nothing is loaded or played.
 */
#include "backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/resources.h"

namespace orv {
namespace {
constexpr int kRate = 22050;
// Channel 0 is kept for the music loop; effects take the others.
constexpr int kMusicChannel = 0;

// Clamps, then truncates: 0.5 gives 64 of the mixer's 128, and a product above 1 stays at 128.
int volumeOf(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME); }
}  // namespace

AssetFolders SdlAudio::defaultAssets() { return {Resources::defaultRoot(), Resources::defaultOverlay()}; }

SdlAudio::SdlAudio(AssetFolders assets) : assets_(std::move(assets)) {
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
    // Keeps channel 0 out of the mixer's own choice, so an effect cannot take the music's place.
    Mix_ReserveChannels(1);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    // A failed name is remembered, so it costs one load attempt and one log line.
    if (missing_.count(name)) return nullptr;
    // The mixer converts the file to the device's format as it loads it.
    const std::filesystem::path file = assets_.find("sounds/" + name + ".wav");
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
        missing_.insert(name);
        Log::errorf("The sound \"{}\" cannot be played: {} ({})", name, file.string(), Mix_GetError());
        return nullptr;
    }
    return chunks_[name] = c;
}

float SdlAudio::gainOf(const std::string& group) const {
    auto it = gains_.find(group);
    return it == gains_.end() ? 1 : it->second;
}

void SdlAudio::play(int channel, const std::string& clip, int loops, float volume, const std::string& group) {
    if (!open_) return;
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    // For -1 the mixer picks a free channel; when none is free it returns -1 and the effect is
    // dropped.
    channel = Mix_PlayChannel(channel, c, loops);
    if (channel < 0 || channel >= kChannels) return;
    channelGroup_[static_cast<std::size_t>(channel)] = group;
    // Stored without the gain: 0.8 at gain 0.5 plays at 51, and raising the gain to 1 gives 102.
    channelVolume_[static_cast<std::size_t>(channel)] = volume;
    Mix_Volume(channel, volumeOf(volume * gainOf(group)));
}

void SdlAudio::playEffect(const std::string& clip, float volume, const std::string& group) {
    play(-1, clip, 0, volume, group);
}

void SdlAudio::playMusic(const std::string& clip, bool loop, float volume, const std::string& group) {
    play(kMusicChannel, clip, loop ? -1 : 0, volume, group);
}

void SdlAudio::stopMusic() {
    if (open_) Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::setGroupGain(const std::string& group, float gain) {
    gains_[group] = gain;
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelGroup_[static_cast<std::size_t>(ch)] == group && Mix_Playing(ch))
            Mix_Volume(ch, volumeOf(channelVolume_[static_cast<std::size_t>(ch)] * gain));
}

void SdlAudio::pause(bool paused) {
    paused_ = paused;
    if (!open_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

}  // namespace orv
