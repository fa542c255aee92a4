// A small synthesiser that writes the game's thirteen sounds as 16-bit 44.1 kHz stereo WAV files into
// <out>/Blackjack/sound/. Every random choice comes from fixed seeds, so the output is the same each run.
// The two background loops are rendered circularly: notes and reverb tails that run past the end wrap
// round to the start, so the last sample joins the first without a click.
// Usage: gen_sounds <asset dir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int SR = 44100;
constexpr double TAU = 6.283185307179586;

// Loudness of each kind of sound (LUFS, as loudness() measures it). The effects sit in bands, the button
// click quietest, then the cards, the chips and the result stings; the music sits about 8 dB under them.
constexpr double MUSIC_LUFS = -23, INTRO_LUFS = -22;
constexpr double CLICK_LUFS = -23, CARD_LUFS = -19.5, CHIP_LUFS = -17.5, STING_LUFS = -14.5,
                 LOSE_LUFS = -15.5;
// Card movements come from the shoe, on the dealer's right.
constexpr double SHOE_PAN = 0.35;

class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed) {}
    double uniform() { // [0, 1)
        mState ^= mState >> 12;
        mState ^= mState << 25;
        mState ^= mState >> 27;
        return ((mState * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
    }
    double noise() { return uniform() * 2 - 1; }

private:
    uint64_t mState;
};

double midiHz(double m) {
    return 440.0 * std::pow(2.0, (m - 69) / 12);
}

struct Buf {
    std::vector<double> l, r;
    bool loop = false;
    explicit Buf(double seconds, bool looping = false)
        : l(static_cast<size_t>(std::lround(seconds * SR))), r(l.size()), loop(looping) {}
    size_t size() const { return l.size(); }
    void add(long i, double v, double pan) { // pan -1 left .. 1 right
        if (loop) {
            long n = static_cast<long>(size());
            i = ((i % n) + n) % n;
        } else if (i < 0 || i >= static_cast<long>(size())) {
            return;
        }
        l[i] += v * std::sqrt(0.5 * (1 - pan));
        r[i] += v * std::sqrt(0.5 * (1 + pan));
    }
};

// Attack / exponential decay / release envelope.
double env(double t, double attack, double decay, double hold, double release) {
    if (t < 0)
        return 0;
    double a = t < attack ? t / attack : 1.0;
    double d = std::exp(-std::max(0.0, t - attack) / decay);
    double rel = t < hold ? 1.0 : std::max(0.0, 1.0 - (t - hold) / release);
    return a * d * rel;
}

long idx(double t) {
    return static_cast<long>(std::lround(t * SR));
}

// ---------------------------------------------------------------- biquad (RBJ)

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad bandpass(double f, double q) {
        Biquad b;
        b.setBandpass(f, q);
        return b;
    }
    void setBandpass(double f, double q) {
        double w = TAU * f / SR, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b1 = 0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    static Biquad lowpass(double f, double q) {
        Biquad b;
        double w = TAU * f / SR, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        b.b0 = (1 - c) / 2 / a0;
        b.b1 = (1 - c) / a0;
        b.b2 = (1 - c) / 2 / a0;
        b.a1 = -2 * c / a0;
        b.a2 = (1 - alpha) / a0;
        return b;
    }
    static Biquad highpass(double f, double q) {
        Biquad b;
        double w = TAU * f / SR, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        b.b0 = (1 + c) / 2 / a0;
        b.b1 = -(1 + c) / a0;
        b.b2 = (1 + c) / 2 / a0;
        b.a1 = -2 * c / a0;
        b.a2 = (1 - alpha) / a0;
        return b;
    }
    // Takes another filter's coefficients and keeps this one's state.
    void retune(const Biquad& o) {
        b0 = o.b0;
        b1 = o.b1;
        b2 = o.b2;
        a1 = o.a1;
        a2 = o.a2;
    }
    double run(double x) { // transposed direct form II
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// ---------------------------------------------------------------- instruments

// FM electric piano: warm body with a bright tine at the attack.
void epiano(Buf& b, double t0, double midi, double dur, double vel, double pan) {
    double f = midiHz(midi), len = dur + 0.25, decay = 0.9 * std::pow(2.0, -(midi - 60) / 24);
    for (long i = 0, n = idx(len); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        double e = env(t, 0.004, decay, dur, 0.22);
        double index = 0.25 + 1.3 * std::exp(-t / 0.12);
        double mod = std::sin(TAU * f * t) * index;
        double tine = 0.12 * std::exp(-t / 0.03) * std::sin(TAU * f * 7.02 * t);
        double v = std::sin(TAU * f * t + mod) + 0.35 * std::sin(TAU * 2 * f * t) * std::exp(-t / 0.4) + tine;
        b.add(idx(t0) + i, v * e * vel, pan);
    }
}

// Round plucked bass.
void bass(Buf& b, double t0, double midi, double dur, double vel) {
    double f = midiHz(midi);
    for (long i = 0, n = idx(dur + 0.08); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        double e = env(t, 0.006, 0.5, dur, 0.07) * (0.55 + 0.45 * std::exp(-t / 0.08));
        double v = std::sin(TAU * f * t) + 0.28 * std::sin(TAU * 2 * f * t) + 0.1 * std::sin(TAU * 3 * f * t);
        b.add(idx(t0) + i, std::tanh(1.4 * v) * e * vel, 0);
    }
}

// Soft pad: detuned sines with a slow swell.
void pad(Buf& b, double t0, const std::vector<double>& notes, double dur, double vel) {
    for (size_t k = 0; k < notes.size(); ++k) {
        double f = midiHz(notes[k]);
        double pan = (k % 2 ? 0.45 : -0.45);
        for (long i = 0, n = idx(dur + 0.6); i < n; ++i) {
            double t = static_cast<double>(i) / SR;
            double a = std::min(1.0, t / 0.35) * (t < dur ? 1.0 : std::max(0.0, 1 - (t - dur) / 0.6));
            double v = std::sin(TAU * f * 0.997 * t) + std::sin(TAU * f * 1.003 * t + 1.0) +
                       0.3 * std::sin(TAU * 2 * f * t);
            b.add(idx(t0) + i, v * a * vel * 0.33, pan);
        }
    }
}

// Brassy lead: harmonics with a filter-like brightness swell and delayed vibrato.
void brass(Buf& b, double t0, double midi, double dur, double vel, double pan, double vibrato = 0.25,
           double bend = 0) {
    double f0 = midiHz(midi);
    double phase = 0;
    for (long i = 0, n = idx(dur + 0.12); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        double vib = t > 0.18 ? vibrato * std::sin(TAU * 5.5 * t) * std::min(1.0, (t - 0.18) / 0.2) : 0;
        double f = f0 * std::pow(2.0, (vib + bend * std::min(1.0, t / std::max(dur, 0.01))) / 12);
        phase += TAU * f / SR;
        double bright = 0.35 + 0.65 * std::min(1.0, t / 0.06);
        double v = 0;
        for (int k = 1; k <= 8; ++k)
            v += std::sin(k * phase) * std::pow(bright, k - 1) / k;
        double e = env(t, 0.03, 3.0, dur, 0.1);
        b.add(idx(t0) + i, v * e * vel * 0.6, pan);
    }
}

// Bell / vibraphone: inharmonic partials, quick decay.
void bell(Buf& b, double t0, double midi, double dur, double vel, double pan) {
    double f = midiHz(midi);
    const double ratios[4] = {1, 2.0, 3.01, 4.17}, amps[4] = {1, 0.35, 0.18, 0.1},
                 decays[4] = {1, 0.45, 0.25, 0.15};
    for (long i = 0, n = idx(dur); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        double v = 0;
        for (int k = 0; k < 4; ++k)
            v += amps[k] * std::sin(TAU * f * ratios[k] * t) * std::exp(-t / (decays[k] * dur * 0.4));
        double a = std::min(1.0, t / 0.002) * std::min(1.0, (dur - t) / 0.05);
        b.add(idx(t0) + i, v * a * vel * (1 + 0.15 * std::sin(TAU * 5 * t)), pan);
    }
}

// The tail runs until it is 60 dB down and then fades to zero, so no kick ends in a step.
void kick(Buf& b, double t0, double vel) {
    double phase = 0;
    const double len = 0.83, fade = 0.08;
    for (long i = 0, n = idx(len); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        phase += TAU * (48 + 80 * std::exp(-t / 0.03)) / SR;
        double tail = std::min(1.0, (len - t) / fade);
        b.add(idx(t0) + i, std::sin(phase) * std::exp(-t / 0.12) * tail * vel, 0);
    }
}

void noiseHit(Buf& b, Rng& rng, double t0, double len, double decay, Biquad filter, double vel, double pan) {
    for (long i = 0, n = idx(len); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        double e = std::min(1.0, t / 0.001) * std::exp(-t / decay) * std::min(1.0, (len - t) / 0.01);
        b.add(idx(t0) + i, filter.run(rng.noise()) * e * vel, pan);
    }
}

// A ride tick around 8 kHz rather than open high-passed noise, which washes the whole top end.
void hat(Buf& b, Rng& rng, double t0, double vel, bool open = false) {
    noiseHit(b, rng, t0, open ? 0.3 : 0.08, open ? 0.09 : 0.022, Biquad::bandpass(8000, 0.9), vel, 0.3);
}
void brush(Buf& b, Rng& rng, double t0, double vel) {
    noiseHit(b, rng, t0, 0.25, 0.07, Biquad::bandpass(2600, 0.6), vel, -0.15);
}

// ---------------------------------------------------------------- mixing

struct Reverb {
    struct Comb {
        std::vector<double> buf;
        size_t pos = 0;
        double store = 0;
        double run(double x, double feedback, double damp) {
            double y = buf[pos];
            store = y * (1 - damp) + store * damp;
            buf[pos] = x + store * feedback;
            pos = (pos + 1) % buf.size();
            return y;
        }
    };
    struct Allpass {
        std::vector<double> buf;
        size_t pos = 0;
        double run(double x) {
            double y = buf[pos];
            buf[pos] = x + y * 0.5;
            pos = (pos + 1) % buf.size();
            return y - x;
        }
    };
    Comb comb[2][4];
    Allpass ap[2][2];
    Reverb() {
        const int c[4] = {1557, 1617, 1491, 1422}, a[2] = {556, 441};
        for (int ch = 0; ch < 2; ++ch) {
            for (int k = 0; k < 4; ++k)
                comb[ch][k].buf.assign(c[k] + ch * 23, 0.0);
            for (int k = 0; k < 2; ++k)
                ap[ch][k].buf.assign(a[k] + ch * 23, 0.0);
        }
    }
    double run(int ch, double x) {
        double y = 0;
        for (auto& cm : comb[ch])
            y += cm.run(x * 0.015, 0.82, 0.3);
        for (auto& a : ap[ch])
            y = a.run(y);
        return y;
    }
};

void addReverb(Buf& b, double wet) {
    Reverb rv;
    const size_t n = b.size();
    std::vector<double> outL(n), outR(n);
    // a loop runs twice so that its start hears the tail of its end
    int passes = b.loop ? 2 : 1;
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i < n; ++i) {
            outL[i] = rv.run(0, b.l[i]);
            outR[i] = rv.run(1, b.r[i]);
        }
    for (size_t i = 0; i < n; ++i) {
        b.l[i] += wet * outL[i];
        b.r[i] += wet * outR[i];
    }
}

// Loudness as a meter reads it (ITU-R BS.1770): K-weighted, 400 ms blocks with 75 % overlap, gated at
// -70 LUFS and 10 LU under the ungated level. A short sound is measured as if followed by silence, so
// its loudness counts its length as well as its level, the way a player hears a click against a chord.
double loudness(const Buf& b) {
    // K-weighting: a +4 dB shelf above 1.7 kHz, then a high-pass at 38 Hz.
    auto shelf = [] {
        Biquad f;
        const double A = std::pow(10.0, 3.999843853973347 / 40), w = TAU * 1681.974450955533 / SR;
        const double alpha = std::sin(w) / (2 * 0.7071752369554196), c = std::cos(w),
                     sa = 2 * std::sqrt(A) * alpha;
        const double a0 = (A + 1) - (A - 1) * c + sa;
        f.b0 = A * ((A + 1) + (A - 1) * c + sa) / a0;
        f.b1 = -2 * A * ((A - 1) + (A + 1) * c) / a0;
        f.b2 = A * ((A + 1) + (A - 1) * c - sa) / a0;
        f.a1 = 2 * ((A - 1) - (A + 1) * c) / a0;
        f.a2 = ((A + 1) - (A - 1) * c - sa) / a0;
        return f;
    };
    const size_t block = idx(0.4), hop = block / 4, n = std::max(b.size() + idx(0.5), block);
    std::vector<double> sq(n + 1, 0.0); // running sum of the K-weighted power of both channels
    Biquad s1[2] = {shelf(), shelf()}, s2[2] = {Biquad::highpass(38.13547087602444, 0.5003270373238773),
                                                Biquad::highpass(38.13547087602444, 0.5003270373238773)};
    for (size_t i = 0; i < n; ++i) {
        double p = 0;
        for (int ch = 0; ch < 2; ++ch) {
            double x = i < b.size() ? (ch ? b.r[i] : b.l[i]) : 0.0;
            double y = s2[ch].run(s1[ch].run(x));
            p += y * y;
        }
        sq[i + 1] = sq[i] + p;
    }
    std::vector<double> blocks;
    for (size_t s = 0; s + block <= n; s += hop)
        blocks.push_back((sq[s + block] - sq[s]) / block);
    auto lufs = [](double power) { return -0.691 + 10 * std::log10(std::max(power, 1e-20)); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double z : blocks)
            if (lufs(z) > gate) {
                sum += z;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    const double ungated = gatedMean(-70);
    return lufs(gatedMean(lufs(ungated) - 10));
}

// The highest level between samples as well as on them: 4x oversampled with a windowed sinc.
double truePeak(const Buf& b) {
    constexpr int up = 4, half = 12; // taps on each side, at the original rate
    double kernel[up][2 * half];
    for (int ph = 0; ph < up; ++ph)
        for (int k = 0; k < 2 * half; ++k) {
            double x = (k - half + 1) - static_cast<double>(ph) / up;
            double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
            double w = 0.5 + 0.5 * std::cos(M_PI * x / half);
            kernel[ph][k] = sinc * w;
        }
    double top = 0;
    for (const auto* ch : {&b.l, &b.r}) {
        const auto& v = *ch;
        const long n = static_cast<long>(v.size());
        for (long i = 0; i < n; ++i)
            for (int ph = 0; ph < up; ++ph) {
                double y = 0;
                for (int k = 0; k < 2 * half; ++k) {
                    long j = i + k - half + 1;
                    if (j >= 0 && j < n)
                        y += v[j] * kernel[ph][k];
                }
                top = std::max(top, std::fabs(y));
            }
    }
    return top;
}

// A look-ahead peak limiter: the gain dips smoothly ahead of a peak over a ceiling and recovers over
// 40 ms, so loud transients are held under the ceiling without the crackle of clipping.
void limit(Buf& b, double ceiling) {
    const size_t n = b.size(), look = idx(0.0015);
    std::vector<double> need(n);
    for (size_t i = 0; i < n; ++i) {
        double a = std::max(std::fabs(b.l[i]), std::fabs(b.r[i]));
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    std::vector<double> gain(n, 1.0);
    for (size_t i = 0; i < n; ++i) { // the lowest need within the look-ahead window on either side
        double g = 1.0;
        for (size_t j = i >= look ? i - look : 0; j < std::min(n, i + look + 1); ++j)
            g = std::min(g, need[j]);
        gain[i] = g;
    }
    const double release = 1 - std::exp(-1.0 / (0.04 * SR));
    double g = 1.0;
    for (size_t i = 0; i < n; ++i) {
        g = gain[i] < g ? gain[i] : g + (gain[i] - g) * release;
        b.l[i] *= g;
        b.r[i] *= g;
    }
}

// Brings a sound to its loudness (LUFS) and keeps its true peak at or below -1.2 dBTP (a little under
// the -1 dBTP the packaged sounds are held to, for the rounding to 16 bits).
void normalise(Buf& b, double targetLufs) {
    const double ceiling = std::pow(10.0, -1.2 / 20);
    for (int pass = 0; pass < 3; ++pass) {
        const double gain = std::pow(10.0, (targetLufs - loudness(b)) / 20);
        for (size_t i = 0; i < b.size(); ++i) {
            b.l[i] *= gain;
            b.r[i] *= gain;
        }
        limit(b, ceiling * 0.94);
    }
    const double peak = truePeak(b);
    if (peak > ceiling)
        for (size_t i = 0; i < b.size(); ++i) {
            b.l[i] *= ceiling / peak;
            b.r[i] *= ceiling / peak;
        }
}

void fadeEdges(Buf& b, double inSec, double outSec) {
    const size_t n = b.size(), fi = idx(inSec), fo = idx(outSec);
    for (size_t i = 0; i < std::min(fi, n); ++i) {
        b.l[i] *= static_cast<double>(i) / fi;
        b.r[i] *= static_cast<double>(i) / fi;
    }
    for (size_t i = 0; i < std::min(fo, n); ++i) {
        double g = static_cast<double>(i) / fo;
        b.l[n - 1 - i] *= g;
        b.r[n - 1 - i] *= g;
    }
}

void writeWav(const std::string& dir, const std::string& name, const Buf& b) {
    std::filesystem::create_directories(dir);
    std::string path = dir + "/" + name + ".wav";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    const uint32_t frames = static_cast<uint32_t>(b.size()), dataBytes = frames * 4;
    auto u32 = [f](uint32_t v) {
        unsigned char c[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(c, 1, 4, f);
    };
    auto u16 = [f](uint16_t v) {
        unsigned char c[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(c, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(SR);
    u32(SR * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    std::vector<unsigned char> pcm(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const double s[2] = {b.l[i], b.r[i]};
        for (int ch = 0; ch < 2; ++ch) {
            long v = std::lround(std::clamp(s[ch], -1.0, 1.0) * 32767);
            uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
            pcm[i * 4 + ch * 2] = static_cast<unsigned char>(u);
            pcm[i * 4 + ch * 2 + 1] = static_cast<unsigned char>(u >> 8);
        }
    }
    std::fwrite(pcm.data(), 1, pcm.size(), f);
    std::fclose(f);
}

// ---------------------------------------------------------------- music

struct Chord {
    int root;                 // bass note (MIDI)
    std::vector<int> voicing; // comping notes (MIDI)
    std::vector<int> scale;   // melody notes that fit
};

// Lounge swing, 100 bpm, 16 bars: the table's background loop.
Buf backgroundLoop() {
    const double beat = 0.6, bar = 4 * beat;
    const std::vector<Chord> chords = {
        {48, {52, 55, 59, 62}, {72, 74, 76, 79, 83}}, // Cmaj9
        {45, {55, 60, 64, 67}, {72, 74, 76, 79, 81}}, // Am9
        {50, {53, 57, 60, 64}, {72, 74, 77, 81, 84}}, // Dm9
        {43, {53, 57, 59, 64}, {71, 74, 77, 79, 81}}, // G13
        {52, {55, 59, 62, 66}, {71, 74, 76, 79, 83}}, // Em9
        {45, {55, 59, 61, 66}, {73, 76, 78, 79, 81}}, // A13
        {50, {53, 57, 60, 64}, {72, 74, 77, 81, 84}}, // Dm9
        {43, {53, 57, 59, 64}, {71, 74, 77, 79, 83}}, // G13
        {41, {52, 57, 60, 64}, {72, 76, 77, 79, 81}}, // Fmaj7
        {41, {51, 56, 60, 63}, {72, 75, 77, 79, 80}}, // Fm9
        {52, {55, 59, 62, 67}, {71, 74, 76, 79, 83}}, // Em7
        {45, {55, 59, 61, 66}, {73, 76, 78, 79, 81}}, // A13
        {50, {53, 57, 60, 64}, {72, 74, 77, 81, 84}}, // Dm9
        {43, {53, 57, 59, 64}, {71, 74, 77, 79, 81}}, // G13
        {48, {52, 55, 59, 62}, {72, 74, 76, 79, 83}}, // Cmaj9
        {43, {53, 56, 59, 63}, {71, 74, 75, 79, 80}}, // G7b9 (turnaround to the top)
    };
    Buf b(chords.size() * bar, true);
    Rng rng(0xB6C0FFEEull), drums(0xD5D5ull);
    const double swing = beat * 2.0 / 3; // the off-beat eighth of a swung beat
    for (size_t k = 0; k < chords.size(); ++k) {
        const Chord& c = chords[k];
        const Chord& next = chords[(k + 1) % chords.size()];
        double t = k * bar;
        // comping: on one and on the "and" of two, sometimes on four
        for (int n : c.voicing) {
            epiano(b, t, n, beat * 1.3, 0.12, (n % 2 ? 0.3 : -0.2));
            epiano(b, t + beat + swing, n, beat * 0.6, 0.09, (n % 2 ? 0.3 : -0.2));
            if (k % 2)
                epiano(b, t + 3 * beat + swing, n, beat * 0.4, 0.07, (n % 2 ? 0.3 : -0.2));
        }
        // walking bass: root, a chord tone, another, then a half step into the next root
        const int walk[4] = {c.root, c.root + (k % 2 ? 7 : 4), c.root + (k % 2 ? 9 : 7),
                             next.root + ((k % 3) == 0 ? -1 : 1)};
        for (int q = 0; q < 4; ++q)
            bass(b, t + q * beat, walk[q], beat * 0.85, q == 0 ? 0.42 : 0.34);
        // drums: ride on every beat and the swung "a", brushes on two and four, a soft kick on one
        for (int q = 0; q < 4; ++q) {
            hat(b, drums, t + q * beat, 0.10 + (q % 2) * 0.03);
            if (q % 2)
                hat(b, drums, t + q * beat + swing, 0.07);
        }
        brush(b, drums, t + beat, 0.16);
        brush(b, drums, t + 3 * beat, 0.16);
        kick(b, t, 0.3);
        kick(b, t + 2 * beat, 0.18);
        // melody: a vibraphone phrase over bars 1-4 and 9-12 of each eight, answered more sparsely
        const bool busy = (k % 8) < 4;
        const double rhythm[2][6] = {{0, 1, 1 + 2.0 / 3, 2, 3, 3 + 2.0 / 3}, {0, 1.5, 2, -1, -1, -1}};
        int last = 2;
        for (double r : rhythm[busy ? 0 : 1]) {
            if (r < 0 || rng.uniform() < 0.18)
                continue;
            int step = static_cast<int>(rng.uniform() * 3) - 1;
            last = std::clamp(last + step, 0, 4);
            double len = busy ? beat * 0.9 : beat * 1.6;
            bell(b, t + r * beat, c.scale[last], len * 1.8, 0.16, 0.15);
        }
    }
    addReverb(b, 0.9);
    normalise(b, MUSIC_LUFS);
    return b;
}

// Tense A-minor pulse for the insurance decision, 90 bpm, 8 bars.
Buf insuranceLoop() {
    const double beat = 60.0 / 90, bar = 4 * beat;
    const int roots[8] = {45, 41, 50, 40, 45, 41, 47, 40};
    const std::vector<std::vector<double>> pads = {{57, 60, 64}, {57, 60, 65}, {57, 62, 65}, {56, 59, 64},
                                                   {57, 60, 64}, {57, 60, 65}, {57, 62, 65}, {56, 59, 62}};
    const int motif[8] = {76, 74, 72, 71, 72, 71, 69, 68};
    Buf b(8 * bar, true);
    Rng drums(0x1A5Dull);
    for (int k = 0; k < 8; ++k) {
        double t = k * bar;
        pad(b, t, pads[k], bar, 0.14);
        for (int e = 0; e < 8; ++e) // pulsing eighths
            bass(b, t + e * beat / 2, roots[k] + (e % 4 == 3 ? 12 : 0), beat * 0.35, e % 2 ? 0.22 : 0.32);
        for (int q = 0; q < 4; ++q) { // a ticking clock
            hat(b, drums, t + q * beat, 0.11);
            hat(b, drums, t + q * beat + beat / 2, 0.05);
        }
        kick(b, t, 0.35);
        kick(b, t + 2 * beat, 0.25);
        bell(b, t + 2 * beat, motif[k], beat * 2.5, 0.13, -0.2);
    }
    addReverb(b, 0.8);
    normalise(b, MUSIC_LUFS);
    return b;
}

Buf intro() {
    Buf b(3.2); // ends while the chord still sounds: the table music comes in under its last moment
    Rng drums(0x17ull);
    const double s = 0.16;
    const int pickup[4] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) {
        brass(b, i * s, pickup[i], s * 0.9, 0.32, -0.1, 0);
        bell(b, i * s, pickup[i] + 12, 0.6, 0.08, 0.3);
    }
    brass(b, 4 * s, 84, 2.1, 0.34, 0, 0.2);
    brass(b, 4 * s, 76, 2.1, 0.22, -0.3, 0.15);
    brass(b, 4 * s, 79, 2.1, 0.22, 0.3, 0.15);
    pad(b, 4 * s, {48, 55, 64, 67, 72}, 2.2, 0.2);
    bass(b, 4 * s, 36, 2.0, 0.45);
    for (int n : {72, 76, 79, 84, 88, 91})
        bell(b, 4 * s + (n - 72) * 0.012, n, 1.6, 0.06, (n % 2 ? 0.5 : -0.5));
    kick(b, 4 * s, 0.6);
    hat(b, drums, 4 * s, 0.25, true);
    noiseHit(b, drums, 4 * s, 1.2, 0.35, Biquad::bandpass(7500, 0.8), 0.035, 0.2); // a soft cymbal
    addReverb(b, 1.0);
    // The tune ends with its reverb, not with silence: the loop follows the moment it ends.
    fadeEdges(b, 0.002, 0.15);
    normalise(b, INTRO_LUFS);
    return b;
}

Buf winTune() {
    Buf b(2.6);
    Rng drums(0x3117ull);
    const int run[6] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
        bell(b, i * 0.08, run[i], 0.9, 0.2, -0.4 + i * 0.16);
        epiano(b, i * 0.08, run[i] - 12, 0.2, 0.1, 0);
    }
    const double hit = 0.55;
    for (int n : {72, 76, 79, 84})
        brass(b, hit, n, 1.3, 0.2, (n % 2 ? 0.3 : -0.3), 0.2);
    pad(b, hit, {60, 64, 67, 71}, 1.3, 0.14);
    bass(b, hit, 36, 1.2, 0.4);
    kick(b, hit, 0.55);
    hat(b, drums, hit, 0.22, true);
    for (int i = 0; i < 4; ++i)
        bell(b, hit + 0.3 + i * 0.1, 96 - (i % 2) * 5, 0.5, 0.05, (i % 2 ? 0.6 : -0.6));
    addReverb(b, 1.0);
    fadeEdges(b, 0.002, 0.35);
    normalise(b, STING_LUFS);
    return b;
}

// A lost hand is answered softly: two falling electric-piano chords and a low note, over in a second.
Buf loseTune() {
    Buf b(1.6);
    for (int n : {64, 67, 71})
        epiano(b, 0.0, n, 0.35, 0.11, (n % 2 ? 0.25 : -0.25));
    for (int n : {62, 65, 69})
        epiano(b, 0.3, n, 0.7, 0.1, (n % 2 ? 0.25 : -0.25));
    bass(b, 0.3, 38, 0.7, 0.25);
    addReverb(b, 0.7);
    fadeEdges(b, 0.002, 0.3);
    normalise(b, LOSE_LUFS);
    return b;
}

// ---------------------------------------------------------------- effects

Buf blackjackFx() {
    Buf b(1.5);
    Rng rng(0xB1ull);
    const int run[5] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; ++i)
        bell(b, i * 0.055, run[i], 1.0, 0.22, -0.5 + i * 0.25);
    for (int n : {72, 76, 79, 83})
        epiano(b, 0.28, n, 0.7, 0.12, 0);
    for (int i = 0; i < 12; ++i) // sparkle
        bell(b, 0.3 + rng.uniform() * 0.8, 96 + static_cast<int>(rng.uniform() * 12), 0.25, 0.04,
             rng.noise() * 0.8);
    addReverb(b, 0.8);
    fadeEdges(b, 0.001, 0.25);
    normalise(b, STING_LUFS);
    return b;
}

// A variation of a table sound: its own random seed and a pitch a few per cent off the first, so that
// repeated deals and bets do not sound like one sample played again.
struct Variant {
    uint64_t seed;
    double pitch;
};
constexpr Variant CARD_VARIANTS[4] = {{0xC4ull, 1.0}, {0xC5ull, 0.96}, {0xC6ull, 1.04}, {0xC7ull, 0.98}};
constexpr Variant CHIP_VARIANTS[4] = {{0xC41ull, 1.0}, {0xC42ull, 1.05}, {0xC43ull, 0.95}, {0xC44ull, 1.02}};

// A card sliding out of the shoe over felt: low-passed noise whose brightness falls a little as the card
// slows (no rising sweep), then a soft landing, a muffled pat with a hint of body.
Buf cardMove(const Variant& v) {
    Buf b(0.28);
    Rng rng(v.seed);
    const double slide = 0.13 + 0.04 * rng.uniform(), land = slide - 0.01;
    Biquad lp = Biquad::lowpass(2600 * v.pitch, 0.6), lp2 = Biquad::lowpass(2600 * v.pitch, 0.6);
    Biquad hp = Biquad::highpass(350, 0.7);
    for (long i = 0, n = idx(slide + 0.02); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        if (i % 32 == 0) { // new coefficients, the filters' state kept: no step in the sound
            const double f = (2600 - 900 * (t / slide)) * v.pitch;
            lp.retune(Biquad::lowpass(f, 0.6));
            lp2.retune(Biquad::lowpass(f, 0.6));
        }
        double e = std::min(1.0, t / 0.02) * (0.75 + 0.25 * std::sin(M_PI * std::min(1.0, t / slide))) *
                   std::min(1.0, std::max(0.0, (slide + 0.02 - t) / 0.03));
        b.add(i, hp.run(lp2.run(lp.run(rng.noise()))) * e * 0.8, SHOE_PAN);
    }
    noiseHit(b, rng, land, 0.06, 0.012, Biquad::lowpass(900 * v.pitch, 0.7), 0.9, SHOE_PAN * 0.6);
    for (long i = 0, n = idx(0.04); i < n; ++i) { // the card's body meeting the felt
        double t = static_cast<double>(i) / SR;
        double e = std::min(1.0, t / 0.002) * std::exp(-t / 0.008) * std::min(1.0, (0.04 - t) / 0.01);
        b.add(idx(land) + i, std::sin(TAU * 170 * v.pitch * t) * e * 0.35, SHOE_PAN * 0.6);
    }
    fadeEdges(b, 0.001, 0.02);
    normalise(b, CARD_LUFS);
    return b;
}

// A card turned over: a papery snap as the edge lifts and a soft slap as the face meets the felt.
Buf cardFlip(const Variant& v) {
    Buf b(0.17);
    Rng rng(v.seed ^ 0xF1ull);
    noiseHit(b, rng, 0.0, 0.05, 0.008, Biquad::bandpass(2200 * v.pitch, 1.0), 0.8, -0.1);
    noiseHit(b, rng, 0.05, 0.08, 0.014, Biquad::lowpass(1400 * v.pitch, 0.7), 1.3, 0.1);
    for (long i = 0, n = idx(0.06); i < n; ++i) { // papery body
        double t = static_cast<double>(i) / SR;
        double e = std::exp(-t / 0.012) * std::min(1.0, (0.06 - t) / 0.01);
        b.add(idx(0.05) + i, std::sin(TAU * 190 * v.pitch * t) * e * 0.45, 0);
    }
    fadeEdges(b, 0.001, 0.02);
    normalise(b, CARD_LUFS);
    return b;
}

// A clay chip set down on another: a dull knock, its energy between 1 and 4 kHz, ringing for a few
// milliseconds, over a soft low thud. Clay damps quickly; glass or ceramic would ring on up high.
void knock(Buf& b, Rng& rng, double t0, double vel, double pan, double pitch) {
    const double f = (1500 + 500 * rng.uniform()) * pitch;
    const double ratios[3] = {1, 1.48, 2.05}, amps[3] = {1, 0.55, 0.25}, decays[3] = {0.012, 0.008, 0.005};
    const double len = 0.05;
    for (long i = 0, n = idx(len); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        double v = 0;
        for (int k = 0; k < 3; ++k)
            v += amps[k] * std::sin(TAU * f * ratios[k] * t + k) * std::exp(-t / decays[k]);
        v += 0.5 * std::sin(TAU * 420 * pitch * t) * std::exp(-t / 0.008); // the body of the stack
        double e = std::min(1.0, t / 0.001) * std::min(1.0, (len - t) / 0.01);
        b.add(idx(t0) + i, v * e * vel * 0.5, pan);
    }
    noiseHit(b, rng, t0, 0.015, 0.002, Biquad::bandpass(2400 * pitch, 1.2), vel * 0.4, pan);
}

// A bet placed: two or three chips knocking onto the stack, the last settling.
Buf chipMove(const Variant& v) {
    Buf b(0.26);
    Rng rng(v.seed);
    double t = 0;
    const int hits = 4 + static_cast<int>(rng.uniform() * 2);
    for (int i = 0; i < hits; ++i) {
        knock(b, rng, t, i == 0 ? 1.0 : 0.55 + 0.3 * rng.uniform(), rng.noise() * 0.2, v.pitch);
        t += 0.028 + 0.03 * rng.uniform();
    }
    fadeEdges(b, 0.0005, 0.03);
    normalise(b, CHIP_LUFS);
    return b;
}

// Winnings pushed over: a stack sliding on felt and its chips knocking together as it stops.
Buf chipGet(const Variant& v) {
    Buf b(0.5);
    Rng rng(v.seed ^ 0x6E7ull);
    Biquad lp = Biquad::lowpass(1800 * v.pitch, 0.7), hp = Biquad::highpass(300, 0.7);
    for (long i = 0, n = idx(0.16); i < n; ++i) { // the slide
        double t = static_cast<double>(i) / SR;
        double e = std::min(1.0, t / 0.03) * std::min(1.0, (0.16 - t) / 0.04);
        b.add(i, hp.run(lp.run(rng.noise())) * e * 0.25, 0);
    }
    double t = 0.12;
    for (int i = 0; i < 7; ++i) {
        knock(b, rng, t, 1.0 - i * 0.09, rng.noise() * 0.4, v.pitch);
        t += 0.018 + rng.uniform() * 0.03;
    }
    addReverb(b, 0.25);
    fadeEdges(b, 0.0005, 0.08);
    normalise(b, CHIP_LUFS);
    return b;
}

Buf click() {
    Buf b(0.07);
    Rng rng(0xC11ull);
    double phase = 0;
    for (long i = 0, n = idx(0.06); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        phase += TAU * (1400 + 900 * std::exp(-t / 0.004)) / SR;
        b.add(i,
              (std::sin(phase) * std::exp(-t / 0.010) + 0.5 * std::sin(TAU * 620 * t) * std::exp(-t / 0.006)),
              0);
    }
    noiseHit(b, rng, 0, 0.01, 0.0015, Biquad::bandpass(4000, 0.9), 0.6, 0);
    fadeEdges(b, 0.0005, 0.01);
    normalise(b, CLICK_LUFS);
    return b;
}

// With the lose tune: the dealer gathering the lost cards, a soft double swish across the felt.
Buf grunt() {
    Buf b(0.42);
    Rng rng(0x6247ull);
    Biquad lp = Biquad::lowpass(1500, 0.6), hp = Biquad::highpass(250, 0.7);
    for (int k = 0; k < 2; ++k) {
        const double t0 = k * 0.17, len = 0.2;
        for (long i = 0, n = idx(len); i < n; ++i) {
            double t = static_cast<double>(i) / SR;
            double e = std::sin(M_PI * t / len);
            b.add(idx(t0) + i, hp.run(lp.run(rng.noise())) * e * e * (k ? 0.6 : 1.0), -0.3 + 0.4 * k);
        }
    }
    fadeEdges(b, 0.002, 0.03);
    normalise(b, CARD_LUFS - 2);
    return b;
}

// Pointer-over blip: a soft rising glide.
Buf over() {
    Buf b(0.12);
    double phase = 0;
    for (long i = 0, n = idx(0.11); i < n; ++i) {
        double t = static_cast<double>(i) / SR;
        phase += TAU * (880 + 440 * std::min(1.0, t / 0.05)) / SR;
        double e = std::min(1.0, t / 0.005) * std::exp(-t / 0.03);
        b.add(i, (std::sin(phase) + 0.2 * std::sin(2 * phase)) * e, 0);
    }
    fadeEdges(b, 0.0005, 0.01);
    normalise(b, CLICK_LUFS);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <asset dir>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/Blackjack/sound";
    writeWav(dir, "intro", intro());
    writeWav(dir, "bg", backgroundLoop());
    writeWav(dir, "bj", blackjackFx());
    writeWav(dir, "win", winTune());
    writeWav(dir, "lose", loseTune());
    // The card and chip sounds come in variations: the first under the registered name, the others as
    // name_2, name_3, ... beside it; the sound manager picks one at random each time.
    auto variations = [&](const char* name, auto make, const Variant* variants, int count) {
        for (int i = 0; i < count; ++i)
            writeWav(dir, i ? std::string(name) + "_" + std::to_string(i + 1) : std::string(name),
                     make(variants[i]));
    };
    variations("cmove", cardMove, CARD_VARIANTS, 4);
    variations("cflip", cardFlip, CARD_VARIANTS, 4);
    variations("chipmove", chipMove, CHIP_VARIANTS, 4);
    variations("chipget", chipGet, CHIP_VARIANTS, 3);
    writeWav(dir, "mo", over());
    writeWav(dir, "click", click());
    writeWav(dir, "bgb", insuranceLoop());
    writeWav(dir, "Grunt", grunt());
    return 0;
}
