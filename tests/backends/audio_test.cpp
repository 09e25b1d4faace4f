// The sound files played through the mixer.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backends/sdl/sdl_audio.h"
#include "platform/audio.h"

namespace orv {
namespace {

TEST(SdlAudio, PlaysThroughTheMixerOnTheSilentDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        SdlAudio output;
        ASSERT_TRUE(output.available());
        AudioSystem audio(output);
        audio.mixer().SetFloat("MusicVolume", -80);  // the music switch off
        output.playEffect("click", 0.5f, "Sound");
        output.playMusic("music/menu", true, 1, "Music");
        output.playEffect("click", 1, "Sound");  // the file loaded once, played again
        const int musicChannel = 0;
        EXPECT_TRUE(Mix_Playing(musicChannel));
        EXPECT_EQ(Mix_Volume(musicChannel, -1), 0);
        audio.mixer().SetFloat("MusicVolume", 0);  // back on: the playing music is heard again
        EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME);
        output.stopMusic();
        EXPECT_FALSE(Mix_Playing(musicChannel));
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace orv
