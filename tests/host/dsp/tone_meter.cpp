/*
 * Provides signal helpers for the filter tests at the fixed 48000 Hz rate: a sampled sine, a unit
 * impulse, single-frequency amplitude measurement and ratio-to-decibel conversion.
 */
#include "tone_meter.h"

#include <cmath>
#include <numbers>

namespace vlm::test {

std::vector<float> sineWave(double frequency, double amplitude, int frames)
{
    std::vector<float> signal(static_cast<std::size_t>(frames), 0.0f);
    for (int frame = 0; frame < frames; ++frame)
        signal[frame] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * frame / kSampleRate));
    return signal;
}

std::vector<float> impulse(int frames)
{
    std::vector<float> signal(static_cast<std::size_t>(frames), 0.0f);
    signal.at(0) = 1.0f;
    return signal;
}

double toneAmplitude(const std::vector<float>& signal, double frequency, int first, int count)
{
    double real = 0.0;
    double imaginary = 0.0;
    for (int index = 0; index < count; ++index) {
        // Using first + index keeps the reference aligned with a sine made by sineWave, whatever
        // the window start.
        const double phase = 2.0 * std::numbers::pi * frequency * (first + index) / kSampleRate;
        real += signal.at(first + index) * std::cos(phase);
        imaginary += signal.at(first + index) * std::sin(phase);
    }
    // For a sine of amplitude A over whole cycles, the magnitude is A × count / 2, so doubling and
    // dividing gives A.
    return 2.0 * std::hypot(real, imaginary) / count;
}

double decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

}  // namespace vlm::test
