/*
 * Synthesises sounds by adding samples into a Buffer, and saves a buffer as a 16-bit mono WAV
 * file. The timbre functions only fill in parameters; Tone turns them into enveloped sine
 * partials, and Noise makes filtered bursts. Both write through a Buffer::Cursor, which wraps on a
 * looping buffer and drops samples outside a one-shot one. Because they add to what is there,
 * layers can be written in any order, but Echo and then Finish belong after them, as they work on
 * the whole mix.
 */
#include "Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace sfx {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// Wavetable sine: std::sin per sample and partial would make a 25 s loop take seconds.
const std::array<float, kTableSize + 1>& SineTable() {
    // Built on the first call and shared from then on; C++ runs this initialisation once even with
    // several threads.
    static const auto table = [] {
        // The extra last entry repeats the start of the cycle, so Sine can read i + 1 at the last
        // step without wrapping.
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Interpolates linearly between table entries. A phase outside the range would index outside the
// table, so callers wrap it first.
inline float Sine(double phase) {  // phase in cycles, [0, 1)
    const auto& t = SineTable();
    const double x = phase * kTableSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Turns an interval into a frequency ratio: 1200 cents give 2, an octave.
inline double Cents(double c) {
    return std::pow(2.0, c / 1200.0);
}

}  // namespace

Buffer::Buffer(int sampleRate, double seconds, bool looping)
    : rate(sampleRate), loop(looping), data(static_cast<size_t>(std::llround(seconds * sampleRate)), 0.0f) {}

// The second modulo handles negative positions: -1 in a buffer of 100 becomes 99. The buffer must
// not be empty.
size_t Buffer::Index(long long i) const {
    const long long n = static_cast<long long>(data.size());
    return static_cast<size_t>(((i % n) + n) % n);
}

void Buffer::Add(long long i, float v) {
    if (loop) {
        data[Index(i)] += v;
    } else if (i >= 0 && i < static_cast<long long>(data.size())) {
        data[static_cast<size_t>(i)] += v;
    }
}

// Note 69 is 440 Hz and 12 notes double it, so 57 gives 220 Hz.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Timbre Pluck(double decay) {
    Timbre t;
    // The third number shortens a partial's decay, so the tone darkens as it fades: with decay
    // 0.35 the fourth partial has a time constant of 0.1 s.
    t.partials = {{1, 1.0}, {2, 0.32, 1.8}, {3, 0.12, 2.6}, {4, 0.05, 3.5}};
    t.attack = 0.003;
    t.decay = decay;
    t.release = 0.06;
    return t;
}

Timbre Bell(double decay) {
    Timbre t;
    // A touch of inharmonic shimmer above the octave gives the glassy colour without any bite.
    t.partials = {{1, 1.0}, {2, 0.38, 1.5}, {3.01, 0.14, 2.2}, {4.17, 0.07, 3.0}, {5.43, 0.03, 4.0}};
    t.attack = 0.002;
    t.decay = decay;
    t.release = 0.15;
    return t;
}

Timbre Pad() {
    Timbre t;
    t.partials = {{1, 1.0, 0}, {2, 0.18, 0}, {3, 0.08, 0}};
    t.attack = 0.45;
    t.decay = 0;  // hold
    t.release = 0.9;
    // Gives two copies, 3.5 cents below and above the note, whose slow beating widens the sound.
    t.detune = 7;
    t.vibratoHz = 4.5;
    t.vibratoCents = 4;
    return t;
}

Timbre Bass() {
    Timbre t;
    t.partials = {{1, 1.0}, {2, 0.22, 1.5}, {3, 0.06, 2.0}};
    t.attack = 0.012;
    t.decay = 0.9;
    t.release = 0.12;
    return t;
}

Timbre SoftSine(double decay) {
    Timbre t;
    t.partials = {{1, 1.0}, {2, 0.08, 1.5}};
    t.attack = 0.004;
    t.decay = decay;
    t.release = 0.05;
    return t;
}

Timbre Marimba() {
    Timbre t;
    t.partials = {{1, 1.0}, {4, 0.22, 4.0}, {9.9, 0.05, 8.0}};
    t.attack = 0.002;
    t.decay = 0.22;
    t.release = 0.05;
    return t;
}

// Renders each partial, and each detuned copy of it, as a separate pass over the note. The
// envelope rises linearly, decays exponentially, then fades to zero over the release.
void Tone(Buffer& b, double start, double freq, double seconds, double gain, const Timbre& t,
          double freqEnd) {
    const double rate = b.rate;
    const long long s0 = std::llround(start * rate);
    // At least one sample, as the glide divides by it.
    const long long holdN = std::max<long long>(1, std::llround(seconds * rate));
    const long long n = holdN + std::llround(t.release * rate);
    const long long attackN = std::max<long long>(1, std::llround(t.attack * rate));
    // Factor per sample: multiplied in holdN times, it takes freq to freqEnd, in equal musical
    // steps.
    const double glide = freqEnd > 0 ? std::pow(freqEnd / freq, 1.0 / static_cast<double>(holdN)) : 1.0;
    const double nyquist = rate * 0.45;

    std::vector<double> detunes = {1.0};
    if (t.detune > 0) detunes = {Cents(-t.detune / 2), Cents(t.detune / 2)};
    // Keeps the power about the same with two copies as with one.
    const double copyLevel = 1.0 / std::sqrt(static_cast<double>(detunes.size()));
    const double vibDepth = Cents(t.vibratoCents) - 1.0;

    for (const Partial& p : t.partials) {
        // Skips partials that would come too near half the sample rate and fold back as false
        // tones. Both ends of a glide are checked. At 22050 Hz, the 9.9 partial of a 1318.5 Hz
        // note (13053 Hz) is left out.
        if (freq * p.ratio >= nyquist || (freqEnd > 0 && freqEnd * p.ratio >= nyquist)) continue;
        const double tau = t.decay > 0 ? t.decay / std::max(0.01, p.decayScale) : 0.0;
        const double decayStep = tau > 0 ? std::exp(-1.0 / (tau * rate)) : 1.0;
        for (size_t c = 0; c < detunes.size(); ++c) {
            double phase = 0.25 * static_cast<double>(c);  // copies out of phase: no doubled onset
            double vibPhase = 0.0;
            double f = freq * p.ratio * detunes[c];
            double decayEnv = 1.0;
            double releaseFrom = 0.0;
            const double releaseStep = 1.0 / static_cast<double>(std::max<long long>(1, n - holdN));
            const double level = gain * p.level * copyLevel;
            Buffer::Cursor out(b, s0);
            for (long long i = 0; i < n; ++i) {
                double env;
                if (i < attackN) {
                    env = static_cast<double>(i) / static_cast<double>(attackN);
                } else {
                    decayEnv *= decayStep;
                    env = decayEnv;
                    if (env < 1e-4) break;  // below -80 dB: inaudible, stop early
                }
                // The release starts from the level reached, so there is no jump, even when the
                // note ends during its attack: a 0.3 s note with a 0.45 s attack releases from
                // about 0.67. The minimum below lets a faster decay win.
                if (i == holdN) releaseFrom = env;
                if (i >= holdN)
                    env = std::min(env, releaseFrom * (1.0 - static_cast<double>(i - holdN) * releaseStep));
                double fi = f;
                if (t.vibratoHz > 0) {
                    vibPhase += t.vibratoHz / rate;
                    if (vibPhase >= 1.0) vibPhase -= 1.0;
                    fi *= 1.0 + vibDepth * Sine(vibPhase);
                }
                phase += fi / rate;
                if (phase >= 1.0) phase -= 1.0;
                // The glide stops with the hold; the release stays at the final pitch.
                if (i < holdN) f *= glide;
                out.Add(static_cast<float>(level * env * Sine(phase)));
            }
        }
    }
}

// Shapes white noise with a band-pass filter and an envelope. Both frequencies and q must be above
// zero, as they are used in divisions.
void Noise(Buffer& b, double start, double seconds, double gain, double fromHz, double toHz, double attack,
           double decay, double q, uint32_t seed) {
    const double rate = b.rate;
    const long long s0 = std::llround(start * rate);
    const long long n = std::max<long long>(1, std::llround(seconds * rate));
    const long long attackN = std::max<long long>(1, std::llround(attack * rate));
    // A fade of up to 5 ms at the end avoids a click when the burst is cut off before it has
    // decayed.
    const long long fadeN = std::min<long long>(n, std::llround(0.005 * rate));
    const double sweep = std::pow(toHz / fromHz, 1.0 / static_cast<double>(n));
    const double decayStep = decay > 0 ? std::exp(-1.0 / (decay * rate)) : 1.0;
    // The xorshift below would stay at zero for ever from a zero state; the added 1 prevents that
    // for seed 0.
    uint32_t x = seed * 2654435761u + 1u;
    double low = 0, band = 0, fc = fromHz, decayEnv = 1.0;
    const double damp = 1.0 / q;
    Buffer::Cursor out(b, s0);
    for (long long i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Maps the 32-bit state to the range from -1 up to, but not including, 1.
        const double white = static_cast<double>(x) / 2147483648.0 - 1.0;
        // Chamberlin state-variable filter, band-pass output; stable below a sixth of the rate.
        const double f1 = 2.0 * std::sin(kPi * std::min(fc, rate / 6.0) / rate);
        // The order matters: low uses the previous band, and high uses the new low.
        low += f1 * band;
        const double high = white - low - damp * band;
        band += f1 * high;
        fc *= sweep;
        double env =
            i < attackN ? static_cast<double>(i) / static_cast<double>(attackN) : (decayEnv *= decayStep);
        if (i >= n - fadeN) env *= static_cast<double>(n - i) / static_cast<double>(fadeN);
        out.Add(static_cast<float>(gain * env * band));
    }
}

void Kick(Buffer& b, double start, double gain) {
    Timbre t = SoftSine(0.11);
    t.attack = 0.002;
    t.release = 0.04;
    // Falls from 105 to 48 Hz in 0.16 s.
    Tone(b, start, 105.0, 0.16, gain, t, 48.0);
}

void Echo(Buffer& b, double delaySeconds, double feedback, double mix, double damping) {
    const size_t n = b.data.size();
    const size_t d = std::max<size_t>(1, static_cast<size_t>(std::llround(delaySeconds * b.rate)));
    // With a delay as long as the buffer there is nothing to repeat, and the wrapped indices below
    // need d < n.
    if (d >= n) return;
    // Kept apart from the dry signal, so the echo is computed from unchanged input and mixed in
    // only at the end.
    std::vector<float> wet(n, 0.0f);
    double lp = 0.0;
    // w[i] = lowpass(x[i - d] + feedback * w[i - d]). A loop runs the recurrence round the
    // ring a few times so the echoes of the end land, settled, at the start.
    const int passes = b.loop ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            double in;
            if (i >= d) {
                in = b.data[i - d] + feedback * wet[i - d];
            } else if (b.loop) {
                in = b.data[n - d + i] + feedback * wet[n - d + i];
            } else {
                in = 0.0;
            }
            // One-pole low-pass inside the feedback path, so each repeat is duller than the last.
            // Damping 0 lets everything through.
            lp += (1.0 - damping) * (in - lp);
            wet[i] = static_cast<float>(lp);
        }
    }
    for (size_t i = 0; i < n; ++i) b.data[i] += static_cast<float>(mix) * wet[i];
}

