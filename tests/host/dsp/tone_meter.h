#pragma once

#include <gtest/gtest.h>

#include <vector>

namespace vlm::test {

inline constexpr double kSampleRate = 48000.0;

std::vector<float> sineWave(double frequency, double amplitude, int frames);
std::vector<float> impulse(int frames);
// Amplitude of the component at `frequency` in signal[first, first + count), by correlation
// with one bin; exact for a settled tone with a whole number of cycles in the window.
double toneAmplitude(const std::vector<float>& signal, double frequency, int first, int count);
double decibels(double ratio);

// Drives `process` (float in, float out) with a sine, lets it settle for half a second and
// measures the gain over the next second.
template <typename Process>
double measuredGainDb(Process&& process, double frequency)
{
    constexpr int settle = 24000;
    constexpr int window = 48000;
    constexpr double amplitude = 0.25;
    std::vector<float> signal = sineWave(frequency, amplitude, settle + window);
    for (float& sample : signal)
        sample = process(sample);
    return decibels(toneAmplitude(signal, frequency, settle, window) / amplitude);
}

// The gain of a stereo `processor` (process(float& left, float& right)) fed the same sine on
// both channels, which must answer alike, sample for sample.
template <typename StereoProcessor>
double stereoGainDb(StereoProcessor& processor, double frequency)
{
    int mismatches = 0;
    const double gain = measuredGainDb(
        [&processor, &mismatches](float sample) {
            float left = sample;
            float right = sample;
            processor.process(left, right);
            mismatches += left == right ? 0 : 1;
            return left;
        },
        frequency);
    EXPECT_EQ(0, mismatches) << "left and right differ at " << frequency << " Hz";
    return gain;
}

}  // namespace vlm::test
