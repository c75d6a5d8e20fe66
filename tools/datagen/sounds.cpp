// The three sound clips, 16-bit signed PCM at 44100 Hz in stereo:
// camera_in.wav and camera_out.wav, a zoom motor's whirr ending in a click
// (pitch falling as the lens goes in, rising as it comes out), and twang.wav,
// a rifle shot with a metallic ring. Synthesised from a seeded noise source;
// every clip is scaled so its loudest value stays well inside 16 bits.
#include <algorithm>
#include <cmath>

#include "datagen.h"
#include "rng.h"

namespace {

constexpr double Rate = 44100;

struct Stereo {
    std::vector<double> left, right;
    explicit Stereo(double seconds) : left(static_cast<size_t>(seconds * Rate)), right(left.size()) {}
    size_t frames() const { return left.size(); }
};

// A one-pole low-pass filter.
struct LowPass {
    double a, y = 0;
    explicit LowPass(double cutoff) : a(1 - std::exp(-2 * Pi * cutoff / Rate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

std::vector<int16_t> finish(const Stereo &s, double peakFraction) {
    double peak = 1e-9;
    for (size_t i = 0; i < s.frames(); i++) peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
    double gain = 32767 * peakFraction / peak;
    std::vector<int16_t> out(s.frames() * 2);
    for (size_t i = 0; i < s.frames(); i++) {
        out[2 * i] = static_cast<int16_t>(std::lround(s.left[i] * gain));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(s.right[i] * gain));
    }
    return out;
}

// The zoom motor: a geared whirr whose pitch glides from `from` to `to` Hz,
// then the click of the lens settling.
std::vector<int16_t> zoomClip(double from, double to, uint64_t seed) {
    const double length = 0.42, motorEnd = 0.34, clickAt = 0.345;
    Stereo s(length);
    Rng rng(seed);
    double phase[2] = {0, 0.3};
    LowPass hiss[2] = {LowPass(3000), LowPass(3000)};
    for (size_t i = 0; i < s.frames(); i++) {
        double t = i / Rate;
        double u = std::min(1.0, t / motorEnd);
        double eased = u * u * (3 - 2 * u);
        double f = from + (to - from) * eased;
        double env = std::min(1.0, t / 0.02) * std::clamp((motorEnd - t) / 0.05, 0.0, 1.0);
        for (int c = 0; c < 2; c++) {
            phase[c] += f / Rate;
            double p = 2 * Pi * phase[c];
            // A buzzy tone with a few harmonics, fluttering with the gear teeth.
            double tone = std::sin(p) + 0.5 * std::sin(2 * p + 0.4) + 0.28 * std::sin(3 * p + 1.1) + 0.16 * std::sin(5 * p);
            double gear = 0.75 + 0.25 * std::sin(2 * Pi * (f / 7) * t + c);
            double noise = hiss[c](rng.unit() * 2 - 1);
            (c ? s.right : s.left)[i] = env * (0.55 * tone * gear + 0.5 * noise);
        }
        // The click: a short, bright knock.
        if (t >= clickAt) {
            double k = t - clickAt;
            double knock = std::exp(-k / 0.004) * (rng.unit() * 2 - 1) + 0.8 * std::exp(-k / 0.012) * std::sin(2 * Pi * 2400 * k);
            s.left[i] += 1.1 * knock;
            s.right[i] += 1.0 * knock;
        }
    }
    return finish(s, 0.7);
}

// The shot: a sharp crack, a low boom, and a ringing, slightly drooping twang,
// with a short echo off the buildings.
std::vector<int16_t> shotClip() {
    const double length = 0.72;
    Stereo s(length);
    Rng rng(0x7A46);
    LowPass boomNoise(400), crackTone(6000);
    const double partials[][3] = {{820, 0.34, 1.0}, {1342, 0.27, 0.7}, {2093, 0.2, 0.5}, {2967, 0.14, 0.35}, {3810, 0.1, 0.25}};
    double phase[5] = {0, 0, 0, 0, 0};
    std::vector<double> dry(s.frames());
    double last = 0;
    for (size_t i = 0; i < s.frames(); i++) {
        double t = i / Rate;
        double white = rng.unit() * 2 - 1;
        double crackRaw = crackTone(white);
        double crack = (crackRaw - last) * 3.0 * std::exp(-t / 0.012) * std::min(1.0, t / 0.0005);
        last = crackRaw;
        double boom = (std::sin(2 * Pi * (110 * t - 300 * t * t)) * 0.8 + boomNoise(white) * 2.5) * std::exp(-t / 0.09);
        dry[i] = crack + boom;
        double ring = 0;
        if (t > 0.004) {
            double k = t - 0.004;
            for (int p = 0; p < 5; p++) {
                double f = partials[p][0] * (1 - 0.03 * (1 - std::exp(-k / 0.2))) * (1 + 0.004 * std::sin(2 * Pi * 7 * k));
                phase[p] += f / Rate;
                ring += partials[p][2] * std::exp(-k / partials[p][1]) * std::sin(2 * Pi * phase[p]);
            }
            ring *= 0.35 * std::min(1.0, k / 0.002);
        }
        s.left[i] = dry[i] + ring;
        s.right[i] = dry[i] + ring * 0.9;
    }
    // The echo comes back sooner on the left than on the right.
    size_t dl = static_cast<size_t>(0.09 * Rate), dr = static_cast<size_t>(0.13 * Rate);
    for (size_t i = s.frames(); i-- > 0;) {
        if (i >= dl) s.left[i] += 0.28 * dry[i - dl];
        if (i >= dr) s.right[i] += 0.22 * dry[i - dr];
    }
    // Fade the tail to silence.
    for (size_t i = 0; i < s.frames(); i++) {
        double t = i / Rate;
        double fade = std::clamp((length - t) / 0.08, 0.0, 1.0);
        s.left[i] *= fade;
        s.right[i] *= fade;
    }
    return finish(s, 0.85);
}

} // namespace

bool writeSounds(const std::string &dataDir) {
    return writeWavStereo16(dataDir + "/camera_in.wav", zoomClip(430, 250, 0xC1)) &&
           writeWavStereo16(dataDir + "/camera_out.wav", zoomClip(250, 430, 0xC2)) &&
           writeWavStereo16(dataDir + "/twang.wav", shotClip());
}
