// Mono 16-bit PCM WAV files: what orvanta-bake writes for each sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orv {

constexpr int kSoundRate = 22050;

// Writes the samples; says why not in `why`.
[[nodiscard]] bool writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate,
                            std::string& why);
// Reads a file writeWav wrote (mono, 16-bit PCM); empty with `why` set when it is not one.
[[nodiscard]] std::vector<std::int16_t> readWav(const std::filesystem::path& file, int& sampleRate, std::string& why);

}  // namespace orv
