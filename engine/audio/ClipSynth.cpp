#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace nw::audio {

namespace {

constexpr float kTau = 6.28318530718f;

// Repeatable noise: the same recipe always sounds the same.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        // Unsigned arithmetic wraps, which keeps the sequence going without overflow trouble.
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, so the
        // result lies in -1 up to but not including 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// Phases in these wave functions are in cycles, not radians: 1.0 is one full turn.
float Sine(float phase) { return std::sin(phase * kTau); }
// Rises through zero at whole phases: 0.25 gives 0.5, and 0.75 gives -0.5.
float Saw(float phase) { return 2.0f * (phase - std::floor(phase + 0.5f)); }
float Square(float phase) { return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f; }
// Twelve semitones double the pitch: 12 gives 880 Hz and -12 gives 220 Hz.
float NoteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// Fades both ends over `edge` seconds so nothing clicks.
void Edges(std::vector<float>& s, int rate, float edge) {
    // Capped at half the clip so that the two ramps never overlap in a very short one. The gain
    // starts at 0, so the first and last samples become silent.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(edge * rate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// A soft thud and a gritty scuff.
void Footstep(std::vector<float>& s, int rate) {
    Noise noise(11);
    float lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // A one-pole low-pass: each step moves a quarter of the way to the new noise value, which
        // dulls the hiss.
        lp += (noise.Next() - lp) * 0.25f;
        s[i] = 0.7f * Sine(70.0f * t) * std::exp(-t * 30.0f) + 0.5f * lp * std::exp(-t * 18.0f);
    }
}

// A rising, wavering shriek over breath.
void Scream(std::vector<float>& s, int rate) {
    Noise noise(23);
    float phase = 0, phase2 = 0;
    const float length = static_cast<float>(s.size()) / rate;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float k = t / length;
        const float hz = 520.0f + 700.0f * std::sqrt(k) + 40.0f * Sine(7.5f * t);
        phase += hz / rate;
        phase2 += hz * 1.51f / rate;
        const float env = std::min(1.0f, t * 12.0f) * (1.0f - k * k);
        // Driven hard into a soft clip: the scream has to cut through the ambience and the music.
        s[i] = std::tanh(2.6f * env * (0.45f * Saw(phase) + 0.25f * Sine(phase2) + 0.2f * noise.Next()));
    }
}

// The catch: a heavy thump, a tearing burst and a shriek that falls away.
void Catch(std::vector<float>& s, int rate) {
    Noise noise(61);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float thump = Sine(55.0f * t) * std::exp(-t * 9.0f);
        const float tear = noise.Next() * std::exp(-t * 6.0f);
        phase += (900.0f - 500.0f * std::min(1.0f, t)) / rate;
        const float shriek = Saw(phase) * std::min(1.0f, t * 20.0f) * std::exp(-t * 2.0f);
        s[i] = std::tanh(2.0f * (0.9f * thump + 0.5f * tear + 0.45f * shriek));
    }
}

// Many small legs on a hard floor: dry ticks at uneven gaps.
void Skitter(std::vector<float>& s, int rate) {
    Noise noise(71), gaps(73);
    double next = 0;
    float tick = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        if (t >= next) {
            tick = 1.0f;
            next = t + 0.018 + 0.05 * (gaps.Next() + 1.0f);
        }
        s[i] = 0.5f * tick * noise.Next();
        tick *= 0.9f;
    }
}

// A police radio left on: hiss, with bursts of a muffled voice.
void Radio(std::vector<float>& s, int rate) {
    Noise noise(83);
    float lp = 0, phase = 0;
    const float length = static_cast<float>(s.size()) / rate;
    const float burst = std::round(0.75f * length) / length;  // whole cycles, so it loops
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        lp += (noise.Next() - lp) * 0.3f;
        phase += (180.0f + 40.0f * Sine(5.0f * t)) / rate;
        const float voice = std::max(0.0f, Sine(burst * t)) * Square(phase) * (0.6f + 0.4f * Sine(11.0f * t));
        s[i] = 0.12f * lp + 0.18f * voice;
    }
}

// A hinge that creaks while it swings, then the leaf knocking against its stop.
void Door(std::vector<float>& s, int rate) {
    Noise noise(37);
    float phase = 0;
    const float length = static_cast<float>(s.size()) / rate;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float hz = 110.0f + 60.0f * Sine(1.3f * t) + 25.0f * noise.Next();
        phase += hz / rate;
        // The first 80% creaks and the rest knocks: in a 2 s clip the knock starts at 1.6 s, with
        // its own time from zero so that its decay begins there.
        const float creak = t < length * 0.8f ? 0.35f * Saw(phase) * (0.6f + 0.4f * Sine(9.0f * t)) : 0.0f;
        const float knockT = t - length * 0.8f;
        const float knock = knockT >= 0 ? 0.8f * Sine(60.0f * knockT) * std::exp(-knockT * 25.0f) : 0.0f;
        s[i] = creak + knock;
    }
}

