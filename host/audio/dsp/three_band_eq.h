#pragma once

#include "audio/dsp/stereo_biquad.h"

#include <cstdint>

namespace vlm {

// The main player's equaliser: a low shelf at 100 Hz, a peak at 1 kHz and a high shelf at
// 10 kHz, each -12..+12 dB, with separate sections for left and right.
class ThreeBandEq {
public:

    // Each value is -1..1 (clamped); a value that is not finite leaves its band as it was.
    void set(float bass, float mid, float treble);
    // In place; the left signal runs low shelf, peak, high shelf, and so does the right.
    void process(float& left, float& right);
    // The same, frame by frame over a block.
    void process(float* left, float* right, std::uint32_t frames);
    // Every state far below the 16-bit output's smallest step; clearTail then sets them to
    // exact zeros, so silence stays silence.
    bool isQuiet() const { return _lowShelf.isQuiet() && _peak.isQuiet() && _highShelf.isQuiet(); }
    void clearTail()
    {
        _lowShelf.clearState();
        _peak.clearState();
        _highShelf.clearState();
    }

private:
    StereoBiquad _lowShelf;
    StereoBiquad _peak;
    StereoBiquad _highShelf;
};

}  // namespace vlm
