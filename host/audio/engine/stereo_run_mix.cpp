#include "stereo_run_mix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vlm {

namespace {

using Samples8 = std::int16_t __attribute__((vector_size(16)));
using Samples4 = std::int16_t __attribute__((vector_size(8)));
using Integers4 = std::int32_t __attribute__((vector_size(16)));
using Floats4 = float __attribute__((vector_size(16)));

// Widened to 32 bits first, which every vector unit converts to float in one step.
Floats4 toFloats(Samples4 samples)
{
    return __builtin_convertvector(__builtin_convertvector(samples, Integers4), Floats4);
}

Floats4 load(const float* values)
{
    Floats4 vector;
    std::memcpy(&vector, values, sizeof vector);
    return vector;
}

void store(float* values, Floats4 vector)
{
    std::memcpy(values, &vector, sizeof vector);
}

// Four interleaved frames as their left and right values, each times scale and then volume.
void scaledFrames(const std::int16_t* source, float scale, float volume, Floats4& lefts, Floats4& rights)
{
    Samples8 pairs;
    std::memcpy(&pairs, source, sizeof pairs);
    const Floats4 first = toFloats(__builtin_shufflevector(pairs, pairs, 0, 1, 2, 3));
    const Floats4 second = toFloats(__builtin_shufflevector(pairs, pairs, 4, 5, 6, 7));
    lefts = __builtin_shufflevector(first, second, 0, 2, 4, 6) * scale * volume;
    rights = __builtin_shufflevector(first, second, 1, 3, 5, 7) * scale * volume;
}

}  // namespace

namespace {

// The run added onto the buffers, or stored into them.
template <bool isAdded>
void placeStereoRun(const std::int16_t* source, std::uint32_t frames, float scale, float volume, float* left,
                    float* right)
{
    std::uint32_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        Floats4 lefts;
        Floats4 rights;
        scaledFrames(source + 2 * i, scale, volume, lefts, rights);
        if constexpr (isAdded) {
            lefts = load(left + i) + lefts;
            rights = load(right + i) + rights;
        }
        store(left + i, lefts);
        store(right + i, rights);
    }
    for (; i < frames; ++i) {
        const float leftValue = static_cast<float>(source[2 * i]) * scale * volume;
        const float rightValue = static_cast<float>(source[2 * i + 1]) * scale * volume;
        left[i] = isAdded ? left[i] + leftValue : leftValue;
        right[i] = isAdded ? right[i] + rightValue : rightValue;
    }
}

}  // namespace

void addStereoRun(const std::int16_t* source, std::uint32_t frames, float scale, float volume, float* left,
                  float* right)
{
    placeStereoRun<true>(source, frames, scale, volume, left, right);
}

void copyStereoRun(const std::int16_t* source, std::uint32_t frames, float scale, float volume, float* left,
                   float* right)
{
    placeStereoRun<false>(source, frames, scale, volume, left, right);
}

void addScaledRun(const float* source, std::uint32_t count, float gain, float* target)
{
    std::uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
        store(target + i, load(target + i) + gain * load(source + i));
    for (; i < count; ++i)
        target[i] += gain * source[i];
}

void mixRun(const float* music, float musicGain, const float* voice, float voiceGain, std::uint32_t count,
            float* target)
{
    std::uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
        store(target + i, musicGain * load(music + i) + voiceGain * load(voice + i));
    for (; i < count; ++i)
        target[i] = musicGain * music[i] + voiceGain * voice[i];
}

float largestMagnitude(const float* values, std::uint32_t count, float start)
{
    Floats4 largest = {start, start, start, start};
    std::uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Floats4 value = load(values + i);
        const Floats4 magnitude = reinterpret_cast<Floats4>(reinterpret_cast<Integers4>(value) & 0x7FFFFFFF);
        // std::max's comparison: a NaN compares false and leaves the largest as it was.
        largest = largest < magnitude ? magnitude : largest;
    }
    float result = start;
    for (int lane = 0; lane < 4; ++lane)
        result = std::max(result, largest[lane]);
    for (; i < count; ++i)
        result = std::max(result, std::fabs(values[i]));
    return result;
}

}  // namespace vlm
