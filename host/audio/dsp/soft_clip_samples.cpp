#include "soft_clip_samples.h"

#include "audio/dsp/scoped_denormal_flush.h"

#include <bit>
#include <limits>

namespace vlm {

namespace {

// The exact level beyond the knee, the way the render thread would work it out.
int kneeLevel(std::uint32_t magnitudeBits)
{
    return toSample(softClipKnee(std::bit_cast<float>(magnitudeBits)));
}

}  // namespace

const SoftClipSamples& SoftClipSamples::shared()
{
    static const SoftClipSamples samples;
    return samples;
}

SoftClipSamples::SoftClipSamples()
{
    // The render thread flushes denormals; the table is found in the same mode.
    const ScopedDenormalFlush flush;
    _firstBits = std::bit_cast<std::uint32_t>(kSoftClipKnee) + 1;
    _firstLevel = kneeLevel(_firstBits);
    const std::uint32_t infinityBits = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
    _stepStart.push_back(std::bit_cast<float>(_firstBits));
    std::uint32_t low = _firstBits;
    for (int level = _firstLevel + 1; level <= kTopLevel; ++level) {
        // The first magnitude at this level or above: the levels only rise with the magnitude.
        std::uint32_t high = infinityBits;
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            if (kneeLevel(middle) >= level)
                high = middle;
            else
                low = middle + 1;
        }
        _stepStart.push_back(std::bit_cast<float>(low));
    }
    _topStart = _stepStart.back();
    const std::uint32_t topBits = std::bit_cast<std::uint32_t>(_topStart);
    int level = _firstLevel;
    for (std::uint32_t bits = _firstBits; bits < topBits; bits += std::uint32_t{1} << kBucketShift) {
        while (level < kTopLevel && std::bit_cast<float>(bits) >= _stepStart[static_cast<std::size_t>(level + 1 - _firstLevel)])
            ++level;
        _bucketLevel.push_back(static_cast<std::uint16_t>(level));
    }
}

}  // namespace vlm
