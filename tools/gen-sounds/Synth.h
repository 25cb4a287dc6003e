// The building blocks every sound is made of: deterministic noise, band-limited oscillators, envelopes,
// filters, and a mono buffer that notes are added into (wrapping round for seamless loops). Nothing
// here reads a clock or a system random source, so the same program writes the same files every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sounds {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double midi);
std::size_t Frames(double seconds);

// xorshift32: uniform in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();

private:
    std::uint32_t state_;
};

// Phase accumulator in cycles; Step returns the phase before advancing.
class Phase {
public:
    double Step(double hz);

private:
    double cycles_ = 0;
};

// Sums harmonics below the Nyquist limit, so high notes never alias.
// Odd harmonics at 1/n^2 with alternating sign: a soft, flute-like tone.
double Triangle(double phase, double hz);
// Every harmonic at 1/n: a bright, brassy tone; brightness in (0, 1] rolls off the upper ones.
double Saw(double phase, double hz, double brightness = 1);

// Linear attack, then the level holds; ends with a linear release after `held` seconds.
double AttackRelease(double t, double attack, double held, double release);
double ExpDecay(double t, double tau);

// Second-order filter after the audio EQ cookbook; coefficients may be changed between samples for sweeps.
class Biquad {
public:
    void Lowpass(double hz, double q);
    void Highpass(double hz, double q);
    void Bandpass(double hz, double q);
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A mono buffer. With wrap, samples added past the end land at the start, so a note's tail that
// crosses the loop point is heard at the loop's beginning, as it would be when the loop repeats.
class Track {
public:
    Track(std::size_t frames, bool wrap) : samples_(frames, 0.0f), wrap_(wrap) {}
    void Add(std::size_t frame, double value);
    std::size_t size() const { return samples_.size(); }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    bool wraps() const { return wrap_; }
    // Adds another track at a gain.
    void Mix(const Track& other, double gain);

private:
    std::vector<float> samples_;
    bool wrap_;
};

// Feedback echo. On a wrapping track it runs twice round, so the echoes of the loop's end reach its start.
void Echo(Track& track, std::size_t delayFrames, double feedback, double wet);
// Removes any constant offset (FM tones carry one) with a high-pass far below hearing; on a wrapping
// track it runs twice round, so the filter has settled where the loop starts.
void RemoveDc(Track& track);
// Gentle saturation that rounds peaks off instead of clipping them.
void SoftClip(Track& track, double drive);
// Scales so that the loudest sample reaches peak, or the mean level reaches rms if that comes first:
// dense sounds sound louder than sparse ones at the same peak.
void Normalize(Track& track, double peak, double rms = 1);
// Short linear fades at both ends (one-shot sounds only), so no sound starts or ends with a click.
void Fade(Track& track, double inSeconds, double outSeconds);

}  // namespace sounds
