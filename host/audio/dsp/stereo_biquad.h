#pragma once

#include "audio/dsp/biquad.h"
#include "audio/dsp/sample_guard.h"

#include <cmath>
#include <cstdint>

namespace vlm {

// Left and right through one second-order section with the same coefficients and their own
// states, side by side in one vector: per channel the very operations of Biquad::process, so
// the results are the same bit for bit at about half the instructions.
class StereoBiquad {
public:
    // Two channels in the first two lanes; the other lanes stay at zero.
    using Lanes = float __attribute__((vector_size(16)));

    // The section whose coefficients both channels use; set it through the Biquad setters and
    // hand it back with setCoefficients. Its own states are unused.
    const Biquad& coefficients() const { return _section; }
    // Keeps the states, as Biquad does.
    void setCoefficients(const Biquad& section);

    // With denormals flushed, a resonant section can keep circling just above the smallest
    // normal float for ever, so quiet means states far below anything a 16-bit output shows.
    bool isQuiet() const
    {
        for (int lane = 0; lane < 2; ++lane) {
            if (!(std::fabs(_z1[lane]) < kQuietState && std::fabs(_z2[lane]) < kQuietState))
                return false;
        }
        return true;
    }
    void clearState()
    {
        _z1 = Lanes{};
        _z2 = Lanes{};
    }

    Lanes process(Lanes input)
    {
        const Lanes x = usableSamples(input);
        const Lanes y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return y;
    }

private:
    static constexpr float kQuietState = 1e-20f;
    using Masks = std::int32_t __attribute__((vector_size(16)));

    // usableSample for every lane: NaN fails the comparison and gives zero as well.
    static Lanes usableSamples(Lanes samples)
    {
        const auto magnitudes = reinterpret_cast<Lanes>(reinterpret_cast<Masks>(samples) & 0x7FFFFFFF);
        return magnitudes <= kLargestUsableSample ? samples : Lanes{};
    }

    static Lanes both(float value) { return Lanes{value, value, 0.0f, 0.0f}; }

    Biquad _section;
    Lanes _b0 = both(1.0f);
    Lanes _b1 = {};
    Lanes _b2 = {};
    Lanes _a1 = {};
    Lanes _a2 = {};
    Lanes _z1 = {};
    Lanes _z2 = {};
};

}  // namespace vlm
