/*
 * Computes the raw material of the sounds: oscillators, envelopes and filters that yield one value
 * per sample, and passes that rework a whole buffer. A caller steps its oscillator or noise once
 * per sample, shapes the value and puts it in a Track through Add, where overlapping sounds sum.
 * The passes then change the samples in place, so their order matters. Oscillator phase, noise and
 * filter history live in small objects, one for each independent voice.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace sounds {

double MidiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kRate));
}

float Noise::Next() {
    // These steps turn a non-zero state into another non-zero one. Zero would stay zero for good,
    // which is why the constructor replaces a seed of 0.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

double Phase::Step(double hz) {
    const double now = cycles_;
    cycles_ += hz / kRate;
    // Keeps the phase in one cycle, so precision does not fade over long notes.
    cycles_ -= std::floor(cycles_);
    return now;
}

namespace {

// Harmonics up to this frequency; above it they would fold back as inharmonic noise.
constexpr double kTopHz = 0.45 * kRate;
// Past this many the upper harmonics add nothing one hears, only time.
constexpr int kMaxHarmonics = 48;

}  // namespace

double Triangle(double phase, double hz) {
    double sum = 0;
    double sign = 1;
    // hz only sets how many harmonics fit: at 440 Hz, the odd ones up to 45 (19800 Hz), 23 terms.
    for (int n = 1; n * hz < kTopHz && n <= kMaxHarmonics; n += 2) {
        sum += sign * std::sin(2 * kPi * n * phase) / (n * n);
        sign = -sign;
    }
    // The odd 1/n^2 terms add up to pi^2 / 8, so this brings the peak to about 1.
    return sum * 8 / (kPi * kPi);
}

double Saw(double phase, double hz, double brightness) {
    double sum = 0;
    double weight = 1;
    // The weight is brightness^(n - 1): at 0.5 it drops below 1e-3 at the eleventh harmonic, so at
    // most ten are summed.
    for (int n = 1; n * hz < kTopHz && n <= kMaxHarmonics && weight > 1e-3; ++n) {
        sum += weight * std::sin(2 * kPi * n * phase) / n;
        weight *= brightness;
    }
    return sum * 2 / kPi;
}

double AttackRelease(double t, double attack, double held, double release) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (t < held) return 1;
    return std::max(0.0, 1 - (t - held) / release);
}

double ExpDecay(double t, double tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}

void Biquad::Lowpass(double hz, double q) {
    const double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::Highpass(double hz, double q) {
    const double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::Bandpass(double hz, double q) {
    const double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here spares Process the work. The sample history is left alone, so a sweep
    // continues from the current signal.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void Track::Add(std::size_t frame, double value) {
    if (wrap_) frame %= samples_.size();
    if (frame < samples_.size()) samples_[frame] += static_cast<float>(value);
}

void Track::Mix(const Track& other, double gain) {
    for (std::size_t i = 0; i < other.size(); ++i) Add(i, other.samples_[i] * gain);
}

void Echo(Track& track, std::size_t delayFrames, double feedback, double wet) {
    auto& s = track.samples();
    const std::size_t n = s.size();
    std::vector<float> line(delayFrames, 0.0f);
    std::vector<float> out(s);
    const int passes = track.wraps() ? 2 : 1;
    std::size_t at = 0;
    // The delay line and its position carry into the second pass, which overwrites the first one's
    // output; s must stay dry until then, hence the separate out. With feedback 0.3 and wet 0.28,
    // the repeats come at 0.28, 0.084 and 0.0252.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const float delayed = line[at];
            line[at] = static_cast<float>(s[i] + delayed * feedback);
            at = (at + 1) % delayFrames;
            out[i] = static_cast<float>(s[i] + delayed * wet);
        }
    }
    s = std::move(out);
}

void RemoveDc(Track& track) {
    // About 7 Hz at 44100 Hz.
    constexpr double kPole = 0.999;
    // The second pass needs the unfiltered input, which the first pass overwrites in s.
    const std::vector<float> in = track.samples();
    auto& s = track.samples();
    double previousIn = 0, previousOut = 0;
    const int passes = track.wraps() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double out = in[i] - previousIn + kPole * previousOut;
            previousIn = in[i];
            previousOut = out;
            s[i] = static_cast<float>(out);
        }
    }
}

void SoftClip(Track& track, double drive) {
    // Dividing by tanh(drive) keeps 1 at 1 while quieter samples come up: with drive 1.3, 0.5
    // becomes about 0.66.
    for (float& x : track.samples()) x = static_cast<float>(std::tanh(x * drive) / std::tanh(drive));
}

void Normalize(Track& track, double peak, double rms) {
    double loudest = 0, energy = 0;
    for (float x : track.samples()) {
        loudest = std::max(loudest, static_cast<double>(std::fabs(x)));
        energy += static_cast<double>(x) * x;
    }
    if (loudest == 0) return;
    // The mean level cannot exceed the peak, so with the default rms of 1 and a peak of at most 1,
    // the peak decides.
    const double scale =
        std::min(peak / loudest, rms / std::sqrt(energy / static_cast<double>(track.size())));
    for (float& x : track.samples()) x = static_cast<float>(x * scale);
}

void Fade(Track& track, double inSeconds, double outSeconds) {
    auto& s = track.samples();
    const std::size_t in = std::min(Frames(inSeconds), s.size());
    const std::size_t out = std::min(Frames(outSeconds), s.size());
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    // Here i counts back from the end, so the very last sample is multiplied by 0.
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace sounds
