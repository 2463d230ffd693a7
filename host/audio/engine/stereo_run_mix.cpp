/*
 * Converts and mixes audio runs on the render thread with four-lane vector extensions. Interleaved
 * 16-bit stereo is split into planar float left and right buffers, either copied straight or
 * resampled by linear interpolation, and float runs are summed, mixed and measured. Each routine
 * runs a four-lane loop while four elements remain, then finishes the rest with a scalar loop that
 * does the same operations in the same order. All vector loads and stores go through memcpy, so
 * the buffers need no particular alignment.
 */
#include "stereo_run_mix.h"

#include <algorithm>
#include <array>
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

// memcpy reads four floats from any address, with no alignment or aliasing requirement on the
// pointer.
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
    // pairs holds L0 R0 L1 R1 L2 R2 L3 R3; first takes L0 R0 L1 R1 and second L2 R2 L3 R3.
    Samples8 pairs;
    std::memcpy(&pairs, source, sizeof pairs);
    const Floats4 first = toFloats(__builtin_shufflevector(pairs, pairs, 0, 1, 2, 3));
    const Floats4 second = toFloats(__builtin_shufflevector(pairs, pairs, 4, 5, 6, 7));
    // Lanes 0, 2, 4 and 6 across both halves are the four lefts, and the odd lanes are the rights.
    // scale is applied before volume, as in the scalar tail.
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
    // With frames = 10, this loop covers frames 0 to 7 and the tail covers frames 8 and 9. Runs
    // shorter than four frames skip it.
    for (; i + 4 <= frames; i += 4) {
        Floats4 lefts;
        Floats4 rights;
        scaledFrames(source + 2 * i, scale, volume, lefts, rights);
        // Resolved at compile time, so the copying form never reads the target buffers.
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

std::uint32_t interpolateStereoRun(const std::int16_t* source, std::int64_t sourceFrames, double& position,
                                   double rate, std::uint32_t frames, float scale, float* left, float* right)
{
    // Works on a local copy and writes position back once, after both loops.
    double at = position;
    std::uint32_t played = 0;
    // Four positions by the same running sum as one at a time; a group that reaches the last
    // frame is left to the frame-by-frame loop, which stops there.
    for (; played + 4 <= frames; played += 4) {
        // Each lane adds rate to the previous lane, the same additions the scalar loop makes, so
        // the doubles match exactly where at + lane * rate would not.
        std::array<double, 4> positions{at, 0.0, 0.0, 0.0};
        for (std::size_t lane = 1; lane < 4; ++lane)
            positions[lane] = positions[lane - 1] + rate;
        std::array<std::int64_t, 4> indices{};
        bool isInside = true;
        for (std::size_t lane = 0; lane < 4; ++lane) {
            indices[lane] = static_cast<std::int64_t>(positions[lane]);
            // Every index needs a following frame, so with sourceFrames 100 the largest allowed
            // index is 98.
            isInside = isInside && indices[lane] < sourceFrames - 1;
        }
        if (!isInside)
            break;
        Samples8 firsts;
        Samples8 seconds;
        Floats4 fractions;
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const std::int16_t* frame = source + 2 * indices[lane];
            // Gathers each lane's left and right pair into firsts, and the pair one frame later,
            // two samples on, into seconds.
            std::memcpy(reinterpret_cast<std::int16_t*>(&firsts) + 2 * lane, frame, 2 * sizeof(std::int16_t));
            std::memcpy(reinterpret_cast<std::int16_t*>(&seconds) + 2 * lane, frame + 2, 2 * sizeof(std::int16_t));
            // The fraction is computed in double and only then narrowed to float, as in the scalar
            // loop.
            fractions[lane] = static_cast<float>(positions[lane] - static_cast<double>(indices[lane]));
        }
        const Floats4 leftFirsts = toFloats(__builtin_shufflevector(firsts, firsts, 0, 2, 4, 6)) * scale;
        const Floats4 rightFirsts = toFloats(__builtin_shufflevector(firsts, firsts, 1, 3, 5, 7)) * scale;
        const Floats4 leftSeconds = toFloats(__builtin_shufflevector(seconds, seconds, 0, 2, 4, 6)) * scale;
        const Floats4 rightSeconds = toFloats(__builtin_shufflevector(seconds, seconds, 1, 3, 5, 7)) * scale;
        // Uses first + (second - first) * fraction, the same form as the scalar loop.
        store(left + played, leftFirsts + (leftSeconds - leftFirsts) * fractions);
        store(right + played, rightFirsts + (rightSeconds - rightFirsts) * fractions);
        at = positions[3] + rate;
    }
    for (; played < frames; ++played) {
        const auto index = static_cast<std::int64_t>(at);
        // For example, with sourceFrames 100, at 97.5 and rate 1, the group 97 to 100 fails the
        // check above. This loop then writes the frames at 97.5 and 98.5, stops at index 99 and
        // leaves position at 99.5.
        if (index >= sourceFrames - 1)
            break;
        const auto fraction = static_cast<float>(at - static_cast<double>(index));
        const float leftFirst = static_cast<float>(source[2 * index]) * scale;
        const float leftSecond = static_cast<float>(source[2 * index + 2]) * scale;
        const float rightFirst = static_cast<float>(source[2 * index + 1]) * scale;
        const float rightSecond = static_cast<float>(source[2 * index + 3]) * scale;
        left[played] = leftFirst + (leftSecond - leftFirst) * fraction;
        right[played] = rightFirst + (rightSecond - rightFirst) * fraction;
        at += rate;
    }
    position = at;
    return played;
}

void addScaledRun(const float* source, std::uint32_t count, float gain, float* target)
{
    std::uint32_t i = 0;
    // Multiplies by gain first and then adds, the order the scalar tail uses.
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
        // Clearing the IEEE sign bit gives each magnitude without a compare; a NaN stays NaN and
        // is then ignored by the comparison below.
        const Floats4 magnitude = reinterpret_cast<Floats4>(reinterpret_cast<Integers4>(value) & 0x7FFFFFFF);
        // std::max's comparison: a NaN compares false and leaves the largest as it was.
        largest = largest < magnitude ? magnitude : largest;
    }
    float result = start;
    // Folds the four lanes into the scalar result; no lane can hold a NaN.
    for (int lane = 0; lane < 4; ++lane)
        result = std::max(result, largest[lane]);
    for (; i < count; ++i)
        result = std::max(result, std::fabs(values[i]));
    return result;
}

}  // namespace vlm
