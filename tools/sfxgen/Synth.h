#pragma once

// A tiny additive synthesiser for the game's generated sounds: wavetable sine partials with
// simple envelopes, filtered noise, and an echo. Everything is deterministic so a rebuild
// produces byte-identical files.

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

// A mono sample buffer. A looping buffer wraps everything written past its end around to the
// start, so tails of the last notes ring into the first bar and the loop point is seamless.
struct Buffer {
    int rate = 44100;
    bool loop = false;
    std::vector<float> data;

    Buffer(int sampleRate, double seconds, bool looping);
    size_t Index(long long i) const;  // wraps for loops; caller checks bounds otherwise
    void Add(long long i, float v);

    // Sequential writer from a start sample: avoids a modulo per sample in the inner loops.
    struct Cursor {
        Buffer& b;
        long long pos;  // absolute sample, may be negative or past the end before wrapping
        size_t idx;
        Cursor(Buffer& buf, long long start) : b(buf), pos(start), idx(buf.loop ? buf.Index(start) : 0) {}
        void Add(float v) {
            if (b.loop) {
                b.data[idx] += v;
                if (++idx == b.data.size()) idx = 0;
            } else {
                if (pos >= 0 && pos < static_cast<long long>(b.data.size()))
                    b.data[static_cast<size_t>(pos)] += v;
            }
            ++pos;
        }
    };
    double Seconds() const { return static_cast<double>(data.size()) / rate; }
};

// One partial of a timbre: frequency ratio, relative level, and how much faster than the
// fundamental it dies away (1 = same).
struct Partial {
    double ratio;
    double level;
    double decayScale = 1.0;
};

struct Timbre {
    std::vector<Partial> partials;
    double attack = 0.005;  // seconds, linear rise
    double decay = 0.4;     // seconds, exponential time constant after the attack (0 = hold)
    double release = 0.05;  // seconds, linear fade after the note's length
    double detune = 0.0;    // cents; a second, detuned copy of every partial for width
    double vibratoHz = 0.0, vibratoCents = 0.0;
};

// Built-in timbres.
Timbre Pluck(double decay = 0.35);
Timbre Bell(double decay = 0.6);
Timbre Pad();
Timbre Bass();
Timbre SoftSine(double decay = 0.3);
Timbre Marimba();

// A note of `seconds` (plus the timbre's release) starting at `start`, gliding exponentially
// from `freq` to `freqEnd` (0 = no glide) over its length.
void Tone(Buffer& b, double start, double freq, double seconds, double gain, const Timbre& t,
          double freqEnd = 0.0);

// Band-passed noise burst with a sweeping centre frequency: shakers, whooshes, soft ticks.
void Noise(Buffer& b, double start, double seconds, double gain, double fromHz, double toHz, double attack,
           double decay, double q = 0.7, uint32_t seed = 1);

// A soft kick: a sine that drops in pitch.
void Kick(Buffer& b, double start, double gain);

// Feedback echo mixed into the buffer; on a looping buffer the echo wraps around as well.
void Echo(Buffer& b, double delaySeconds, double feedback, double mix, double damping = 0.3);

// Scale so the peak is at `peakDb` dBFS; short fades at the ends of a one-shot clip.
void Finish(Buffer& b, double peakDb);

// The peak every generated clip is mastered to, and the scaling that puts it there (the
// clip's own Finish level sets only its shape; a silent clip stays silent).
constexpr double kMasterPeakDb = -1.0;
void Master(Buffer& b, double peakDb);

double Midi(double note);  // MIDI note number to Hz

bool WriteWav(const Buffer& b, const std::string& path, std::string& error);

}  // namespace sfx
