// The game's sound effects. All short, soft-edged and in one key family (mostly C major
// pentatonic), so effects that overlap during play never clash.

#include "Sounds.h"

namespace sfx {

namespace {

// Samples per second, twice the rate used for the music, which leaves room for frequencies up to
// 22050 Hz.
constexpr int kRate = 44100;

// Arpeggio of MIDI notes `step` seconds apart.
void Arp(Buffer& b, double start, std::initializer_list<double> notes, double step, double len, double gain,
         const Timbre& t) {
    // Note i starts at start + i * step, and a len above step makes neighbours overlap. Callers
    // place what follows a run at start + count * step, so changing a step or the number of notes
    // means moving those times too.
    double at = start;
    for (double n : notes) {
        Tone(b, at, Midi(n), len, gain, t);
        at += step;
    }
}

Buffer Select() {
    // The game raises the pitch per letter (0.5x .. 1.2x), so this is a single neutral pluck.
    Buffer b(kRate, 0.18, false);
    // Tone takes a frequency in Hz, so note numbers go through Midi first; Click and Popup pass
    // some plain frequencies instead.
    Tone(b, 0, Midi(84), 0.09, 0.8, Pluck(0.06));
    Noise(b, 0, 0.012, 0.05, 3000, 3000, 0.001, 0.004, 1.0, 3);
    Finish(b, -1);
    return b;
}

Buffer Correct() {
    Buffer b(kRate, 0.95, false);
    Arp(b, 0, {72, 76, 79}, 0.065, 0.12, 0.45, Bell(0.3));
    // The run's three notes start at 0, 0.065 and 0.13, so 0.195 is the next step: this C
    // completes the C, E, G below it, with a soft E underneath.
    Tone(b, 0.195, Midi(84), 0.45, 0.6, Bell(0.45));
    Tone(b, 0.195, Midi(76), 0.45, 0.25, SoftSine(0.4));
    Echo(b, 0.11, 0.25, 0.2);
    Finish(b, -1);
    return b;
}

Buffer Wrong() {
    Buffer b(kRate, 0.5, false);
    // The timbre is a local copy, so changing its attack affects this sound alone.
    Timbre t = SoftSine(0.12);
    t.attack = 0.01;
    // The last argument is the pitch the note slides to. Fractions of a note are allowed: this one
    // sinks by 0.4 of a semitone, the next by half of one.
    Tone(b, 0.0, Midi(57), 0.1, 0.7, t, Midi(56.6));
    Tone(b, 0.13, Midi(53), 0.16, 0.7, t, Midi(52.5));
    Finish(b, -2);
    return b;
}

Buffer Magnifier() {
    Buffer b(kRate, 0.85, false);
    Noise(b, 0.0, 0.35, 0.25, 1500, 6000, 0.08, 0.15, 1.2, 7);
    // Six pentatonic notes, the last starting at 0.03 + 5 * 0.045 = 0.255 and ending at 0.335,
    // just inside the 0.35 seconds of noise.
    Arp(b, 0.03, {84, 86, 88, 91, 93, 96}, 0.045, 0.08, 0.32, Bell(0.22));
    Echo(b, 0.09, 0.3, 0.25);
    Finish(b, -2);
    return b;
}

Buffer Rearrange() {
    Buffer b(kRate, 0.75, false);
    Noise(b, 0.0, 0.3, 0.5, 350, 2600, 0.12, 0.12, 0.9, 11);
    // The taps start at 0.16 under the noise, which ends at 0.3, and the last one starts at 0.37,
    // so they finish in the clear. The notes zigzag rather than climb.
    Arp(b, 0.16, {79, 76, 84, 81}, 0.07, 0.06, 0.4, Marimba());
    Finish(b, -2);
    return b;
}

Buffer Light() {
    Buffer b(kRate, 1.1, false);
    Timbre glow = SoftSine(0.6);
    glow.attack = 0.12;
    glow.release = 0.3;
    // Four notes sound at once, so each gets a small gain: 4 * 0.18 = 0.72 if their peaks line up.
    for (double n : {72.0, 76.0, 79.0, 83.0}) Tone(b, 0.0, Midi(n), 0.45, 0.18, glow);
    Tone(b, 0.1, Midi(88), 0.5, 0.35, Bell(0.4));
    Echo(b, 0.13, 0.25, 0.2);
    Finish(b, -2);
    return b;
}

Buffer NoPowerUp() {
    Buffer b(kRate, 0.42, false);
    Timbre t = SoftSine(0.1);
    t.attack = 0.008;
    Tone(b, 0.0, Midi(62), 0.08, 0.6, t);
    // The same note again, 0.12 after the first, but longer and sinking half a semitone.
    Tone(b, 0.12, Midi(62), 0.14, 0.6, t, Midi(61.5));
    Finish(b, -3);
    return b;
}

Buffer Win() {
    Buffer b(kRate, 1.45, false);
    Arp(b, 0, {72, 76, 79, 84}, 0.09, 0.1, 0.4, Marimba());
    // Four run notes at 0.09 apart put the chord on the next step, 4 * 0.09 = 0.36. Change both
    // together or the chord comes in off the beat.
    const double at = 0.36;
    for (double n : {72.0, 76.0, 79.0}) Tone(b, at, Midi(n), 0.7, 0.22, Bell(0.7));
    Tone(b, at, Midi(84), 0.7, 0.4, Bell(0.8));
    Tone(b, at + 0.12, Midi(88), 0.5, 0.2, Bell(0.6));
    Tone(b, at, Midi(48), 0.6, 0.3, Bass());
    Echo(b, 0.15, 0.3, 0.22);
    Finish(b, -1);
    return b;
}

Buffer Lose() {
    Buffer b(kRate, 1.3, false);
    Timbre t = Pluck(0.3);
    Tone(b, 0.0, Midi(67), 0.2, 0.5, t);
    // Notes 67, 63 and 60 descend through C minor, evenly 0.24 apart; 63 in place of 64 is what
    // makes it minor. The last is held, with a bass note an octave below.
    Tone(b, 0.24, Midi(63), 0.2, 0.5, t);
    Timbre last = SoftSine(0.5);
    last.attack = 0.01;
    last.release = 0.3;
    Tone(b, 0.48, Midi(60), 0.5, 0.55, last);
    Tone(b, 0.48, Midi(48), 0.5, 0.25, Bass());
    Echo(b, 0.14, 0.25, 0.2);
    Finish(b, -3);
    return b;
}

Buffer Click() {
    Buffer b(kRate, 0.07, false);
    Tone(b, 0, 1760, 0.02, 0.7, SoftSine(0.012));
    Noise(b, 0, 0.012, 0.12, 4200, 3800, 0.0005, 0.004, 1.5, 5);
    Finish(b, -6);
    return b;
}

Buffer Coin() {
    Buffer b(kRate, 0.55, false);
    Tone(b, 0.0, Midi(83), 0.07, 0.5, Bell(0.12));
    // Five semitones above the first note, starting 0.005 after that note's 0.07 is over.
    Tone(b, 0.075, Midi(88), 0.3, 0.6, Bell(0.3));
    Echo(b, 0.08, 0.2, 0.15);
    Finish(b, -2);
    return b;
}

Buffer Star() {
    Buffer b(kRate, 0.95, false);
    Noise(b, 0.0, 0.5, 0.12, 5000, 9000, 0.02, 0.2, 2.0, 13);
    // Three bells stacked seven semitones apart, entering 0.05 after one another. The higher ones
    // are quieter and shorter, ending at 0.5, 0.45 and 0.4.
    Tone(b, 0.0, Midi(84), 0.5, 0.35, Bell(0.5));
    Tone(b, 0.05, Midi(91), 0.4, 0.3, Bell(0.4));
    Tone(b, 0.1, Midi(98), 0.3, 0.15, Bell(0.3));
    Echo(b, 0.1, 0.3, 0.25);
    Finish(b, -2);
    return b;
}

Buffer ExtraWord() {
    Buffer b(kRate, 0.8, false);
    Arp(b, 0, {79, 83, 86}, 0.06, 0.08, 0.4, Bell(0.2));
    // Follows the run on its next step, 3 * 0.06 = 0.18.
    Tone(b, 0.18, Midi(91), 0.35, 0.45, Bell(0.4));
    Echo(b, 0.1, 0.25, 0.2);
    Finish(b, -2);
    return b;
}

Buffer Popup() {
    Buffer b(kRate, 0.28, false);
    Timbre t = SoftSine(0.09);
    t.attack = 0.006;
    // Slides up one octave, from 330 to 660 Hz. The pluck below starts at 0.07, before the slide
    // ends at 0.09, and is about an octave higher still, near 1319 Hz.
    Tone(b, 0.0, 330, 0.09, 0.7, t, 660);
    Tone(b, 0.07, Midi(88), 0.06, 0.2, Pluck(0.06));
    Finish(b, -3);
    return b;
}

Buffer Tashvigh(int variant) {
    Buffer b(kRate, 1.1, false);
    switch (variant) {
        case 1:
            Arp(b, 0, {72, 79, 88}, 0.1, 0.12, 0.45, Marimba());
            // Doubles the run's third note, which starts at 2 * 0.1 = 0.2, so the bell rings on
            // after the short marimba note.
            Tone(b, 0.2, Midi(88), 0.5, 0.3, Bell(0.5));
            break;
        case 2:
            Arp(b, 0, {74, 78, 81, 86}, 0.075, 0.1, 0.4, Pluck(0.25));
            // Again on the run's last note, at 3 * 0.075 = 0.225, with a bass note three octaves
            // below.
            Tone(b, 0.225, Midi(86), 0.5, 0.3, Bell(0.5));
            Tone(b, 0.225, Midi(50), 0.4, 0.25, Bass());
            break;
        // Variant 3 lands here, as would any number other than 1 or 2. Its chord comes one step
        // after the run, at 3 * 0.08 = 0.24.
        default:
            Arp(b, 0, {76, 79, 83}, 0.08, 0.1, 0.4, Bell(0.25));
            for (double n : {76.0, 79.0, 83.0, 88.0}) Tone(b, 0.24, Midi(n), 0.5, 0.18, Bell(0.6));
            break;
    }
    Echo(b, 0.12, 0.3, 0.22);
    Finish(b, -2);
    return b;
}

Buffer Greeting() {
    Buffer b(kRate, 1.3, false);
    Tone(b, 0.0, Midi(79), 0.25, 0.5, Bell(0.5));
    Tone(b, 0.28, Midi(84), 0.5, 0.55, Bell(0.7));
    Timbre warm = SoftSine(0.6);
    warm.attack = 0.05;
    // Sounds together with the second bell, an octave below it; the slower attack lets it swell in
    // beneath.
    Tone(b, 0.28, Midi(72), 0.5, 0.25, warm);
    Echo(b, 0.16, 0.3, 0.25);
    Finish(b, -2);
    return b;
}

}  // namespace

// The entries hold functions, not finished buffers, so building this list renders nothing.
// Tashvigh needs an argument, hence the small lambdas that fix its variant. The flag is false
// throughout, where the music loops pass true.
std::vector<Sound> Effects() {
    return {
        {"select", false, "letter selected (soft pluck; the game raises its pitch per letter)", Select},
        {"correct", false, "target word accepted (rising bell arpeggio)", Correct},
        {"wrong", false, "wrong word (two soft falling notes)", Wrong},
        {"magnifier", false, "magnifier hint (sparkling run)", Magnifier},
        {"rearrange", false, "rearrange hint (whoosh and wooden taps)", Rearrange},
        {"light", false, "light hint (warm glowing chord)", Light},
        {"noPowerUp", false, "hint refused: no stock and too few coins (muted double note)", NoPowerUp},
        {"win", false, "level won, end page shown (short fanfare)", Win},
        {"lose", false, "level lost on time (gentle descending phrase)", Lose},
        {"Click", false, "button click, looked up by name as \"Click\"", Click},
        {"coin", false, "coins earned (two-note coin chime)", Coin},
        {"star", false, "star earned (high chime with shimmer)", Star},
        {"extraWord", false, "extra-word bonus payout (bright rising bells)", ExtraWord},
        {"popup", false, "window or dialog opens (soft bloop)", Popup},
        {"tashvigh1", false, "encouragement, one of the Tashvigh sounds", [] { return Tashvigh(1); }},
        {"tashvigh2", false, "encouragement, one of the Tashvigh sounds", [] { return Tashvigh(2); }},
        {"tashvigh3", false, "encouragement, one of the Tashvigh sounds", [] { return Tashvigh(3); }},
        {"greeting", false, "greeting character's speech-bubble chime (menu)", Greeting},
    };
}

}  // namespace sfx
