// Background music: short, quiet loops built from a chord progression (pad, bass, arpeggio),
// a generated pentatonic melody and light percussion. Each loop is rendered into a ring so
// that the release of the last bar rings into the first: the loop point has no seam.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Sounds.h"

namespace sfx {

namespace {

// Samples per second for the loops. Tone drops partials at or above 0.45 of this rate, so nothing
// from 9922.5 Hz up is synthesised.
constexpr int kRate = 22050;

// The songs below fill this struct by position, so reordering or inserting a field shifts their
// values. Melody and Render divide by the sizes of chords and scale, so neither may be empty.
struct Song {
    // Besides the tempo, this decides whether a song with a kick gets a second one per bar: Render
    // adds it from 88 up.
    int bpm;
    int bars;
    int key;                               // MIDI note of the key's root
    // Bars cycle through this list, so it may be shorter than the song. Each chord needs at least
    // three tones, because the arpeggios index that far. Values past 11 are fine: Render folds
    // them by octaves and Melody compares them modulo 12.
    std::vector<std::vector<int>> chords;  // one per bar, semitones above the key, root first
    // Starts with 0: the closing note of the melody is the first scale step and is meant to be the
    // root.
    std::vector<int> scale;                // melody scale, semitones above the key
    int arpStyle;                          // 0 eighths up and down, 1 broken quarters, 2 sparse
    bool kick;
    bool shaker;
    Timbre lead;
    Timbre arp;
    // Start state of the melody generator. Changing it, or the number or order of the draws in
    // Melody, gives a different tune.
    uint32_t seed;
};

// Small deterministic generator: the melodies must not change from build to build.
struct Lcg {
    uint32_t s;
    uint32_t Next() { return s = s * 1664525u + 1013904223u; }
    // Drops the low 8 bits before the modulo, since the low bits of a generator modulo a power of
    // two repeat after short periods. n must be positive.
    int Range(int n) { return static_cast<int>((Next() >> 8) % static_cast<uint32_t>(n)); }
};

// Shifts by whole octaves, so the pitch class stays the same: 74 with lo 53 becomes 62.
int Wrap(int note, int lo) {  // move into [lo, lo + 12)
    while (note < lo) note += 12;
    while (note >= lo + 12) note -= 12;
    return note;
}

struct MelodyNote {
    int eighth;  // position in the bar
    int length;  // in eighths
    // Zero or more. In a five-note scale, 7 means step 2 one octave up.
    int degree;  // index into the scale, across octaves
};

// Returns one list of notes per bar, made by a random walk over scale degrees. The first half is
// composed and the second half copies it, except for a newly made last bar.
std::vector<std::vector<MelodyNote>> Melody(const Song& s) {
    // Rhythms in eighths: calm, with room to breathe.
    static const std::vector<std::vector<std::pair<int, int>>> rhythms = {
        {{0, 2}, {2, 2}, {4, 3}}, {{0, 3}, {3, 1}, {4, 4}}, {{0, 1}, {1, 1}, {2, 2}, {4, 4}},
        {{0, 4}, {4, 4}},         {{2, 2}, {4, 2}, {6, 2}}, {{0, 2}, {4, 2}, {6, 1}, {7, 1}},
    };
    const int len = static_cast<int>(s.scale.size());
    // Folds any degree into one octave of the scale: with five notes, degree 6 is step 1.
    auto pitchClass = [&](int d) { return (s.scale[static_cast<size_t>(((d % len) + len) % len)]) % 12; };
    // Compares pitch classes, so the octave does not matter. In the major pentatonic, degree 6 is
    // 2 semitones up and matches the 14 in {7, 11, 14}.
    auto inChord = [&](int d, const std::vector<int>& chord) {
        for (int c : chord)
            if (c % 12 == pitchClass(d)) return true;
        return false;
    };

    Lcg rng{s.seed};
    std::vector<std::vector<MelodyNote>> bars(static_cast<size_t>(s.bars));
    int d = len;  // the root, an octave above the melody's base
    // Captures by reference: rng and d carry on from one call to the next, so the order of the
    // calls shapes the tune. The new last bar walks on from where the first half stopped, not from
    // the copied bar before it.
    auto makeBar = [&](int bar, bool last) {
        const auto& chord = s.chords[static_cast<size_t>(bar) % s.chords.size()];
        const auto& rhythm = rhythms[static_cast<size_t>(rng.Range(static_cast<int>(rhythms.size())))];
        std::vector<MelodyNote> notes;
        for (auto [pos, length] : rhythm) {
            // The steps balance around zero, and four of the seven are single steps, so the line
            // moves mostly by neighbours without drifting one way.
            static const int steps[] = {-2, -1, -1, 0, 1, 1, 2};
            // The floor of 1 keeps the d - 1 tried below from going negative. The chord correction
            // may still move d to 0 or to len * 2 + 1, and the next note is clamped again.
            d = std::clamp(d + steps[rng.Range(7)], 1, len * 2);
            // Positions 0 and 4 are the first and third beats. With chord {7, 11, 14} in the major
            // pentatonic, degree 5 (semitone 0) does not fit, but 6 (semitone 2) does, so d
            // becomes 6. If neither neighbour fits, the note stays where it is.
            if (pos % 4 == 0 && !inChord(d, chord)) {
                // Strong beats sit on a chord tone: try the nearer neighbour first.
                if (inChord(d + 1, chord))
                    ++d;
                else if (inChord(d - 1, chord))
                    --d;
            }
            notes.push_back({pos, length, d});
        }
        if (last) {  // end the phrase on the root, held, leading back to the start
            // Replaces the notes just drawn, but starts from the d they led to. In a five-note
            // scale, d = 7 gives degrees 7, 6, 5 at eighths 0, 2 and 4.
            notes = {{0, 2, d}, {2, 2, std::max(1, d - 1)}, {4, 4, len}};
            d = len;
        }
        bars[static_cast<size_t>(bar)] = notes;
    };
    // A four-bar phrase, repeated with a new ending: the loop sounds composed, not random.
    const int half = s.bars / 2;
    for (int bar = 0; bar < half; ++bar) makeBar(bar, false);
    for (int bar = half; bar < s.bars; ++bar) {
        if (bar < s.bars - 1) {
            // Copied notes were fitted to the chords of the first half. Eight bars over four
            // chords, or ten over five, meet the same chords again here.
            bars[static_cast<size_t>(bar)] = bars[static_cast<size_t>(bar - half)];
        } else {
            makeBar(bar, true);
        }
    }
    return bars;
}

// Adds the layers bar by bar into one looping buffer, then applies echo and level to the whole
// mix. Notes that run past the last bar wrap to the start.
Buffer Render(const Song& s) {
    // Rounding the beat to whole samples makes bars and loop whole as well, so the wrap falls
    // exactly on a beat. At 92 bpm a beat is 14380 samples instead of 14380.43.
    const long long beatN = std::llround(kRate * 60.0 / s.bpm);
    const double beat = static_cast<double>(beatN) / kRate;  // exact in samples
    const double bar = 4 * beat;
    const double eighth = beat / 2;
    Buffer b(kRate, s.bars * bar, true);
    const auto melody = Melody(s);
    const int len = static_cast<int>(s.scale.size());

    for (int k = 0; k < s.bars; ++k) {
        const auto& chord = s.chords[static_cast<size_t>(k) % s.chords.size()];
        const double t0 = k * bar;

        // Folding the tones into 53 to 64 keeps successive chords close together: with key 55, {5,
        // 9, 12} sounds as 60, 64, 55. The pad's 0.9 s release runs 0.75 s into the next bar,
        // under the slow attack of the next chord.
        for (int c : chord) Tone(b, t0, Midi(Wrap(s.key + c, 53)), bar - 0.15, 0.055, Pad());

        // Uses the chord's first entry, so the order within a chord matters here, unlike for pad
        // and arpeggio.
        const int root = Wrap(s.key + chord[0], 36);
        Tone(b, t0, Midi(root), 1.6 * beat, 0.22, Bass());
        Tone(b, t0 + 2 * beat, Midi(root), 1.4 * beat, 0.18, Bass());

        std::vector<int> up;
        for (int c : chord) up.push_back(Wrap(s.key + c, 67));
        // Folding can break the rising order, so sort before adding the octave. With key 60, {5,
        // 9, 12} folds to 77, 69, 72 and ends up as 69, 72, 77, 81.
        std::sort(up.begin(), up.end());
        up.push_back(up[0] + 12);
        if (s.arpStyle == 0) {
            // Index 3 is the added octave for a three-note chord, but the fourth chord tone for a
            // four-note one, whose octave copy then stays silent.
            static const int order[] = {0, 1, 2, 3, 2, 1, 2, 1};
            for (int i = 0; i < 8; ++i)
                Tone(b, t0 + i * eighth, Midi(up[static_cast<size_t>(order[i])]), eighth * 0.9, 0.075, s.arp);
        } else if (s.arpStyle == 1) {
            static const int order[] = {0, 2, 1, 3};
            for (int i = 0; i < 4; ++i)
                Tone(b, t0 + i * beat, Midi(up[static_cast<size_t>(order[i])]), beat * 0.9, 0.08, s.arp);
        } else {
            // Both notes fall between beats, clear of the bass notes on beats one and three.
            Tone(b, t0 + eighth, Midi(up[1]), beat, 0.07, s.arp);
            Tone(b, t0 + 2.5 * beat, Midi(up[2]), beat, 0.06, s.arp);
        }

        for (const MelodyNote& n : melody[static_cast<size_t>(k)]) {
            const int dd = n.degree;
            // Degree 0 lies an octave above the key. With key 60 and the major pentatonic, degree
            // 7 gives 60 + 12 + 4 + 12 = 88. The division and remainder rely on degrees not being
            // negative.
            const int note = s.key + 12 + s.scale[static_cast<size_t>(dd % len)] + 12 * (dd / len);
            Tone(b, t0 + n.eighth * eighth, Midi(note), n.length * eighth * 0.95, 0.13, s.lead);
        }

        if (s.kick) {
            Kick(b, t0, 0.3);
            if (s.bpm >= 88) Kick(b, t0 + 2 * beat, 0.22);
        }
        // Hits the four off-beat eighths. The seed differs for each hit of a song (2, 4, 6, 8 in
        // the first bar, 10 onwards in the next), so the noise does not repeat audibly.
        if (s.shaker)
            for (int i = 1; i < 8; i += 2)
                Noise(b, t0 + i * eighth, 0.06, 0.05, 7000, 6500, 0.004, 0.018, 1.4,
                      static_cast<uint32_t>(k * 8 + i + 1));
    }
    // Needs the finished mix, since it reads the dry samples of the whole ring, and must come
    // before Finish, since it changes the peak. The delay is a dotted eighth.
    Echo(b, 0.75 * beat, 0.3, 0.22, 0.45);
    Finish(b, -10);
    return b;
}

// Takes its own copy of the timbre, so a built-in one can be varied in place in a song's
// definition.
Timbre WithVibrato(Timbre t, double hz, double cents) {
    t.vibratoHz = hz;
    t.vibratoCents = cents;
    return t;
}

}  // namespace

// Defines the songs and returns them with functions that render on demand. Each function holds its
// own copy of its song, so it outlives these locals, and no audio is made until it is called.
std::vector<Sound> MusicLoops() {
    const std::vector<int> majorPent = {0, 2, 4, 7, 9};
    const std::vector<int> minorPent = {0, 3, 5, 7, 10};
    const Song menu{84,        8,           60,   {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}},
                    majorPent, 0,           true, true,
                    Bell(0.5), Pluck(0.25), 101};
    const Song ch1{92,        10,         55,   {{0, 4, 7}, {5, 9, 12}, {9, 12, 16}, {7, 11, 14}, {0, 4, 7}},
                   majorPent, 0,          true, true,
                   Marimba(), Pluck(0.2), 202};
    const Song ch2{76,        8,
                   57,        {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}},
                   minorPent, 1,
                   false,     true,
                   Bell(0.6), SoftSine(0.5),
                   303};
    const Song ch3{88,          8,         53,   {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}},
                   majorPent,   0,         true, true,
                   Pluck(0.35), Marimba(), 404};
    // The scale leaves out the seventh, so the melody cannot play a natural seventh against the
    // raised one (11) in the last chord.
    const Song ch4{72,
                   8,
                   50,
                   {{0, 3, 7}, {8, 12, 15}, {5, 8, 12}, {7, 11, 14}},
                   {0, 2, 3, 5, 7, 8},
                   2,
                   false,
                   true,
                   WithVibrato(Bell(0.7), 5, 6),
                   Bell(0.5),
                   505};
    // Chapters 5 to 10: each differs from its neighbours in key, mode, tempo and lead.
    const std::vector<int> hijaz = {0, 1, 4, 5, 7, 8, 10};  // the desert's augmented second
    const Song ch5{80,
                   8,
                   52,
                   {{0, 4, 7}, {1, 5, 8}, {0, 4, 7}, {5, 8, 12}},
                   hijaz,
                   1,
                   true,
                   false,
                   WithVibrato(Pluck(0.45), 5.5, 8),
                   SoftSine(0.4),
                   606};
    // Ten bars over four chords: the last two bars play the first two chords, so the loop returns
    // to its tonic from the dominant {7, 11, 14}.
    const Song ch6{96,        10,         57,    {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {2, 5, 9}},
                   majorPent, 0,          false, true,
                   Marimba(), Pluck(0.2), 707};
    const Song ch7{104,        10,        58,   {{0, 3, 7}, {5, 8, 12}, {10, 14, 17}, {3, 7, 10}},
                   minorPent,  0,         true, true,
                   Pluck(0.3), Bell(0.4), 808};
    const Song ch8{72,
                   8,
                   55,
                   {{0, 4, 7}, {5, 9, 12}, {2, 5, 9}, {7, 11, 14}},
                   majorPent,
                   2,
                   false,
                   false,
                   WithVibrato(SoftSine(0.6), 4.5, 10),
                   Bell(0.8),
                   909};
    const Song ch9{78,
                   8,
                   51,
                   {{0, 3, 7}, {8, 12, 15}, {5, 8, 12}, {10, 14, 17}},
                   {0, 2, 3, 5, 7, 9, 10},
                   1,
                   false,
                   true,
                   Bell(0.9),
                   SoftSine(0.6),
                   1010};
    // The four-note chords give the pad a fourth voice. With key 54 the seventh, 65, folds to 53,
    // right below the root.
    const Song ch10{74,
                    8,
                    54,
                    {{0, 4, 7, 11}, {9, 12, 16}, {5, 9, 12, 16}, {7, 11, 14}},
                    majorPent,
                    2,
                    false,
                    false,
                    WithVibrato(Bell(1.0), 4, 5),
                    Bell(0.7),
                    1111};
    // Chapters 11 to 20, the same way: key, mode, tempo, lead and drums set each apart from
    // the chapters beside it.
    const std::vector<int> dorian = {0, 2, 3, 5, 7, 9, 10};
    // Contains every tone of chapter 12's chords, including the lowered seventh (10), so the
    // melody can land on any of them.
    const std::vector<int> mixolydian = {0, 2, 4, 5, 7, 9, 10};
    const std::vector<int> shur = {0, 1, 3, 5, 7, 8, 10};  // the bazaar's Persian colour
    // Has the 11 that the pentatonic lacks, so the melody can rest on the seventh of {0, 4, 7,
    // 11}.
    const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11};
    const Song ch11{86,        8,         56,   {{0, 4, 7}, {5, 9, 12}, {2, 5, 9}, {7, 11, 14}},
                    majorPent, 1,         true, true,
                    Marimba(), Bell(0.4), 1212};
    const Song ch12{
        108,        10,        53,   {{0, 4, 7}, {10, 14, 17}, {5, 9, 12}, {0, 4, 7}, {7, 10, 14}},
        mixolydian, 0,         true, true,
        Pluck(0.3), Marimba(), 1313};
    // The 9 in the second chord is not in the scale, so only pad and arpeggio play it.
    const Song ch13{90,
                    8,
                    50,
                    {{0, 3, 7}, {5, 9, 12}, {3, 7, 10}, {7, 10, 14}},
                    minorPent,
                    1,
                    false,
                    true,
                    WithVibrato(Bell(0.5), 5, 7),
                    Pluck(0.25),
                    1414};
    const Song ch14{100,       10,         60,   {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}},
                    majorPent, 0,          true, false,
                    Bell(0.4), Pluck(0.2), 1515};
    const Song ch15{72,
                    8,
                    57,
                    {{0, 4, 7, 11}, {5, 9, 12}, {9, 12, 16}, {7, 11, 14}},
                    major,
                    2,
                    false,
                    false,
                    WithVibrato(SoftSine(0.7), 4, 8),
                    Bell(0.9),
                    1616};
    const Song ch16{94,
                    10,
                    52,
                    {{0, 3, 7}, {1, 5, 8}, {10, 13, 17}, {0, 3, 7}},
                    shur,
                    1,
                    true,
                    true,
                    WithVibrato(Pluck(0.4), 6, 9),
                    Marimba(),
                    1717};
    // Twelve bars make the composed half six bars long: bars 6 to 10, counted from 0, repeat 0 to
    // 4, and bar 11 is the new ending.
    const Song ch17{116,         12,        55,   {{0, 3, 7}, {10, 14, 17}, {8, 12, 15}, {10, 14, 17}},
                    minorPent,   0,         true, true,
                    Pluck(0.25), Bell(0.3), 1818};
    const Song ch18{96,        10,
                    58,        {{0, 4, 7}, {7, 11, 14}, {5, 9, 12}, {2, 5, 9}, {7, 11, 14}},
                    majorPent, 1,
                    false,     true,
                    Marimba(), SoftSine(0.4),
                    1919};
    // In the first chord the arpeggio tones are 67, 70, 74, 75 and 79, and the pattern tops out at
    // 75.
    const Song ch19{80,
                    8,
                    51,
                    {{0, 4, 7, 11}, {2, 5, 9}, {4, 7, 11}, {5, 9, 12, 16}},
                    major,
                    0,
                    false,
                    false,
                    WithVibrato(Bell(0.8), 4.5, 6),
                    Pluck(0.3),
                    2020};
    // The last chord contains the root (12), so the closing melody note is a chord tone.
    const Song ch20{104,       10,        62,   {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}, {9, 12, 16}},
                    majorPent, 0,         true, true,
                    Marimba(), Bell(0.5), 2121};
    return {
        {"MainMenu", true, "menu music: warm C major, pluck arpeggio and bells",
         [=] { return Render(menu); }},
        {"Chapter1", true, "chapter 1: bright G major with marimba melody", [=] { return Render(ch1); }},
        {"Chapter2", true, "chapter 2: calm A minor with bells, no drums", [=] { return Render(ch2); }},
        {"Chapter3", true, "chapter 3: lilting F major, pluck melody over marimba",
         [=] { return Render(ch3); }},
        {"Chapter4", true, "chapter 4: slow D minor with a harmonic-minor turn, sparse",
         [=] { return Render(ch4); }},
        {"Chapter5", true, "chapter 5 (desert): E hijaz, a vibrato pluck over broken chords",
         [=] { return Render(ch5); }},
        {"Chapter6", true, "chapter 6 (forest): quick A major marimba, no drums",
         [=] { return Render(ch6); }},
        {"Chapter7", true, "chapter 7 (city): driving B-flat minor with kick and shaker",
         [=] { return Render(ch7); }},
        {"Chapter8", true, "chapter 8 (mountains): slow open G major, sine lead, sparse",
         [=] { return Render(ch8); }},
        {"Chapter9", true, "chapter 9 (under the sea): dorian E-flat, long bells",
         [=] { return Render(ch9); }},
        {"Chapter10", true, "chapter 10 (night sky): slow F-sharp major sevenths, glassy bells",
         [=] { return Render(ch10); }},
        {"Chapter11", true, "chapter 11 (home): warm A-flat major, marimba over broken chords",
         [=] { return Render(ch11); }},
        {"Chapter12", true, "chapter 12 (kitchen): quick F mixolydian, pluck and marimba",
         [=] { return Render(ch12); }},
        {"Chapter13", true, "chapter 13 (the table): D minor, vibrato bells and shaker",
         [=] { return Render(ch13); }},
        {"Chapter14", true, "chapter 14 (school): bright C major bells with a kick",
         [=] { return Render(ch14); }},
        {"Chapter15", true, "chapter 15 (health): slow A major sevenths, soft sine lead, no drums",
         [=] { return Render(ch15); }},
        {"Chapter16", true, "chapter 16 (bazaar): E in a Persian shur colour, vibrato pluck",
         [=] { return Render(ch16); }},
        {"Chapter17", true, "chapter 17 (sport): driving G minor with kick and shaker",
         [=] { return Render(ch17); }},
        {"Chapter18", true, "chapter 18 (travel): rolling B-flat major marimba, shaker",
         [=] { return Render(ch18); }},
        {"Chapter19", true, "chapter 19 (music and art): slow E-flat major, bells with vibrato",
         [=] { return Render(ch19); }},
        {"Chapter20", true, "chapter 20 (Nowruz): festive D major marimba with drums",
         [=] { return Render(ch20); }},
    };
}

}  // namespace sfx
