/*
 * Builds the looping background track by playing fixed tables of notes, chords and patterns
 * through the instruments. Positions go through At, which turns a bar and beat, both counted from
 * 0, into a frame; note lengths go through Seconds. The melody is rendered into one wrapping track
 * and the accompaniment into another, so that the echo touches the melody alone; the two are then
 * mixed and levelled. Both tracks are exactly one loop long, so tails running past the end land at
 * the start.
 */
#include "Music.h"

#include <array>

#include "Instruments.h"

namespace sounds {
namespace {

constexpr int kBeatsPerMinute = 140;
// 44100 * 60 / 140 = 18900 frames. This also divides by 4, which makes the sixteenths of 4725
// frames in At exact; a new tempo must keep both true.
constexpr std::size_t kBeat = kRate * 60 / kBeatsPerMinute;
static_assert(kRate * 60 % kBeatsPerMinute == 0, "a whole number of frames per beat keeps the loop exact");
constexpr int kBars = 16;
constexpr std::size_t kBar = 4 * kBeat;

// Pitch classes of a triad, root first.
struct Chord {
    int root, third, fifth;
};
constexpr Chord kC{0, 4, 7}, kG{7, 11, 2}, kAm{9, 0, 4}, kF{5, 9, 0}, kDm{2, 5, 9};

// Verse: I V vi IV twice; chorus: vi IV I V, then vi IV ii V leading back to the top.
constexpr std::array<Chord, kBars> kProgression{kC,  kG, kAm, kF, kC,  kG, kF,  kG,
                                                kAm, kF, kC,  kG, kAm, kF, kDm, kG};

struct Note {
    int bar;
    double beat;
    int midi;
    double beats;
};

// C5 = 72. Mostly chord tones on strong beats, stepwise between them.
constexpr Note kMelody[] = {
    {0, 0, 76, 1},      {0, 1, 79, 0.5},    {0, 1.5, 76, 0.5},  {0, 2, 72, 1},      {0, 3, 67, 0.5},
    {0, 3.5, 72, 0.5},  {1, 0, 74, 1.5},    {1, 1.5, 71, 0.5},  {1, 2, 74, 0.5},    {1, 2.5, 79, 1.5},
    {2, 0, 72, 1},      {2, 1, 76, 0.5},    {2, 1.5, 81, 1},    {2, 2.5, 79, 0.5},  {2, 3, 76, 1},
    {3, 0, 77, 0.5},    {3, 0.5, 76, 0.5},  {3, 1, 72, 1},      {3, 2, 69, 1},      {3, 3, 72, 1},
    {4, 0, 76, 0.5},    {4, 0.5, 76, 0.5},  {4, 1, 79, 1},      {4, 2, 84, 1},      {4, 3, 79, 1},
    {5, 0, 81, 0.5},    {5, 0.5, 79, 0.5},  {5, 1, 74, 1},      {5, 2, 71, 0.5},    {5, 2.5, 74, 0.5},
    {5, 3, 79, 1},      {6, 0, 81, 1},      {6, 1, 79, 0.5},    {6, 1.5, 77, 0.5},  {6, 2, 76, 0.5},
    {6, 2.5, 77, 0.5},  {6, 3, 81, 1},      {7, 0, 79, 1.5},    {7, 2, 74, 0.5},    {7, 2.5, 76, 0.5},
    {7, 3, 77, 0.5},    {7, 3.5, 74, 0.5},  {8, 0, 76, 1},      {8, 1, 72, 0.5},    {8, 1.5, 76, 0.5},
    {8, 2, 81, 1.5},    {8, 3.5, 79, 0.5},  {9, 0, 77, 1},      {9, 1, 81, 0.5},    {9, 1.5, 84, 1},
    {9, 2.5, 81, 0.5},  {9, 3, 77, 1},      {10, 0, 79, 1},     {10, 1, 76, 0.5},   {10, 1.5, 79, 0.5},
    {10, 2, 84, 1},     {10, 3, 79, 0.5},   {10, 3.5, 76, 0.5}, {11, 0, 74, 1},     {11, 1, 79, 1},
    {11, 2, 83, 1},     {11, 3, 86, 1},     {12, 0, 84, 1},     {12, 1, 83, 0.5},   {12, 1.5, 81, 1},
    {12, 2.5, 76, 0.5}, {12, 3, 81, 1},     {13, 0, 81, 0.5},   {13, 0.5, 79, 0.5}, {13, 1, 77, 1},
    {13, 2, 72, 1},     {13, 3, 77, 1},     {14, 0, 77, 0.5},   {14, 0.5, 76, 0.5}, {14, 1, 74, 1},
    {14, 2, 81, 0.5},   {14, 2.5, 77, 0.5}, {14, 3, 74, 1},     {15, 0, 71, 1},     {15, 1, 74, 1},
    {15, 2, 79, 0.5},   {15, 2.5, 77, 0.5}, {15, 3, 74, 0.5},   {15, 3.5, 71, 0.5},
};

// Positions snap down to sixteenths: bar 1, beat 1.5 gives 75600 + 6 * 4725 = 103950, while a beat
// of 1.3 would land on 1.25.
std::size_t At(int bar, double beat) {
    return static_cast<std::size_t>(bar) * kBar + static_cast<std::size_t>(beat * 4) * (kBeat / 4);
}

double Seconds(double beats) {
    return beats * 60.0 / kBeatsPerMinute;
}

// The chord tone's pitch in [lowest, lowest + 12): close voicings that move little from chord to chord.
int Voice(int pitchClass, int lowest) {
    // In C++ the remainder of a negative number is negative or zero, hence the + 12 and the second
    // %. Voice(0, 55): -55 % 12 = -7, which becomes 5 and gives 60.
    return lowest + ((pitchClass - lowest) % 12 + 12) % 12;
}

void Chords(Track& track) {
    struct Hit {
        double beat, beats;
    };
    constexpr Hit kRhythm[] = {{0, 0.9}, {1.5, 0.4}, {2.5, 0.4}, {3.5, 0.4}};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord c = kProgression[static_cast<std::size_t>(bar)];
        for (const Hit& hit : kRhythm) {
            for (int pc : {c.root, c.third, c.fifth}) {
                ElectricPiano(track, At(bar, hit.beat), Voice(pc, 55), Seconds(hit.beats),
                              hit.beat == 0 ? 0.13 : 0.1);
            }
        }
    }
}

void Bassline(Track& track) {
    struct Step {
        double beat;
        int interval;
        double beats;
    };
    // Intervals are semitones above the root. Every chord in the progression has its fifth 7
    // semitones up, and the pattern leaves out the third, so it fits major and minor chords alike.
    constexpr Step kPattern[] = {{0, 0, 0.9}, {1.5, 0, 0.4}, {2, 7, 0.9}, {3, 12, 0.45}, {3.5, 7, 0.45}};
    for (int bar = 0; bar < kBars; ++bar) {
        const int root = Voice(kProgression[static_cast<std::size_t>(bar)].root, 36);
        for (const Step& s : kPattern)
            Bass(track, At(bar, s.beat), root + s.interval, Seconds(s.beats), 0.26);
    }
}

void Drums(Track& track) {
    // Each snare and hi-hat hit takes the next seed, so repeated hits differ in their noise.
    // Inserting a hit changes the noise of those after it.
    std::uint32_t seed = 1;
    for (int bar = 0; bar < kBars; ++bar) {
        KickDrum(track, At(bar, 0), 0.55);
        KickDrum(track, At(bar, 2), 0.5);
        if (bar % 2 == 1) KickDrum(track, At(bar, 2.5), 0.35);
        Snare(track, At(bar, 1), 0.2, seed++);
        const bool fill = bar == kBars - 1;
        if (fill) {
            // The fill replaces the snare on beat 3 with five hits whose gain rises from 0.18 to
            // 0.205, leading back to the loop's start.
            for (double beat : {2.5, 3.0, 3.25, 3.5, 3.75})
                Snare(track, At(bar, beat), 0.13 + 0.02 * beat, seed++);
        } else {
            Snare(track, At(bar, 3), 0.2, seed++);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Opens on the last eighth of bars 3, 7 and 11; bar 15 leaves that spot to the fill.
            const bool open = eighth == 7 && bar % 4 == 3 && !fill;
            HiHat(track, At(bar, eighth * 0.5), eighth % 2 ? 0.2 : 0.13, open ? 0.09 : 0.018, seed++);
        }
    }
}

// A bell on the first beat of each chorus bar lifts the second half.
void Sparkles(Track& track) {
    for (int bar = kBars / 2; bar < kBars; ++bar) {
        const Chord c = kProgression[static_cast<std::size_t>(bar)];
        Bell(track, At(bar, 0), Voice(c.root, 84), Seconds(1), 0.06);
        Bell(track, At(bar, 2), Voice(c.fifth, 84), Seconds(1), 0.04);
    }
}

}  // namespace

Track MakeMusic() {
    const std::size_t length = kBars * kBar;
    Track lead(length, true), band(length, true);
    for (const Note& n : kMelody) Lead(lead, At(n.bar, n.beat), n.midi, Seconds(n.beats), 0.26);
    // A delay of 1.5 beats, 28350 frames. It must follow all the lead notes, since it works on
    // what the track holds at this moment.
    Echo(lead, 3 * kBeat / 2, 0.3, 0.28);
    Chords(band);
    Bassline(band);
    Drums(band);
    Sparkles(band);
    band.Mix(lead, 1);
    // The offset goes before clipping, as tanh would squash a shifted wave unevenly, and levelling
    // comes last because clipping changes the peak. There is no Fade, which would leave a dip at
    // the loop point.
    RemoveDc(band);
    SoftClip(band, 1.3);
    // Music sits under the effects.
    Normalize(band, 0.45);
    return band;
}

}  // namespace sounds
