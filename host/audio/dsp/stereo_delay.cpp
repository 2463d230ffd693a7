/*
 * Runs a feedback echo on two one-second ring buffers that share one write position. Each frame
 * reads the sample written delay frames earlier and stores the input plus that echo times
 * feedback. It outputs the dry input plus the echo times mix. set turns milliseconds into a whole
 * delay in samples, and process and prefetch skip the lines while bypassed or at a negligible mix.
 */
#include "stereo_delay.h"

#include "audio/dsp/cache_prefetch.h"
#include "audio/dsp/sample_guard.h"

#include <algorithm>
#include <cmath>

namespace vlm {

namespace {

constexpr float kShortestTimeMs = 1.0f;
constexpr float kLargestFeedback = 0.95f;
constexpr float kSilentMix = 0.0001f;

}  // namespace

StereoDelay::StereoDelay()
    : _left(lineLength, 0.0f)
    , _right(lineLength, 0.0f)
{
}

void StereoDelay::set(float timeMs, float feedback, float mix)
{
    if (!std::isfinite(timeMs) || !std::isfinite(feedback) || !std::isfinite(mix))
        return;
    if (timeMs < kShortestTimeMs) {
        _bypassed = true;
        return;
    }
    _bypassed = false;
    // Compared before the conversion so that a huge time cannot overflow the integer.
    const float samples = timeMs * 0.001f * kEngineSampleRate;
    // Above one line the delay stops at lineLength - 1, and below one sample it rises to 1.
    // Exactly lineLength samples gives a delay of lineLength, whose read slot is the one about to
    // be overwritten, so that echo is a whole line old.
    _delay = samples > static_cast<float>(lineLength) ? lineLength - 1
                                                      : std::max(1, static_cast<int>(samples));
    // Capped at 0.95 so each trip round the line loses at least 5% and the echoes always decay.
    _feedback = std::clamp(feedback, 0.0f, kLargestFeedback);
    _mix = std::clamp(mix, 0.0f, 1.0f);
}

bool StereoDelay::isQuiet() const
{
    const auto isZero = [](float value) { return value == 0.0f; };
    return _bypassed || _mix <= kSilentMix
           || (std::all_of(_left.begin(), _left.end(), isZero) && std::all_of(_right.begin(), _right.end(), isZero));
}

void StereoDelay::prefetch(std::uint32_t frames)
{
    if (_bypassed || _mix <= kSilentMix)
        return;
    const int count = static_cast<int>(std::min<std::uint32_t>(frames, lineLength));
    for (float* line : {_left.data(), _right.data()}) {
        prefetchRing(line, lineLength, _position - _delay, count);
        prefetchRing(line, lineLength, _position, count);
    }
}

void StereoDelay::process(float& left, float& right)
{
    process(&left, &right, 1);
}

void StereoDelay::process(float* left, float* right, std::uint32_t frames)
{
    if (_bypassed || _mix <= kSilentMix)
        return;
    // Locals, which the stores to the lines and samples cannot change.
    float* lineLeft = _left.data();
    float* lineRight = _right.data();
    const int delay = _delay;
    const float feedback = _feedback;
    const float mix = _mix;
    int position = _position;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const float inputLeft = usableSample(left[i]);
        const float inputRight = usableSample(right[i]);
        int readPosition = position - delay;
        if (readPosition < 0)
            readPosition += lineLength;
        const float echoLeft = lineLeft[readPosition];
        const float echoRight = lineRight[readPosition];
        // The read above happens before this write, so a delay equal to the line length still
        // returns the old sample.
        lineLeft[position] = inputLeft + echoLeft * feedback;
        lineRight[position] = inputRight + echoRight * feedback;
        if (++position >= lineLength)
            position = 0;
        left[i] = inputLeft + echoLeft * mix;
        right[i] = inputRight + echoRight * mix;
    }
    _position = position;
}

}  // namespace vlm
