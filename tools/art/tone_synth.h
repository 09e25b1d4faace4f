// The recipes of the game's sounds, made in code from layered voices: each voice an oscillator
// (sine, triangle, square, saw or noise) under an attack-decay-sustain-release envelope, with a
// pitch that can glide, a vibrato, a second detuned oscillator and a low-pass filter. orvanta-bake
// writes each clip to assets/sounds/ as a WAV file, which is what the game plays.
//
// The clips are made to be told apart by ear: a match is a short bright pop (three pitches of it),
// a special piece a sweep or a boom with a shimmer, a combination of specials a longer, lower boom
// under a rising chord, a win a major fanfare that climbs, a loss a slow falling minor line. The
// two music loops (map and level) are whole bars long, and every note that rings past the end of
// the loop is carried round to its start, so that the loop plays on without a click.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv {

struct SynthClip {
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;  // mono
    bool loops = false;                 // made to be played over and over
    [[nodiscard]] double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

class ToneSynth {
public:
    [[nodiscard]] static SynthClip clip(std::string_view name, int sampleRate = 22050);
    // Whether `name` has a recipe of its own (others get a short tone derived from the name).
    [[nodiscard]] static bool knows(std::string_view name);
};

}  // namespace orv
