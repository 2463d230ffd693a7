#pragma once

#include "audio/dsp/stereo_biquad.h"

#include <cstdint>

namespace vlm {

// A deck's sweep filter: one knob from a low-pass (below the middle) through a dead zone that
// bypasses to a high-pass (above the middle).
class DeckFilter {
public:

    // Knob 0..1 (clamped); a value that is not finite is ignored.
    void set(float knob);
    bool isBypassed() const { return _bypassed; }
    // In place; while bypassed the signal does not go through the sections at all.
    void process(float& left, float& right);
    // The same, frame by frame over a block.
    void process(float* left, float* right, std::uint32_t frames);

private:
    StereoBiquad _section;
    bool _bypassed = true;
};

}  // namespace vlm
