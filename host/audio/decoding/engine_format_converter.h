#pragma once

#include "audio/decoding/page_populator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlm {

// Converts 16-bit interleaved audio to 48000 Hz with `outputChannels` channels while it
// arrives, by linear interpolation in double-precision positions. Only the source frames
// the next output frame needs are kept, so a load never holds the file at its own rate and
// the converted clip whole at once. The result is the same, sample for sample, whether the
// source comes in one piece or in many. Audio already at 48000 Hz with the output's
// channel count is taken unchanged.
class EngineFormatConverter {
public:
    EngineFormatConverter(std::uint32_t sourceRate, std::uint32_t sourceChannels, std::uint32_t outputChannels,
                          std::vector<std::int16_t>& output);

    // Sizes the output once for about `frames` output frames; false when out of memory. Only
    // the first `expectedFrames`, which the load is sure to fill, are backed by huge pages and
    // faulted in ahead of the writes: memory past the clip's end would stay resident for
    // nothing. The output must outlive the converter, which may be faulting it in.
    bool reserveFrames(std::uint64_t frames, std::uint64_t expectedFrames);
    // Whole source frames. False when the result would be longer than maximumClipFrames.
    bool append(const std::int16_t* samples, std::uint64_t frames);
    // Produces the last frames, which lean on the end of the source. False when nothing
    // came out or the result is too long.
    bool finish();

    bool isPassThrough() const { return _isPassThrough; }
    std::uint64_t sourceFrames() const { return _sourceFrames; }

    // Output frames for a source of this many frames, rounded to the nearest frame.
    static std::uint64_t outputFramesFor(std::uint64_t sourceFrames, std::uint32_t sourceRate);

private:
    // Sized to stay in the first-level cache.
    static constexpr std::size_t kPieceSamples = 4096;

    bool _append(const std::int16_t* samples, std::uint64_t frames);
    // Appends to the output; a move of the output stops the faulting-in of its old memory first.
    void _write(const std::int16_t* samples, std::size_t count);
    // Gives back the pages faulted in ahead past the output's end, when the stated length was
    // longer than the stream.
    void _releaseUnwritten();
    bool _produce(std::uint64_t endFrame, std::uint64_t lastSourceFrame);
    // Output frames index..endFrame-1 into out.
    void _interpolate(std::uint64_t index, std::uint64_t endFrame, std::uint64_t lastSourceFrame,
                      std::int16_t* out) const;
    void _dropUsedSource();

    const std::uint32_t _sourceRate;
    const std::uint32_t _sourceChannels;
    const std::uint32_t _outputChannels;
    const bool _isPassThrough;
    const double _step;
    std::vector<std::int16_t>& _output;
    // Source frames from _windowStart on that later output frames still read.
    std::vector<std::int16_t> _window;
    std::uint64_t _windowStart = 0;
    std::uint64_t _sourceFrames = 0;
    std::uint64_t _outputFrames = 0;
    std::array<std::int16_t, kPieceSamples> _piece{};
    PagePopulator _populator;
    // The end of the memory handed to the populator, in bytes from the output's start.
    std::size_t _populatedBytes = 0;
};

}  // namespace vlm
