#include "tools/art/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace orv {
namespace {

constexpr double kPi = 3.14159265358979;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {
    double start = 0;     // seconds
    double length = 0.2;  // seconds, release included
    double hz = 440;      // pitch at the start ...
    double endHz = 0;     // ... and at the end (a glide when set)
    double level = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.004, decay = 0.08, sustain = 0.5, release = 0.08;
    double vibratoHz = 0, vibratoCents = 0;
    double detuneCents = 0;  // a second oscillator this far above, mixed in
    double cutoffHz = 0;     // a one-pole low-pass; 0: none
};

struct Recipe {
    std::vector<Voice> voices;
    double loopSeconds = 0;  // a music loop of this length; 0: a clip played once
    double peak = 0.85;      // the loudest sample, of full scale
};

double midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Voice note(double start, double length, double midiNote, double level, Wave wave) {
    Voice v;
    v.start = start, v.length = length, v.hz = midi(midiNote), v.level = level, v.wave = wave;
    return v;
}

// A plucked note: quick attack, falls away without holding.
Voice pluck(double start, double length, double midiNote, double level, Wave wave = Wave::Triangle) {
    Voice v = note(start, length, midiNote, level, wave);
    v.attack = 0.003, v.decay = length * 0.6, v.sustain = 0.15, v.release = length * 0.35;
    return v;
}

Voice noiseBurst(double start, double length, double level, double cutoffHz, double endCutoff = 0) {
    Voice v = note(start, length, 60, level, Wave::Noise);
    v.attack = 0.002, v.decay = length * 0.5, v.sustain = 0.3, v.release = length * 0.45;
    v.cutoffHz = cutoffHz;
    v.endHz = endCutoff;  // for noise the glide moves the filter
    return v;
}

Voice sweep(double start, double length, double fromHz, double toHz, double level, Wave wave) {
    Voice v;
    v.start = start, v.length = length, v.hz = fromHz, v.endHz = toHz, v.level = level, v.wave = wave;
    v.attack = 0.01, v.decay = length * 0.3, v.sustain = 0.6, v.release = length * 0.4;
    return v;
}

void add(std::vector<Voice>& to, const std::vector<Voice>& more) { to.insert(to.end(), more.begin(), more.end()); }

// Notes one after another, `step` apart.
std::vector<Voice> run(std::initializer_list<double> notes, double start, double step, double length, double level,
                       Wave wave) {
    std::vector<Voice> out;
    double t = start;
    for (double n : notes) {
        out.push_back(pluck(t, length, n, level, wave));
        t += step;
    }
    return out;
}

// ---- the clips ----

Recipe matchPop(double root) {
    // A bright pop: a sine falling a fifth into the note, a triangle an octave up, a tick of noise.
    Voice body = note(0, 0.16, root, 0.55, Wave::Sine);
    body.hz = midi(root + 7), body.endHz = midi(root);
    body.attack = 0.002, body.decay = 0.06, body.sustain = 0.3, body.release = 0.08;
    Voice shine = pluck(0.005, 0.12, root + 12, 0.25, Wave::Triangle);
    return {{body, shine, noiseBurst(0, 0.03, 0.2, 5000)}};
}

Recipe stripedBlast() {
    // A laser sweep across the board: a saw gliding up under a filtered noise rush.
    Voice zap = sweep(0, 0.38, 220, 1760, 0.35, Wave::Saw);
    zap.cutoffHz = 3000;
    Voice sub = sweep(0, 0.3, 110, 55, 0.4, Wave::Sine);
    return {{zap, sub, noiseBurst(0, 0.35, 0.25, 1500, 6000)}};
}

Recipe boom(double length, double lowHz, double level) {
    Voice thump = sweep(0, length, lowHz * 2, lowHz * 0.5, level, Wave::Sine);
    thump.attack = 0.002, thump.decay = length * 0.4, thump.sustain = 0.35, thump.release = length * 0.5;
    return {{thump, noiseBurst(0, length, level * 0.8, 2500, 300), noiseBurst(0, 0.05, level * 0.5, 8000)}};
}

Recipe colourBomb() {
    // A shimmer of every colour: a fast rising arpeggio over a soft boom.
    Recipe r = boom(0.5, 90, 0.35);
    add(r.voices, run({72, 76, 79, 84, 88, 91, 96}, 0.02, 0.035, 0.18, 0.22, Wave::Sine));
    Voice bell = pluck(0.26, 0.45, 96, 0.18, Wave::Sine);
    bell.vibratoHz = 7, bell.vibratoCents = 20;
    r.voices.push_back(bell);
    return r;
}

Recipe specialAppears(double root) {
    // A special piece is made: a rising two-note chime with a sparkle.
    Recipe r{run({root, root + 7}, 0, 0.06, 0.22, 0.35, Wave::Sine)};
    Voice sparkle = pluck(0.1, 0.2, root + 19, 0.15, Wave::Triangle);
    sparkle.detuneCents = 12;
    r.voices.push_back(sparkle);
    return r;
}

Recipe comboBoom() {
    // Two specials together: a longer, deeper boom under a rising major chord.
    Recipe r = boom(0.8, 70, 0.5);
    for (double n : {60.0, 64.0, 67.0, 72.0}) {
        Voice v = sweep(0.05, 0.7, midi(n - 12), midi(n), 0.12, Wave::Saw);
        v.cutoffHz = 2200;
        v.detuneCents = 8;
        r.voices.push_back(v);
    }
    return r;
}

Recipe fanfare(bool longer) {
    // A win: a climbing major arpeggio to a held chord, brass-like saws through a filter.
    std::vector<Voice> v = run({60, 64, 67, 72}, 0, 0.11, 0.25, 0.3, Wave::Triangle);
    const double chordAt = 0.44, hold = longer ? 0.9 : 0.6;
    for (double n : {72.0, 76.0, 79.0, 84.0}) {
        Voice c = note(chordAt, hold, n, 0.14, Wave::Saw);
        c.attack = 0.02, c.decay = 0.2, c.sustain = 0.7, c.release = 0.3, c.cutoffHz = 2500, c.detuneCents = 6;
        c.vibratoHz = 5, c.vibratoCents = 8;
        v.push_back(c);
    }
    if (longer) add(v, run({84, 88, 91, 96}, chordAt + 0.2, 0.08, 0.3, 0.12, Wave::Sine));
    return {v};
}

Recipe lament(bool second) {
    // A loss: a slow minor line that falls, dull and soft, ending low.
    const double base = second ? 55 : 60;
    std::vector<Voice> v;
    double t = 0;
    for (double n : {base + 7, base + 3, base, base - 5}) {
        Voice s = note(t, 0.42, n, 0.35, Wave::Triangle);
        s.attack = 0.03, s.decay = 0.2, s.sustain = 0.5, s.release = 0.18, s.cutoffHz = 1200;
        s.endHz = midi(n - 0.4);  // each note sags
        v.push_back(s);
        t += 0.3;
    }
    Voice low = note(t - 0.3, 0.8, base - 17, 0.3, Wave::Sine);
    low.attack = 0.05, low.release = 0.5, low.sustain = 0.6;
    v.push_back(low);
    return {v};
}

// ---- the music: whole bars, tails carried round the loop ----

Recipe menuLoop() {
    // The map: a gentle four-chord loop at 100 beats a minute, I-vi-IV-V in C, with a soft bass.
    const double beat = 0.6;
    std::vector<Voice> v;
    const double chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 4 * beat;
        for (int b = 0; b < 8; ++b) {  // the chord broken in eighths
            const double n = chords[bar][(b % 4 == 3) ? 1 : b % 3] + (b >= 4 ? 12 : 0);
            Voice p = pluck(at + b * beat / 2, 0.5, n, 0.16, Wave::Triangle);
            p.cutoffHz = 3000;
            v.push_back(p);
        }
        Voice bass = note(at, 4 * beat, chords[bar][0] - 24, 0.3, Wave::Sine);
        bass.attack = 0.02, bass.decay = 0.5, bass.sustain = 0.5, bass.release = 0.3;
        v.push_back(bass);
        Voice pad = note(at, 4 * beat + 0.2, chords[bar][2], 0.06, Wave::Saw);
        pad.attack = 0.4, pad.sustain = 0.8, pad.release = 0.4, pad.cutoffHz = 900, pad.detuneCents = 10;
        v.push_back(pad);
    }
    return {v, 16 * beat, 0.6};
}

