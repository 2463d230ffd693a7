#pragma once

#include "audio/dsp/sample_guard.h"

namespace vlm {

// One second-order section in transposed direct form II. The coefficients are already divided
// by a0. A new section passes the signal unchanged; changing coefficients keeps the states.
struct Biquad {
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float z1 = 0.0f;
    float z2 = 0.0f;

    float process(float input)
    {
        const float x = usableSample(input);
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void setPassThrough();
};

// Coefficient formulas of the audio-EQ cookbook, in single precision. Arguments that would give
// non-finite coefficients leave the section unchanged.
void setHighPass(Biquad& section, float sampleRate, float frequency, float q);
void setLowPass(Biquad& section, float sampleRate, float frequency, float q);
void setPeaking(Biquad& section, float sampleRate, float frequency, float gainDb, float q);
// Shelves with slope 1.
void setLowShelf(Biquad& section, float sampleRate, float frequency, float gainDb);
void setHighShelf(Biquad& section, float sampleRate, float frequency, float gainDb);

}  // namespace vlm
