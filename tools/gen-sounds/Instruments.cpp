/*
 * Renders single notes and drum hits one sample at a time, adding each into the caller's track, so
 * overlapping notes sum. Phases, noise and filters are local to each call, so every note starts
 * afresh. A sample is a tone or filtered noise times an exponential decay; ExpDecay alone never
 * reaches zero, so AttackRelease brings the sound down to true silence. Each loop must run at
 * least as long as the held time plus the release, or the tail is cut.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace sounds {

void ElectricPiano(Track& track, std::size_t start, double midi, double seconds, double gain) {
    const double hz = MidiToHz(midi);
    const std::size_t length = Frames(seconds + 0.6);
    Phase carrier, modulator, detuned;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The modulation index falls from 1.85 at the onset towards 0.25, so the tone starts
        // bright and ends close to a plain sine.
        const double index = 1.6 * ExpDecay(t, 0.12) + 0.25;
        const double mod = std::sin(2 * kPi * modulator.Step(hz));
        const double a = std::sin(2 * kPi * carrier.Step(hz) + index * mod);
        // A second carrier 0.3% sharp beats slowly against the first, about 1.3 times a second at
        // 440 Hz.
        const double b = std::sin(2 * kPi * detuned.Step(hz * 1.003) + index * 0.5 * mod);
        const double level = AttackRelease(t, 0.004, seconds, 0.25) * (0.35 + 0.65 * ExpDecay(t, 0.45));
        track.Add(start + i, gain * level * (0.6 * a + 0.4 * b));
    }
}

void Lead(Track& track, std::size_t start, double midi, double seconds, double gain) {
    const double hz = MidiToHz(midi);
    const std::size_t length = Frames(seconds + 0.15);
    Phase body, mallet, vibrato;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Vibrato fades in only on held notes, so short notes stay crisp.
        const double depth = 0.004 * std::min(1.0, std::max(0.0, (t - 0.18) / 0.2));
        const double wobble = 1 + depth * std::sin(2 * kPi * vibrato.Step(5.5));
        // Triangle gets the steady hz, not the wobbling one, so the number of harmonics stays
        // fixed through the vibrato; one switching in and out would click.
        const double tone = Triangle(body.Step(hz * wobble), hz);
        const double click = std::sin(2 * kPi * mallet.Step(hz * 4)) * ExpDecay(t, 0.015);
        const double level = AttackRelease(t, 0.006, seconds, 0.12) * (0.55 + 0.45 * ExpDecay(t, 0.3));
        track.Add(start + i, gain * (level * tone + 0.25 * click));
    }
}

void Bass(Track& track, std::size_t start, double midi, double seconds, double gain) {
    const double hz = MidiToHz(midi);
    const std::size_t length = Frames(seconds + 0.08);
    Phase p;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Step advances the phase, so it is called once per sample and all three sines share the
        // result; whole multiples of one phase stay locked together.
        const double phase = p.Step(hz);
        // The upper harmonics carry the bass line on phone speakers, which cannot play its fundamental.
        const double pluck = ExpDecay(t, 0.12);
        const double tone = std::sin(2 * kPi * phase) + (0.3 + 0.25 * pluck) * std::sin(4 * kPi * phase) +
                            0.2 * pluck * std::sin(6 * kPi * phase);
        const double level = AttackRelease(t, 0.005, seconds, 0.06) * (0.5 + 0.5 * ExpDecay(t, 0.25));
        track.Add(start + i, gain * level * tone);
    }
}

void Bell(Track& track, std::size_t start, double midi, double seconds, double gain) {
    const double hz = MidiToHz(midi);
    const std::size_t length = Frames(seconds + 1.0);
    // Partials of a struck bar: the upper ones ring shorter.
    const double ratios[] = {1.0, 2.76, 5.4};
    const double weights[] = {1.0, 0.45, 0.2};
    const double taus[] = {0.6, 0.25, 0.1};
    Phase phases[3];
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            const double f = hz * ratios[k];
            // f is fixed for the note, so a partial that is too high is left out from start to
            // end: the 5.4 one is dropped once hz reaches 3675.
            if (f < 0.45 * kRate)
                sum += weights[k] * ExpDecay(t, taus[k]) * std::sin(2 * kPi * phases[k].Step(f));
        }
        track.Add(start + i, gain * AttackRelease(t, 0.002, seconds + 0.8, 0.2) * sum);
    }
}

void KickDrum(Track& track, std::size_t start, double gain) {
    const std::size_t length = Frames(0.35);
    Phase p;
    Noise noise(99);
    Biquad beater;
    beater.Lowpass(3500, 0.7);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 150 Hz towards 50 Hz; accumulating phase lets the frequency change
        // at each sample without a jump in the wave.
        const double hz = 50 + 100 * ExpDecay(t, 0.035);
        const double body = std::sin(2 * kPi * p.Step(hz)) * ExpDecay(t, 0.18);
        const double click = beater.Process(noise.Next()) * ExpDecay(t, 0.004);
        track.Add(start + i, gain * AttackRelease(t, 0.001, 0.3, 0.05) * (body + 0.5 * click));
    }
}

void Snare(Track& track, std::size_t start, double gain, std::uint32_t seed) {
    const std::size_t length = Frames(0.25);
    Noise noise(seed);
    Biquad band;
    band.Bandpass(2200, 0.7);
    Phase p;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rattle = band.Process(noise.Next()) * ExpDecay(t, 0.07);
        const double body = std::sin(2 * kPi * p.Step(185)) * ExpDecay(t, 0.04);
        track.Add(start + i, gain * AttackRelease(t, 0.001, 0.2, 0.05) * (1.4 * rattle + 0.5 * body));
    }
}

void HiHat(Track& track, std::size_t start, double gain, double decaySeconds, std::uint32_t seed) {
    // Five decay times held plus one of release fill these six exactly: a decay of 0.018 s gives a
    // hit of 0.108 s.
    const std::size_t length = Frames(decaySeconds * 6);
    Noise noise(seed);
    Biquad high;
    high.Highpass(7500, 0.8);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        track.Add(start + i, gain * high.Process(noise.Next()) * ExpDecay(t, decaySeconds) *
                                 AttackRelease(t, 0.0005, decaySeconds * 5, decaySeconds));
    }
}

}  // namespace sounds