Recipe levelLoop() {
    // A level: busier, 120 beats a minute, a minor groove with a pulse and a short tune over it.
    const double beat = 0.5;
    std::vector<Voice> v;
    const double roots[4] = {57, 53, 48, 55};  // Am F C G
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 4 * beat;
        for (int b = 0; b < 8; ++b) {
            Voice bass = pluck(at + b * beat / 2, 0.22, roots[bar] - 12 + (b % 2 ? 12 : 0), 0.22, Wave::Square);
            bass.cutoffHz = 800;
            v.push_back(bass);
        }
        for (int b = 0; b < 4; ++b) {  // a tick on each beat, a little noise
            v.push_back(noiseBurst(at + b * beat, 0.04, b % 2 ? 0.08 : 0.05, 7000));
        }
    }
    const double tune[] = {69, 72, 76, 74, 72, 69, 65, 67, 64, 67, 72, 71, 67, 74, 71, 67};
    for (int i = 0; i < 16; ++i) {
        Voice n = pluck(i * beat, 0.4, tune[i], 0.14, Wave::Triangle);
        n.vibratoHz = 5.5, n.vibratoCents = 10;
        v.push_back(n);
    }
    return {v, 16 * beat, 0.6};
}

Recipe recipe(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    // Interface
    if (n == "click") {
        Voice v = pluck(0, 0.05, 84, 0.5, Wave::Square);
        v.cutoffHz = 4000;
        return {{v, noiseBurst(0, 0.015, 0.25, 6000)}};
    }
    if (n == "cash" || n == "alert") {  // coins ring up; the alert beeps three times
        Recipe r{n == "cash" ? run({83, 88, 95}, 0, 0.06, 0.25, 0.3, Wave::Square)
                             : run({81, 81, 81}, 0, 0.18, 0.1, 0.35, Wave::Square)};
        for (Voice& v : r.voices) v.cutoffHz = 3500;
        return r;
    }
    if (n == "timeout") {
        Recipe r{run({76, 72}, 0, 0.16, 0.3, 0.35, Wave::Square)};
        for (Voice& v : r.voices) v.cutoffHz = 2000;
        return r;
    }
    if (n.starts_with("star")) {  // star1..3: each star a step higher
        const double up = n.size() > 4 ? (n.back() - '1') * 2.0 : 0;
        Recipe r{run({84 + up, 91 + up}, 0, 0.07, 0.35, 0.3, Wave::Sine)};
        r.voices.push_back(pluck(0.07, 0.4, 96 + up, 0.12, Wave::Triangle));
        return r;
    }
    // Moves on the board
    if (n.starts_with("swish")) {
        Voice v = noiseBurst(0, 0.14, 0.35, 800, n.ends_with("2") ? 3000 : 4000);
        return {{v, sweep(0, 0.12, 400, 700, 0.12, Wave::Triangle)}};
    }
    if (n == "wrongmatch") {
        Voice v = sweep(0, 0.22, 300, 180, 0.35, Wave::Square);
        v.cutoffHz = 1500;
        return {{v, sweep(0.09, 0.18, 250, 150, 0.25, Wave::Square)}};
    }
    if (n.starts_with("drop")) {  // a piece lands: a soft knock, three pitches
        const double pitch = n.size() > 4 ? (n.back() - '1') * 3.0 : 0;
        Voice v = sweep(0, 0.07, midi(67 + pitch), midi(55 + pitch), 0.4, Wave::Sine);
        v.attack = 0.002, v.release = 0.04;
        return {{v}};
    }
    if (n == "nomatch") return {run({64, 60, 55}, 0, 0.16, 0.3, 0.3, Wave::Triangle)};
    // Matches: a pop at three pitches of one chord
    if (n.starts_with("destroy") && n != "destroypackage") {
        const double pitch[] = {72, 76, 79};
        const int i = n.size() > 7 ? std::clamp(n.back() - '1', 0, 2) : 0;
        return matchPop(pitch[i]);
    }
    if (n == "block_destroy") {
        Recipe r = boom(0.18, 160, 0.3);
        r.voices.push_back(noiseBurst(0, 0.08, 0.35, 4000));  // a crack
        return r;
    }
    if (n == "getstaringr") return {run({79, 84, 88, 91}, 0, 0.05, 0.3, 0.28, Wave::Sine)};
    // Special pieces
    if (n == "appearstipedcolorbomb") return specialAppears(79);
    if (n == "appearpackage") return specialAppears(74);
    if (n == "strippedexplosion") return stripedBlast();
    if (n == "explosion") return boom(0.45, 80, 0.55);
    if (n == "destroypackage") return boom(0.55, 62, 0.6);  // a boost's blast, a little deeper
    if (n == "colorbombexpl") return colourBomb();
    if (n == "explosion2") return comboBoom();
    // Boosts
    if (n == "boostbomb") {
        Recipe r{{sweep(0, 0.25, 200, 900, 0.3, Wave::Triangle)}};
        r.voices.push_back(noiseBurst(0, 0.25, 0.15, 500, 5000));  // a fuse
        return r;
    }
    if (n == "boostcolorreplace") {
        Recipe r{{sweep(0, 0.3, 300, 1500, 0.3, Wave::Sine)}};
        r.voices.back().vibratoHz = 12, r.voices.back().vibratoCents = 60;
        return r;
    }
    // The end of a level
    if (n.starts_with("complete")) return fanfare(n.ends_with("2"));
    if (n.starts_with("gameover")) return lament(n.ends_with("2"));
    // Music
    if (n == "music/menu" || n == "music") return menuLoop();
    if (n == "music/game") return levelLoop();
    return {};
}