void Beep(std::vector<float>& s, int rate) {
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * Sine(1000.0f * static_cast<float>(i) / rate);
}

// Two low buzzes: no.
void Denied(std::vector<float>& s, int rate) {
    const size_t half = s.size() / 2;
    if (half == 0) return;  // too short for two buzzes
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i % half) / rate;
        const float gap = static_cast<float>(half) / rate * 0.8f;
        s[i] = t < gap ? 0.35f * Square((i < half ? 196.0f : 165.0f) * t) : 0.0f;
    }
}

// Wind through an empty building over a low hum; whole cycles of every part so it loops.
void Ambience(std::vector<float>& s, int rate) {
    Noise noise(53);
    const float length = static_cast<float>(s.size()) / rate;
    // Rounds to whole cycles over the clip: at 2.5 s, 137.5 cycles become 138, so the hum runs at
    // 55.2 Hz and meets itself at the loop.
    const float hum = std::round(55.0f * length) / length;
    const float swell = 1.0f / length;
    float lp = 0, lp2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // Two low-passes in a row leave only a faint rumble, which the factor 2.5 below lifts
        // again.
        lp += (noise.Next() - lp) * 0.02f;
        lp2 += (lp - lp2) * 0.05f;
        s[i] = 0.25f * Sine(hum * t) + 2.5f * lp2 * (0.6f + 0.4f * Sine(swell * t));
    }
}

// Slow minor arpeggios on a soft bell, over a drone: the menus' and levels' music.
void Music(std::vector<float>& s, int rate) {
    static const int notes[] = {-12, -9, -5, 0, -5, -9, -14, -10, -7, -2, -7, -10};  // A minor, then G
    const float length = static_cast<float>(s.size()) / rate;
    const int count = static_cast<int>(std::size(notes));
    // The notes share the clip's length evenly: 12 notes in 24 s last 2 s each.
    const float step = length / count;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // Rounding in the division could give an index one past the last note, hence the cap.
        const int n = std::min(count - 1, static_cast<int>(t / step));
        const float local = t - n * step;
        const float hz = NoteHz(notes[n]);
        // Time within the note drives both partials, so each note starts from zero phase at full
        // strength. The upper partial is slightly off the octave and dies away sooner.
        const float bell = Sine(hz * local) * std::exp(-local * 2.5f) + 0.3f * Sine(2.01f * hz * local) * std::exp(-local * 4);
        // Two octaves below A4 is 110 Hz, rounded to whole cycles over the clip so that the drone
        // meets itself when looped.
        const float drone = 0.12f * Sine(std::round(NoteHz(-24) * length) / length * t);
        s[i] = 0.3f * bell + drone;
    }
}

// A music box winding down, as the clown comes near.
void Warning(std::vector<float>& s, int rate) {
    static const int notes[] = {3, 7, 10, 7, 3, 2, -2, 2};
    const float length = static_cast<float>(s.size()) / rate;
    const int count = static_cast<int>(std::size(notes));
    const float step = length / count;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const int n = std::min(count - 1, static_cast<int>(t / step));
        const float local = t - n * step;
        // Plays the table an octave up, with the pitch swaying by up to 1% over a 2 s cycle.
        const float hz = NoteHz(notes[n] + 12) * (1.0f - 0.01f * Sine(0.5f * t));
        s[i] = 0.35f * (Sine(hz * local) + 0.25f * Sine(3.0f * hz * local)) * std::exp(-local * 3.0f);
    }
}

struct Recipe {
    const char* name;
    void (*make)(std::vector<float>&, int);
    bool loops;
};
const Recipe kRecipes[] = {
    {"footstep", Footstep, false}, {"scream", Scream, false},     {"door", Door, false},
    {"beep", Beep, false},         {"denied", Denied, false},     {"ambience", Ambience, true},
    {"music", Music, true},        {"warning", Warning, true},    {"catch", Catch, false},
    {"skitter", Skitter, true},    {"radio", Radio, true},
};

}  // namespace

const std::vector<std::string>& SynthRecipes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : kRecipes) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

bool IsSynthRecipe(std::string_view recipe) {
    return std::any_of(std::begin(kRecipes), std::end(kRecipes), [&](const Recipe& r) { return recipe == r.name; });
}

std::vector<float> Synthesize(std::string_view recipe, float seconds, int sampleRate) {
    for (const Recipe& r : kRecipes) {
        if (recipe != r.name) continue;
        // Checked before the product: past the bounds it would not fit a size, or would ask for gigabytes.
        if (!(seconds > 0 && seconds <= kMaxClipSeconds) || sampleRate <= 0 || sampleRate > kMaxClipRate) return {};
        const size_t n = static_cast<size_t>(static_cast<double>(seconds) * sampleRate);
        std::vector<float> s(n, 0.0f);
        if (n == 0) return s;
        r.make(s, sampleRate);
        Edges(s, sampleRate, r.loops ? 0.01f : 0.004f);
        for (float& v : s) v = std::clamp(v, -1.0f, 1.0f);
        return s;
    }
    return {};
}

}  // namespace nw::audio
