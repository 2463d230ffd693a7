#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm::test {

// A 48 kHz 16-bit WAV written for one test; interleaved when channels is 2.
void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int channels);

// Stereo frames holding the same constant on both sides.
std::vector<std::int16_t> constantStereo(std::int64_t frames, std::int16_t left, std::int16_t right);
// A stereo sine of the given peak (0..1) on both sides.
std::vector<std::int16_t> sineStereo(std::int64_t frames, double frequency, double peak);
std::vector<std::int16_t> sineMono(std::int64_t frames, double frequency, double peak);

// The amplitude of one frequency in a run of samples (taking every `stride`-th from `offset`).
double toneAmplitude(const std::int16_t* samples, std::size_t count, std::size_t stride, std::size_t offset,
                     double frequency);
double meanOf(const std::int16_t* samples, std::size_t count, std::size_t stride, std::size_t offset);

}  // namespace vlm::test