double oscillator(Wave wave, double phase, std::uint32_t& noise) {
    const double p = phase - std::floor(phase);  // 0..1
    switch (wave) {
        case Wave::Sine: return std::sin(2 * kPi * p);
        case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
        case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
        case Wave::Saw: return (2 * p - 1) * 0.7;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            return static_cast<double>(noise >> 8) / 8388608.0 - 1;
    }
    return 0;
}

// Attack, decay and sustain: the level `t` seconds in while the note is held.
double held(const Voice& v, double t) {
    if (t < v.attack) return t / v.attack;
    if (t < v.attack + v.decay) return 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    return v.sustain;
}

// The whole envelope: held, then released to silence over the voice's last `release` seconds.
double envelope(const Voice& v, double t) {
    if (t < 0 || t >= v.length) return 0;
    const double releaseAt = std::max(0.0, v.length - v.release);
    if (t < releaseAt) return held(v, t);
    return held(v, releaseAt) * (1 - (t - releaseAt) / std::max(v.length - releaseAt, 1e-6));
}

void render(const Voice& v, std::vector<double>& mix, int rate, bool wrap) {
    const auto first = static_cast<long>(v.start * rate);
    const auto count = static_cast<long>(v.length * rate);
    const long size = static_cast<long>(mix.size());
    const bool noise = v.wave == Wave::Noise;
    const double endHz = v.endHz > 0 ? v.endHz : (noise ? v.cutoffHz : v.hz);
    double phase = 0, phase2 = 0, filtered = 0;
    std::uint32_t seed = static_cast<std::uint32_t>(v.hz * 1000 + v.start * 7919) | 1u;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (at >= size) {
            if (!wrap) break;
            at %= size;
        }
        const double t = static_cast<double>(i) / rate, u = t / v.length;
        double sample;
        double cutoff = v.cutoffHz;
        if (noise) {
            sample = oscillator(Wave::Noise, 0, seed);
            if (v.cutoffHz > 0 && endHz > 0) cutoff = v.cutoffHz * std::pow(endHz / v.cutoffHz, u);
        } else {
            double hz = v.hz * std::pow(endHz / v.hz, u);
            if (v.vibratoHz > 0) hz *= std::pow(2.0, v.vibratoCents / 1200 * std::sin(2 * kPi * v.vibratoHz * t));
            phase += hz / rate;
            sample = oscillator(v.wave, phase, seed);
            if (v.detuneCents != 0) {
                phase2 += hz * std::pow(2.0, v.detuneCents / 1200) / rate;
                sample = (sample + oscillator(v.wave, phase2, seed)) * 0.5;
            }
        }
        if (cutoff > 0) {  // one pole: smooths what lies above the cutoff
            const double k = 1 - std::exp(-2 * kPi * std::min(cutoff, rate * 0.45) / rate);
            filtered += k * (sample - filtered);
            sample = filtered;
        }
        mix[static_cast<std::size_t>(at)] += sample * envelope(v, t) * v.level;
    }
}

}  // namespace

