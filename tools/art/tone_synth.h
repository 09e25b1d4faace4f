// Sound clips made in code: short tunes of sine and square tones with soft attacks and decays,
// so that the game ships no audio files. A clip name maps to a tune of its own; an unknown name
// gets a short tone derived from the name, so that every sound the game asks for is heard.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv {

struct SynthClip {
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;  // mono
    [[nodiscard]] double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

class ToneSynth {
public:
    [[nodiscard]] static SynthClip clip(std::string_view name, int sampleRate = 22050);
    // Whether `name` has a tune of its own (others get the derived tone).
    [[nodiscard]] static bool knows(std::string_view name);
};

}  // namespace orv