void Master(Buffer& b, double peakDb) {
    float peak = 0.0f;
    for (float v : b.data) peak = std::max(peak, std::fabs(v));
    // Silence has no peak to scale by; skipping it avoids a division by zero.
    if (peak > 0.0f) {
        const float k = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
        for (float& v : b.data) v *= k;
    }
}

// Scales first, then fades, so the fades can only lower the peak. A loop gets no fades, since they
// would leave a dip at the loop point.
void Finish(Buffer& b, double peakDb) {
    Master(b, peakDb);
    if (!b.loop) {
        const size_t in = std::min(b.data.size(), static_cast<size_t>(0.002 * b.rate));
        const size_t out = std::min(b.data.size(), static_cast<size_t>(0.03 * b.rate));
        for (size_t i = 0; i < in; ++i) b.data[i] *= static_cast<float>(i) / static_cast<float>(in);
        for (size_t i = 0; i < out; ++i)
            b.data[b.data.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

// Writes to a temporary file and renames it, so a failed write does not leave a partial file under
// the final name. Pass error in empty: text already in it counts as a failure.
bool WriteWav(const Buffer& b, const std::string& path, std::string& error) {
    const std::string tmp = path + ".tmp";
    SF_INFO info{};
    info.samplerate = b.rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) {
        error = "cannot write " + tmp + ": " + sf_strerror(nullptr);
        return false;
    }
    // Makes libsndfile clip samples beyond full scale instead of letting them wrap around in the
    // conversion to integers.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t frames = static_cast<sf_count_t>(b.data.size());
    const bool ok = sf_writef_float(f, b.data.data(), frames) == frames;
    if (!ok) error = "write error on " + tmp + ": " + sf_strerror(f);
    // Closing can fail too. The message is set only if the write succeeded, so the first error is
    // kept.
    if (sf_close(f) != 0 && ok) error = "cannot finish " + tmp;
    std::error_code ec;
    if (!ok || !error.empty()) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot move " + tmp + " into place: " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace sfx
