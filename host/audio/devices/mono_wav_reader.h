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

// Reads a sound file (any PCM or float WAV, or whatever else the FFmpeg libraries decode) as
// mono samples at 48 kHz: the channels of a frame are averaged and other rates are resampled
// linearly.
MonoPcm readMonoWav48k(const std::string& path);

}  // namespace vlm
