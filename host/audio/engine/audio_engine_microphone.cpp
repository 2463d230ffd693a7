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

void AudioEngine::processMicBlock(const std::int16_t* samples, std::uint32_t frames)
{
    const ScopedDenormalFlush flush;
    const float gain = _micGain.load() * _micBoost.load();
    float peak = 0.0f;
    std::array<float, kMicrophoneRunFrames> run{};
    for (std::uint32_t done = 0; done < frames;) {
        const std::uint32_t count = std::min(frames - done, kMicrophoneRunFrames);
        for (std::uint32_t i = 0; i < count; ++i) {
            const float filtered = _microphoneFilter.process(static_cast<float>(samples[done + i]) * kSampleScale);
            run[i] = std::clamp(filtered * gain, -1.0f, 1.0f);
            peak = std::max(peak, std::fabs(run[i]));
        }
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

bool AudioEngine::micEnable(bool enabled)
{
    if (enabled) {
        if (_micUsers > 0) {
            // The count stops at its largest value rather than wrapping to a negative one.
            if (_micUsers < INT_MAX)
                ++_micUsers;
            return true;
        }
        if (!_captureDevice.start([this](std::int16_t* samples, std::uint32_t frames) {
                processMicBlock(samples, frames);
            }))
            return false;
        _micActive.store(true);
        _wakeRender();
        if (onInputDevice) {
            // Named after the backend the capture just opened: asking the environment again could
            // try a sound server the capture already found missing.
            const AudioBackendChoice backend = _captureDevice.backend() == AudioBackend::null ? AudioBackendChoice::null
                                                                                             : AudioBackendChoice::pulse;
            const std::string name = defaultInputDeviceName(backend);
            onInputDevice(name.empty() ? std::string("Microphone") : name, false);
        }
        _micUsers = 1;
        return true;
    }
    if (_micUsers == 0)
        return true;
    if (--_micUsers == 0) {
        _captureDevice.stop();
        _micActive.store(false);
        if (onMicVu)
            onMicVu(0.0);
    }
    return true;
}

}  // namespace vlm
