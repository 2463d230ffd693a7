#include "audio_engine.h"

#include "audio/devices/default_input_device_name.h"
#include "audio/dsp/scoped_denormal_flush.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace vlm {

namespace {

constexpr std::uint32_t kMicrophoneReportFrames = 4800;
// Processed samples wait here and go into the ring a run at a time.
constexpr std::uint32_t kMicrophoneRunFrames = 256;

}  // namespace

float AudioEngine::_shapeMicrophone(const std::int16_t* samples, std::uint32_t frames, float gain, float* shaped)
{
    // A copy, whose states can stay in registers: the stores to the samples might alias members.
    MicrophoneFilter filter = _microphoneFilter;
    float peak = 0.0f;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const float filtered = filter.process(static_cast<float>(samples[i]) * kSampleScale);
        shaped[i] = std::clamp(filtered * gain, -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(shaped[i]));
    }
    _microphoneFilter = filter;
    return peak;
}

void AudioEngine::processMicBlock(const std::int16_t* samples, std::uint32_t frames)
{
    const ScopedDenormalFlush flush;
    const float gain = _micGain.load() * _micBoost.load();
    float peak = 0.0f;
    std::array<float, kMicrophoneRunFrames> run{};
    for (std::uint32_t done = 0; done < frames;) {
        const std::uint32_t count = std::min(frames - done, kMicrophoneRunFrames);
        peak = std::max(peak, _shapeMicrophone(samples + done, count, gain, run.data()));
        _micRing.push(run.data(), count);
        done += count;
    }
    _micLevel = followLevel(_micLevel, peak);
    _micReportFrames = saturatingAdd(_micReportFrames, frames);
    if (_micReportFrames >= kMicrophoneReportFrames) {
        _micReportFrames = 0;
        if (onMicVu)
            onMicVu(_micLevel);
    }
}

bool AudioEngine::_startMicrophone()
{
    // Without a render device of its own, the owner renders each block itself (as the benches
    // do, faster than the clock) and no capture clock could keep pace with it.
    const bool isRenderedHere = _renderStarted.load() || !_isRenderWanted;
    if (isRenderedHere && _renderDevice.backend() == AudioBackend::null) {
        _ownedRenderThreadMicrophone = std::make_unique<NullMicrophone>(NullMicrophone::fromEnvironment());
        _renderThreadMicrophone.store(_ownedRenderThreadMicrophone.get());
        return true;
    }
    return _captureDevice.start(
        [this](std::int16_t* samples, std::uint32_t frames) { processMicBlock(samples, frames); });
}

void AudioEngine::_stopMicrophone()
{
    if (!_ownedRenderThreadMicrophone) {
        _captureDevice.stop();
        return;
    }
    _renderThreadMicrophone.store(nullptr);
    _blockGuard.waitForBlockBoundary();
    _ownedRenderThreadMicrophone.reset();
}

bool AudioEngine::micEnable(bool enabled)
{
    if (enabled) {
        if (_micUsers > 0) {
            // The count stops at its largest value rather than wrapping to a negative one.
            if (_micUsers < INT_MAX)
                ++_micUsers;
            return true;
        }
        if (!_startMicrophone())
            return false;
        _micActive.store(true);
        _wakeRender();
        if (onInputDevice) {
            // Named after the backend the capture just opened: asking the environment again could
            // try a sound server the capture already found missing.
            const bool isNull = _ownedRenderThreadMicrophone || _captureDevice.backend() == AudioBackend::null;
            const AudioBackendChoice backend = isNull ? AudioBackendChoice::null : AudioBackendChoice::pulse;
            const std::string name = defaultInputDeviceName(backend);
            onInputDevice(name.empty() ? std::string("Microphone") : name, false);
        }
        _micUsers = 1;
        return true;
    }
    if (_micUsers == 0)
        return true;
    if (--_micUsers == 0) {
        _stopMicrophone();
        _micActive.store(false);
        if (onMicVu)
            onMicVu(0.0);
    }
    return true;
}

}  // namespace vlm
