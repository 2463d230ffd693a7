#include "audio_engine.h"

#include "audio/dsp/cache_prefetch.h"
#include "audio/dsp/scoped_denormal_flush.h"
#include "audio/dsp/soft_clip.h"
#include "audio/dsp/soft_clip_samples.h"
#include "audio/engine/stereo_run_mix.h"
#include "audio/sample_rate.h"

#include <algorithm>
#include <cmath>

namespace vlm {

namespace {

constexpr std::uint32_t kLevelReportFrames = 4800;
constexpr std::uint32_t kPositionReportFrames = 6000;
// The microphone may lag the music by one block plus this much; beyond it the oldest
// samples are dropped down to one block plus the second amount (the margin kept against
// jitter), so the two device clocks cannot pile up latency.
constexpr std::uint32_t kMicrophoneLagLimit = 2400;
constexpr std::uint32_t kMicrophoneLagAfterResync = 960;

}  // namespace

void AudioEngine::_growScratch(std::uint32_t frames)
{
    if (frames <= _musicLeft.size())
        return;
    _musicLeft.resize(frames, 0.0f);
    _musicRight.resize(frames, 0.0f);
    _sourceLeft.resize(frames, 0.0f);
    _sourceRight.resize(frames, 0.0f);
    _microphoneBlock.resize(frames, 0.0f);
    _microphoneInput.resize(frames, 0);
    _program.resize(std::size_t{frames} * 2, 0);
}

void AudioEngine::renderBlock(std::int16_t* samples, std::uint32_t frames)
{
    const ScopedDenormalFlush flush;
    _blockGuard.enterBlock();
    _growScratch(frames);
    _prefetchBlock(frames);
    std::fill_n(_musicLeft.begin(), frames, 0.0f);
    std::fill_n(_musicRight.begin(), frames, 0.0f);

    _applyEffectParameters();
    _renderMainPlayer(frames);
    const float fader = _crossfader.load();
    _renderDeck(0, std::sqrt(1.0f - fader), frames);
    _renderDeck(1, std::sqrt(fader), frames);
    for (auto& pad : _pads) {
        if (pad.playing.load())
            _renderPad(pad, frames);
    }
    reportPadState();
    _takeMicrophoneBlock(frames);
    _writeDeviceOutput(samples, frames);
    if (const TapList* taps = _taps.current(); taps && !taps->empty())
        _renderProgramBus(*taps, samples, frames);
    _reportLevelAndPosition(frames);
    _trackQuiet(samples, frames);
    _blockGuard.leaveBlock();
}

void AudioEngine::_prefetchBlock(std::uint32_t frames)
{
    // In the order the block reads them, so the first to be needed are the first to arrive. The
    // scratch buffers are left out: written before they are read, they cost less cold than
    // asking for them here.
    _mainPlayer.prefetch(frames);
    _reverb.prefetch(frames);
    _delay.prefetch(frames);
    for (std::size_t index = 0; index < _decks.size(); ++index)
        _decks[index].prefetch(frames * static_cast<double>(_deckRate(index)));
    for (const PlayerSlot& pad : _pads)
        pad.prefetch(frames);
}

float AudioEngine::_deckRate(std::size_t index) const
{
    return _deckSpeed[index].load() * std::exp2(_deckPitch[index].load() / 12.0f);
}

void AudioEngine::_applyEffectParameters()
{
    const std::array<float, 3> eq{_eqBass.load(), _eqMid.load(), _eqTreble.load()};
    if (eq != _appliedEq) {
        _eq.set(eq[0], eq[1], eq[2]);
        _appliedEq = eq;
    }
    _reverb.wet = std::clamp(_reverbMix.load(), 0.0f, 1.0f);
    const std::array<float, 3> delay{_delayTime.load(), _delayFeedback.load(), _delayMix.load()};
    if (delay != _appliedDelay) {
        _delay.set(delay[0], delay[1], delay[2]);
        _appliedDelay = delay;
    }
}

void AudioEngine::_renderMainPlayer(std::uint32_t frames)
{
    const PcmClip* clip = _mainPlayer.clip.get();
    if (const std::int64_t seek = _mainPlayer.takeSeekRequest(); seek >= 0) {
        _mainPlayer.position = static_cast<double>(seek);
        _endReported = false;
    }
    const std::int64_t frameCount = clip ? clip->frames : 0;
    if (_isRestartAtEndWanted.exchange(false) && _mainPlayer.position >= static_cast<double>(frameCount)) {
        _mainPlayer.position = 0.0;
        _endReported = false;
    }
    const float volume = _mainPlayer.volume.load();
    float* left = _sourceLeft.data();
    float* right = _sourceRight.data();
    std::uint32_t played = 0;
    if (_mainPlayer.playing.load() && frameCount > 0) {
        // Seeks and restarts land on whole frames and a frame moves it by one, so the
        // position is a whole frame.
        const auto k = static_cast<std::int64_t>(_mainPlayer.position);
        played = static_cast<std::uint32_t>(std::clamp<std::int64_t>(frameCount - k, 0, frames));
        copyStereoRun(clip->samples.data() + 2 * k, played, kSampleScale, volume, left, right);
        _mainPlayer.position += static_cast<double>(played);
        if (played < frames && !_endReported) {
            _endReported = true;
            _mainPlayer.playing.store(false);
            if (onPlaybackState)
                onPlaybackState(false);
            if (onTrackComplete)
                onTrackComplete();
        }
    }
    std::fill(left + played, left + frames, 0.0f);
    std::fill(right + played, right + frames, 0.0f);
    // The effects run while nothing plays, so their tails ring out. Each stage takes the whole
    // block in turn; every sample still meets the same operations in the same order.
    _eq.process(left, right, frames);
    _reverb.process(left, right, frames);
    _delay.process(left, right, frames);
    addScaledRun(left, frames, 1.0f, _musicLeft.data());
    addScaledRun(right, frames, 1.0f, _musicRight.data());
}

void AudioEngine::_renderDeck(int deck, float gain, std::uint32_t frames)
{
    const auto index = static_cast<std::size_t>(deck);
    PlayerSlot& slot = _decks[index];
    DeckFilter& filter = _deckFilters[index];
    if (const float value = _deckFilterValue[index].load(); value != _appliedDeckFilter[index]) {
        filter.set(value);
        _appliedDeckFilter[index] = value;
    }
    const PcmClip* clip = slot.clip.get();
    const std::int64_t frameCount = clip ? clip->frames : 0;
    // A seek lands within the clip: past its end it waits at the end.
    if (const std::int64_t seek = slot.takeSeekRequest(); seek >= 0)
        slot.position = static_cast<double>(std::min(seek, frameCount));
    if (slot.playing.load() && frameCount >= 2) {
        const float rate = _deckRate(index);
        float* left = _sourceLeft.data();
        float* right = _sourceRight.data();
        const std::uint32_t played = interpolateStereoRun(clip->samples.data(), frameCount, slot.position,
                                                          static_cast<double>(rate), frames, kSampleScale, left, right);
        // Interpolation needs the next frame, so a deck ends one frame early.
        if (played < frames)
            slot.playing.store(false);
        filter.process(left, right, played);
        addScaledRun(left, played, gain, _musicLeft.data());
        addScaledRun(right, played, gain, _musicRight.data());
    }
    _deckPositionSeconds[index].store(slot.position / kEngineSampleRate);
}

void AudioEngine::_renderPad(PlayerSlot& pad, std::uint32_t frames)
{
    const PcmClip* clip = pad.clip.get();
    if (const std::int64_t seek = pad.takeSeekRequest(); seek >= 0)
        pad.position = static_cast<double>(seek);
    const float volume = pad.volume.load();
    const bool isLooping = pad.looping.load();
    const std::int64_t frameCount = clip ? clip->frames : 0;
    if (frameCount <= 0) {
        pad.playing.store(false);
        return;
    }
    // Whole runs up to the clip's end at a time; a pad's position is always a whole frame.
    std::uint32_t done = 0;
    while (done < frames) {
        auto p = static_cast<std::int64_t>(pad.position);
        if (p >= frameCount) {
            if (!isLooping) {
                pad.playing.store(false);
                return;
            }
            pad.position = 0.0;
            p = 0;
        }
        const auto run = static_cast<std::uint32_t>(std::min<std::int64_t>(frames - done, frameCount - p));
        addStereoRun(clip->samples.data() + 2 * p, run, kSampleScale, volume, _musicLeft.data() + done,
                     _musicRight.data() + done);
        done += run;
        pad.position += static_cast<double>(run);
    }
}

void AudioEngine::reportPadState()
{
    std::int32_t playingSet = 0;
    for (int index = 0; index < kPadCount; ++index) {
        if (_pads[static_cast<std::size_t>(index)].playing.load())
            playingSet |= std::int32_t{1} << index;
    }
    if (playingSet == _reportedPadSet)
        return;
    _reportedPadSet = playingSet;
    if (!onPadState)
        return;
    // The list keeps its reserved room, so reporting does not allocate here.
    _playingPads.clear();
    for (int index = 0; index < kPadCount; ++index) {
        if ((playingSet >> index) & 1)
            _playingPads.push_back(index);
    }
    onPadState(_playingPads);
}

void AudioEngine::_takeMicrophoneBlock(std::uint32_t frames)
{
    if (NullMicrophone* microphone = _renderThreadMicrophone.load()) {
        microphone->read(_microphoneInput.data(), frames);
        const float gain = _micGain.load() * _micBoost.load();
        const float peak = _shapeMicrophone(_microphoneInput.data(), frames, gain, _microphoneBlock.data());
        // Reported with the output's level, so that the two wake the UI thread once.
        _micLevel = followLevel(_micLevel, peak);
        return;
    }
    // Drained in every block, whether or not anyone listens, so no stale sound builds up.
    const std::size_t waiting = _micRing.backlog();
    if (waiting > saturatingAdd(frames, kMicrophoneLagLimit))
        _micRing.dropOldest(saturatingAdd(frames, kMicrophoneLagAfterResync));
    // After running dry the ring first refills by the margin, so that the jitter of the two
    // device threads does not punch a gap into every other block.
    if (!_isMicrophonePrimed && waiting >= saturatingAdd(frames, kMicrophoneLagAfterResync))
        _isMicrophonePrimed = true;
    if (!_isMicrophonePrimed) {
        std::fill_n(_microphoneBlock.begin(), frames, 0.0f);
        return;
    }
    if (_micRing.backlog() < frames)
        _isMicrophonePrimed = false;
    const std::size_t taken = _micRing.pop(_microphoneBlock.data(), frames);
    // A ring that ran dry gives silence for the rest of the block.
    std::fill(_microphoneBlock.begin() + static_cast<std::ptrdiff_t>(taken),
              _microphoneBlock.begin() + static_cast<std::ptrdiff_t>(frames), 0.0f);
}

void AudioEngine::_writeDeviceOutput(std::int16_t* samples, std::uint32_t frames)
{
    _softClipSamples.convertStereo(_musicLeft.data(), _musicRight.data(), frames, samples);
    // A NaN is passed over here, as its clipped 0 would be.
    const float peakLeft = largestMagnitude(_musicLeft.data(), frames, 0.0f);
    const float peakRight = largestMagnitude(_musicRight.data(), frames, 0.0f);
    // The clip only rises with the magnitude: the loudest output is that of the loudest input.
    _levelLeft = followLevel(_levelLeft, softClip(peakLeft));
    _levelRight = followLevel(_levelRight, softClip(peakRight));
}

void AudioEngine::_renderProgramBus(const TapList& taps, const std::int16_t* deviceOutput, std::uint32_t frames)
{
    const bool isMicrophoneOn = _micActive.load() && !_micMuted.load();
    const ProgramGains gains = programGains(_programSource.load(), _playlistVolume.load());
    const bool isDucking = _sidechainEnabled.load();
    const float microphonePeak =
        isDucking && isMicrophoneOn ? largestMagnitude(_microphoneBlock.data(), frames, 0.0f) : 0.0f;
    const float music = duckFactor(isDucking, isMicrophoneOn, microphonePeak, _sidechainAmount.load()) * gains.music;
    const float microphone = isMicrophoneOn ? gains.microphone : 0.0f;
    if (music == 1.0f && microphone == 0.0f) {
        // The music alone at full gain: the same samples as the device output, clipped once.
        std::copy_n(deviceOutput, std::size_t{frames} * 2, _program.begin());
    } else {
        // The sources' scratch is free by now.
        float* left = _sourceLeft.data();
        float* right = _sourceRight.data();
        mixRun(_musicLeft.data(), music, _microphoneBlock.data(), microphone, frames, left);
        mixRun(_musicRight.data(), music, _microphoneBlock.data(), microphone, frames, right);
        _softClipSamples.convertStereo(left, right, frames, _program.data());
    }
    for (const PcmTapEntry& entry : taps) {
        if (entry.tap)
            entry.tap(_program.data(), frames, kEngineSampleRate, 2);
    }
}

void AudioEngine::_reportLevelAndPosition(std::uint32_t frames)
{
    _levelReportFrames = saturatingAdd(_levelReportFrames, frames);
    if (_levelReportFrames >= kLevelReportFrames) {
        _levelReportFrames = 0;
        if (onVu)
            onVu(_levelLeft, _levelRight);
        if (onMicVu && _renderThreadMicrophone.load())
            onMicVu(_micLevel);
    }
    _positionReportFrames = saturatingAdd(_positionReportFrames, frames);
    if (_positionReportFrames >= kPositionReportFrames) {
        _positionReportFrames = 0;
        if (_mainPlayer.playing.load() && onPosition)
            onPosition(_mainPlayer.position / kEngineSampleRate, _mainDuration.load());
    }
}

}  // namespace vlm
