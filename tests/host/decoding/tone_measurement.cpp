/*
 * Measures tone levels in one channel of interleaved 16-bit samples: toneAmplitude runs the
 * Goertzel recurrence for one frequency, and sineEquivalentAmplitude turns the mean power into the
 * peak of a sine with the same power.
 */
#include "tone_measurement.h"

#include <cmath>
#include <numbers>

namespace vlm::test {

double toneAmplitude(const ChannelStretch& stretch, double frequency)
{
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / stretch.sampleRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (std::size_t frame = 0; frame < stretch.frameCount; ++frame) {
        const double sample
            = stretch.samples[(stretch.firstFrame + frame) * stretch.channels + stretch.channel] / 32768.0;
        // Goertzel step: current = x + 2 cos(w) x previous - beforePrevious, where w = 2 pi x
        // frequency / sampleRate.
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power
        = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // Rounding can make the squared magnitude slightly negative, hence the clamp; multiplying by 2
    // / N turns the bin magnitude into a peak amplitude.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(stretch.frameCount);
}

double sineEquivalentAmplitude(const ChannelStretch& stretch)
{
    double sum = 0.0;
    for (std::size_t frame = 0; frame < stretch.frameCount; ++frame) {
        const double sample
            = stretch.samples[(stretch.firstFrame + frame) * stretch.channels + stretch.channel] / 32768.0;
        sum += sample * sample;
    }
    // A full-scale sine has a mean square of about 0.5, so this gives about 1.0.
    return std::sqrt(2.0 * sum / static_cast<double>(stretch.frameCount));
}

}  // namespace vlm::test
