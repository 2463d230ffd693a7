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

// Plays interleaved 16-bit stereo frames from `position` on at `rate` source frames a frame,
// each sample times `scale` and taken linearly between the two source frames around the
// position, into left and right. Stops before the source's last frame, which has no next one
// to lean on; returns the frames written and leaves position after the last of them.
std::uint32_t interpolateStereoRun(const std::int16_t* source, std::int64_t sourceFrames, double& position,
                                   double rate, std::uint32_t frames, float scale, float* left, float* right);

// target[i] += gain * source[i].
void addScaledRun(const float* source, std::uint32_t count, float gain, float* target);

// target[i] = musicGain * music[i] + voiceGain * voice[i].
void mixRun(const float* music, float musicGain, const float* voice, float voiceGain, std::uint32_t count,
            float* target);

// The largest of `start` and the magnitudes of the values; a NaN is passed over.
float largestMagnitude(const float* values, std::uint32_t count, float start);

}  // namespace vlm
