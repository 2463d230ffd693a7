#include "audio_engine.h"

#include <algorithm>

namespace vlm {

namespace {

// Longer than any output device's queue, so that what it still plays before pausing is silence.
constexpr std::uint32_t kQuietFramesBeforeIdle = 9600;

}  // namespace

void AudioEngine::_trackQuiet(const std::int16_t* output, std::uint32_t frames)
{
    if (!_isQuiet(output, frames)) {
        _quietFrames = 0;
        _isIdleReported = false;
        return;
    }
    _quietFrames = saturatingAdd(_quietFrames, frames);
}

bool AudioEngine::_isQuiet(const std::int16_t* output, std::uint32_t frames) const
{
    if (_mainPlayer.playing.load() || _canMicrophoneSound())
        return false;
    const auto isPlaying = [](const PlayerSlot& slot) { return slot.playing.load(); };
    if (std::any_of(_decks.begin(), _decks.end(), isPlaying) || std::any_of(_pads.begin(), _pads.end(), isPlaying))
        return false;
    if (const TapList* taps = _taps.current(); taps && !taps->empty())
        return false;
    if (!std::all_of(output, output + std::size_t{frames} * 2, [](std::int16_t sample) { return sample == 0; }))
        return false;
    // Checked last: a ringing tail is read whole.
    return _eq.isQuiet() && _reverb.isQuiet() && _delay.isQuiet();
}

bool AudioEngine::_canMicrophoneSound() const
{
    if (!_micActive.load())
        return false;
    // The device output never carries the microphone; the render stays awake for a capture
    // device's ring and for a looped file, but a null microphone without one is silence for ever.
    const NullMicrophone* microphone = _renderThreadMicrophone.load();
    return microphone == nullptr || !microphone->isSilent();
}

bool AudioEngine::isRenderIdle()
{
    if (_quietFrames < kQuietFramesBeforeIdle)
        return false;
    if (!_isIdleReported) {
        _isIdleReported = true;
        // What is left is far below the output's smallest step; cleared, it cannot circle on.
        _eq.clearTail();
        _levelLeft = 0.0f;
        _levelRight = 0.0f;
        if (onVu)
            onVu(0.0, 0.0);
    }
    return true;
}

}  // namespace vlm
