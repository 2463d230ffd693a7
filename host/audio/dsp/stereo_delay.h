#pragma once

#include "audio/sample_rate.h"

#include <cstdint>
#include <vector>

namespace vlm {

// The main player's echo: two one-second lines with feedback; the dry signal stays at full
// level and the echo is added on top.
class StereoDelay {
public:
    // One second of delay.
    static constexpr int lineLength = kEngineSampleRate;

    StereoDelay();

    // Below 1 ms the delay is bypassed and nothing else changes. A call with an argument that
    // is not finite is ignored.
    void set(float timeMs, float feedback, float mix);
    // In place. While bypassed, or with no mix, the lines are neither read nor written.
    void process(float& left, float& right);
    // The same, frame by frame over a block.
    void process(float* left, float* right, std::uint32_t frames);
    // Brings into the cache what processing the next `frames` frames will touch.
    void prefetch(std::uint32_t frames);

    bool isBypassed() const { return _bypassed; }
    // Silence in gives silence out and leaves nothing to ring: off, or both lines at exact zero.
    bool isQuiet() const;
    int delaySamples() const { return _delay; }
    float feedback() const { return _feedback; }
    float mix() const { return _mix; }

private:
    std::vector<float> _left;
    std::vector<float> _right;
    int _position = 0;
    int _delay = 0;
    float _feedback = 0.0f;
    float _mix = 0.0f;
    bool _bypassed = true;
};

}  // namespace vlm
