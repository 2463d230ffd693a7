#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

struct MonoPcm {
    std::vector<int16_t> samples;
    // Empty when the file was usable; otherwise why it was not.
    std::string problem;
};

// Reads a 16-bit PCM WAV file (mono or stereo, any common rate) as mono samples at 48 kHz:
// stereo frames are averaged and other rates are resampled linearly.
MonoPcm readMonoWav48k(const std::string& path);

}  // namespace vlm
