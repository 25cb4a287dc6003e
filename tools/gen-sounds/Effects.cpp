#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Instruments.h"

namespace sounds {
namespace {

// Loud but with headroom for two effects at once over the music.
constexpr double kEffectPeak = 0.8;

// rms evens out how loud effects of different density sound.
Track Finish(Track track, double fadeOutSeconds, double rms) {
    RemoveDc(track);
    Fade(track, 0.001, fadeOutSeconds);
    Normalize(track, kEffectPeak, rms);
    return track;
}

// A pitch sweep from `fromHz` toward `toHz` with time constant `tau`, decaying with `decay`.
void Thump(Track& track, std::size_t start, double seconds, double fromHz, double toHz, double tau,
           double decay, double gain) {
    Phase p;
    for (std::size_t i = 0; i < Frames(seconds); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = toHz + (fromHz - toHz) * ExpDecay(t, tau);
        track.Add(start + i, gain * std::sin(2 * kPi * p.Step(hz)) * ExpDecay(t, decay));
    }
}

// Filtered noise with a band centre moving from `fromHz` to `toHz` and a level that swells then fades.
void Swish(Track& track, std::size_t start, double seconds, double fromHz, double toHz, double q, double gain,
           std::uint32_t seed) {
    Noise noise(seed);
    Biquad band;
    const std::size_t length = Frames(seconds);
    for (std::size_t i = 0; i < length; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(length);
        if (i % 32 == 0) band.Bandpass(fromHz * std::pow(toHz / fromHz, u), q);
        track.Add(start + i, gain * band.Process(noise.Next()) * std::sin(kPi * u) * std::sin(kPi * u));
    }
}

}  // namespace

Track MakeComplete() {
    Track track(Frames(2.2), false);
    // C5 E5 G5 C6, then the chord with the octave on top.
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const std::size_t at = Frames(0.085 * i);
        ElectricPiano(track, at, arpeggio[i], 0.12, 0.35);
        Lead(track, at, arpeggio[i] + 12, 0.1, 0.18);
    }
    const std::size_t landing = Frames(0.36);
    for (int midi : {72, 76, 79, 84}) ElectricPiano(track, landing, midi, 0.9, 0.22);
    Lead(track, landing, 88, 0.9, 0.2);
    for (int i = 0; i < 5; ++i)
        Bell(track, landing + Frames(0.07 * i), 96 + (i % 2 ? 7 : 0) - (i > 2 ? 5 : 0), 0.1, 0.06);
    Echo(track, Frames(0.11), 0.25, 0.2);
    SoftClip(track, 1.5);
    return Finish(std::move(track), 0.3, 0.16);
}

Track MakeCountdown() {
    Track track(Frames(0.22), false);
    Phase tone, overtone;
    Noise noise(7);
    Biquad high;
    high.Highpass(3000, 0.7);
    for (std::size_t i = 0; i < track.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double beep =
            std::sin(2 * kPi * tone.Step(1046.5)) + 0.25 * std::sin(2 * kPi * overtone.Step(2093));
        const double level = AttackRelease(t, 0.003, 0.07, 0.12) * (0.6 + 0.4 * ExpDecay(t, 0.03));
        const double click = high.Process(noise.Next()) * ExpDecay(t, 0.002);
        track.Add(i, level * beep + 0.5 * click);
    }
    return Finish(std::move(track), 0.02, 0.22);
}

Track MakeFaild() {
    Track track(Frames(2.3), false);
    // Bb3 A3 Ab3 G3: the last held, wobbling and sagging.
    struct Wah {
        double start, seconds;
        int midi;
    };
    const Wah notes[] = {{0.0, 0.32, 58}, {0.38, 0.32, 57}, {0.76, 0.32, 56}, {1.14, 1.0, 55}};
    for (const Wah& w : notes) {
        const bool last = w.midi == 55;
        Phase p, wobble;
        const std::size_t length = Frames(w.seconds + 0.1);
        for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Each note scoops up into pitch; the last droops a semitone and a half while it wobbles.
            double semis = -0.6 * ExpDecay(t, 0.04);
            if (last)
                semis += -1.5 * std::max(0.0, t - 0.35) / 0.65 +
                         0.35 * std::sin(2 * kPi * wobble.Step(6.0)) * std::min(1.0, t / 0.3);
            const double hz = MidiToHz(w.midi + semis);
            // The "wah": the tone opens up after the attack and closes as the note ends.
            const double open = std::sin(kPi * std::min(1.0, t / w.seconds));
            const double tone = Saw(p.Step(hz), hz, 0.55 + 0.3 * open);
            track.Add(Frames(w.start) + i, AttackRelease(t, 0.02, w.seconds, 0.1) * tone);
        }
    }
    Biquad warm;
    warm.Lowpass(2500, 0.7);
    for (float& s : track.samples()) s = warm.Process(s);
    return Finish(std::move(track), 0.15, 0.2);
}

Track MakeKick1() {
    Track track(Frames(0.32), false);
    Thump(track, 0, 0.32, 200, 70, 0.03, 0.11, 1.0);
    Swish(track, 0, 0.02, 1500, 4000, 0.8, 1.6, 11);
    SoftClip(track, 2.0);
    return Finish(std::move(track), 0.05, 0.3);
}

Track MakeKick2() {
    Track track(Frames(0.42), false);
    Swish(track, 0, 0.16, 500, 3500, 1.6, 1.5, 23);
    const std::size_t hit = Frames(0.13);
    Thump(track, hit, 0.28, 150, 60, 0.025, 0.08, 0.9);
    Swish(track, hit, 0.03, 2000, 800, 0.9, 1.2, 29);
    SoftClip(track, 1.6);
    return Finish(std::move(track), 0.05, 0.3);
}

Track MakeKick3() {
    Track track(Frames(0.3), false);
    Thump(track, 0, 0.3, 620, 170, 0.04, 0.09, 0.8);
    Thump(track, 0, 0.12, 110, 70, 0.03, 0.05, 0.6);
    Swish(track, 0, 0.015, 3000, 6000, 0.7, 1.4, 37);
    SoftClip(track, 1.8);
    return Finish(std::move(track), 0.04, 0.3);
}

}  // namespace sounds
