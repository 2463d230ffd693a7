#include "stereo_run_mix.h"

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

}  // namespace

void addStereoRun(const std::int16_t* source, std::uint32_t frames, float scale, float volume, float* left,
                  float* right)
{
    std::uint32_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        Samples8 pairs;
        std::memcpy(&pairs, source + 2 * i, sizeof pairs);
        const Floats4 first = toFloats(__builtin_shufflevector(pairs, pairs, 0, 1, 2, 3));
        const Floats4 second = toFloats(__builtin_shufflevector(pairs, pairs, 4, 5, 6, 7));
        const Floats4 lefts = __builtin_shufflevector(first, second, 0, 2, 4, 6);
        const Floats4 rights = __builtin_shufflevector(first, second, 1, 3, 5, 7);
        store(left + i, load(left + i) + lefts * scale * volume);
        store(right + i, load(right + i) + rights * scale * volume);
    }
    for (; i < frames; ++i) {
        left[i] += static_cast<float>(source[2 * i]) * scale * volume;
        right[i] += static_cast<float>(source[2 * i + 1]) * scale * volume;
    }
}

}  // namespace vlm
