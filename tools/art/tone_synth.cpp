#include "tools/art/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace orv {
namespace {

constexpr double kPi = 3.14159265358979;

enum class Wave { Sine, Square, Triangle, Noise };

struct Note {
    double start;     // seconds
    double length;    // seconds
    double hz;        // pitch at the start
    double endHz;     // pitch at the end (a slide when different)
    double level;     // 0..1
    Wave wave = Wave::Sine;
};

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::vector<Note> arpeggio(std::initializer_list<int> notes, double step, double length, double level, Wave w) {
    std::vector<Note> out;
    double t = 0;
    for (int n : notes) {
        out.push_back({t, length, midi(n), midi(n), level, w});
        t += step;
    }
    return out;
}

std::vector<Note> tune(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "click") return {{0, 0.04, 1200, 900, 0.5, Wave::Square}};
    if (n == "swap") return {{0, 0.12, 500, 800, 0.5, Wave::Triangle}};
    if (n == "wrongmatch" || n == "noswap") return {{0, 0.18, 300, 200, 0.5, Wave::Square}};
    if (n == "match" || n == "destroy") return arpeggio({72, 79}, 0.05, 0.12, 0.5, Wave::Sine);
    if (n == "combo") return arpeggio({72, 76, 79, 84}, 0.05, 0.12, 0.5, Wave::Sine);
    if (n == "drop" || n == "fall") return {{0, 0.08, 700, 350, 0.4, Wave::Sine}};
    if (n == "striped" || n == "stripes") return {{0, 0.3, 200, 2000, 0.35, Wave::Triangle}};
    if (n == "package" || n == "explosion" || n == "bomb") return {{0, 0.4, 120, 40, 0.6, Wave::Noise}};
    if (n == "multicolor" || n == "colorbomb") return arpeggio({60, 64, 67, 72, 76, 79, 84}, 0.04, 0.1, 0.45, Wave::Sine);
    if (n == "star") return arpeggio({84, 88, 91}, 0.07, 0.2, 0.45, Wave::Sine);
    if (n == "coin" || n == "gems" || n == "cash") return arpeggio({83, 88}, 0.06, 0.2, 0.45, Wave::Square);
    if (n == "boost") return {{0, 0.35, 300, 1200, 0.45, Wave::Triangle}};
    if (n == "complete" || n == "win") return arpeggio({60, 64, 67, 72, 67, 72}, 0.12, 0.3, 0.5, Wave::Triangle);
    if (n == "gameover" || n == "lose" || n == "failed") return arpeggio({67, 63, 60, 55}, 0.18, 0.35, 0.5, Wave::Triangle);
    if (n == "nomatch" || n == "nomorematches") return arpeggio({64, 60}, 0.15, 0.25, 0.45, Wave::Sine);
    if (n == "timeout" || n == "lowtime" || n == "alert") return arpeggio({81, 81, 81}, 0.2, 0.08, 0.4, Wave::Square);
    if (n == "music" || n == "menumusic" || n == "music/menu")
        return arpeggio({60, 64, 67, 72, 67, 64, 57, 60, 64, 69, 64, 60, 53, 57, 60, 65, 60, 57, 55, 59, 62, 67, 62, 59},
                        0.25, 0.3, 0.25, Wave::Triangle);
    if (n == "gamemusic" || n == "music/game")
        return arpeggio({57, 60, 64, 60, 53, 57, 60, 57, 48, 52, 55, 52, 55, 59, 62, 59}, 0.3, 0.35, 0.22, Wave::Sine);
    return {};
}

double sample(Wave wave, double phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine: return std::sin(phase);
        case Wave::Square: return std::sin(phase) >= 0 ? 0.6 : -0.6;
        case Wave::Triangle: return 2 / kPi * std::asin(std::sin(phase));
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            return (static_cast<double>(noise >> 8) / 8388608.0 - 1) * 0.8 * (0.5 + 0.5 * std::sin(phase));
    }
    return 0;
}

}  // namespace

bool ToneSynth::knows(std::string_view name) { return !tune(name).empty(); }

SynthClip ToneSynth::clip(std::string_view name, int sampleRate) {
    std::vector<Note> notes = tune(name);
    if (notes.empty()) {
        // A tone of its own for every name, between two and three octaves up from A3.
        std::size_t h = std::hash<std::string_view>{}(name);
        notes.push_back({0, 0.12, midi(57 + static_cast<int>(h % 24)), midi(57 + static_cast<int>(h % 24)), 0.4, Wave::Sine});
    }
    double end = 0;
    for (const Note& n : notes) end = std::max(end, n.start + n.length);
    SynthClip out;
    out.sampleRate = sampleRate;
    std::vector<double> mix(static_cast<std::size_t>(end * sampleRate) + 1, 0.0);
    std::uint32_t noise = 12345;
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(n.start * sampleRate);
        const auto count = static_cast<std::size_t>(n.length * sampleRate);
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            double t = static_cast<double>(i) / sampleRate, u = t / n.length;
            double hz = n.hz + (n.endHz - n.hz) * u;
            phase += 2 * kPi * hz / sampleRate;
            // A 5 ms attack and a decay to silence: no clicks at either end.
            double envelope = std::min(1.0, t / 0.005) * std::pow(1 - u, 1.5);
            mix[first + i] += sample(n.wave, phase, noise) * envelope * n.level;
        }
    }
    out.samples.reserve(mix.size());
    for (double v : mix) out.samples.push_back(static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 30000));
    return out;
}

}  // namespace orv