bool ToneSynth::knows(std::string_view name) { return !recipe(name).voices.empty(); }

SynthClip ToneSynth::clip(std::string_view name, int sampleRate) {
    Recipe r = recipe(name);
    if (r.voices.empty()) {
        // A tone of its own for every other name, between two and three octaves up from A3.
        const std::size_t h = std::hash<std::string_view>{}(name);
        r.voices.push_back(pluck(0, 0.14, 57 + static_cast<double>(h % 24), 0.5, Wave::Sine));
    }
    const bool loops = r.loopSeconds > 0;
    double end = r.loopSeconds;
    if (!loops)
        for (const Voice& v : r.voices) end = std::max(end, v.start + v.length);
    std::vector<double> mix(static_cast<std::size_t>(std::lround(end * sampleRate)) + (loops ? 0 : 1), 0.0);
    for (const Voice& v : r.voices) render(v, mix, sampleRate, loops);
    // No offset: a loop's mean is taken out, so that its ends meet at the same level.
    if (loops) {
        double mean = 0;
        for (double s : mix) mean += s;
        mean /= static_cast<double>(mix.size());
        for (double& s : mix) s -= mean;
    }
    double peak = 1e-9;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    const double gain = r.peak / peak;
    SynthClip out;
    out.sampleRate = sampleRate;
    out.loops = loops;
    out.samples.reserve(mix.size());
    const std::size_t fade = loops ? 0 : static_cast<std::size_t>(sampleRate / 500);  // 2 ms at each end
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double s = mix[i] * gain;
        if (fade > 0)
            s *= std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(mix.size() - 1 - i) / fade});
        out.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000)));
    }
    return out;
}

}  // namespace orv
