#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlm::test {

// One channel of interleaved 16-bit audio, a stretch of frames at a known rate.
struct ChannelStretch {
    const std::vector<std::int16_t>& samples;
    std::size_t channels = 2;
    std::size_t channel = 0;
    double sampleRate = 48000.0;
    std::size_t firstFrame = 0;
    std::size_t frameCount = 0;
};

// Amplitude (full scale 1.0) of the sine at `frequency`, by the Goertzel algorithm.
double toneAmplitude(const ChannelStretch& stretch, double frequency);

// Peak amplitude that the stretch's RMS would have as one pure sine (RMS x sqrt 2).
double sineEquivalentAmplitude(const ChannelStretch& stretch);

}  // namespace vlm::test
