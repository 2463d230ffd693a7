#pragma once

#include <cstdint>

namespace vlm {

// Block arithmetic of the render thread, four frames at a time. Each does the same operations
// in the same order as one frame at a time, so the results are bit for bit the same.

// Adds a run of interleaved 16-bit stereo frames, each sample times `scale` and then `volume`,
// onto separate left and right float buffers.
void addStereoRun(const std::int16_t* source, std::uint32_t frames, float scale, float volume, float* left,
                  float* right);

// The same run stored into left and right instead of added.
void copyStereoRun(const std::int16_t* source, std::uint32_t frames, float scale, float volume, float* left,
                   float* right);

// target[i] += gain * source[i].
void addScaledRun(const float* source, std::uint32_t count, float gain, float* target);

// target[i] = musicGain * music[i] + voiceGain * voice[i].
void mixRun(const float* music, float musicGain, const float* voice, float voiceGain, std::uint32_t count,
            float* target);

// The largest of `start` and the magnitudes of the values; a NaN is passed over.
float largestMagnitude(const float* values, std::uint32_t count, float start);

}  // namespace vlm
