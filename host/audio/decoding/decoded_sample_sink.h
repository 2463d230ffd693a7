#pragma once

#include <cstdint>

namespace vlm {

// Receives a decode's 16-bit interleaved samples in the stream's own format as they come,
// so that a caller can convert them on the way instead of holding the whole file.
class DecodedSampleSink {
public:
    virtual ~DecodedSampleSink() = default;

    // Once, before any samples, when the first frame has fixed the format. estimatedSeconds
    // is the container's length (0 when unknown); it only sizes buffers.
    virtual bool begin(std::uint32_t sampleRate, std::uint32_t channels, double estimatedSeconds) = 0;
    // Whole frames; false ends the decode as a failure.
    virtual bool take(const std::int16_t* samples, std::uint64_t frames) = 0;
};

}  // namespace vlm
