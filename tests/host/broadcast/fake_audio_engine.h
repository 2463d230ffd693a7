#pragma once

#include "audio/engine/program_audio.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vlm::test {

// Stands in for the audio engine at the broadcast seam: a render thread that hands a block of
// 480 stereo frames every 10 ms to every tap (a counting ramp, so order and gaps show), a
// counted microphone, and a record of the sound settings it was given.
class FakeAudioEngine final : public ProgramAudio {
public:
    FakeAudioEngine();
    ~FakeAudioEngine() override;
    FakeAudioEngine(const FakeAudioEngine&) = delete;
    FakeAudioEngine& operator=(const FakeAudioEngine&) = delete;

    int addPcmTap(PcmTap tap) override;
    void removePcmTap(int tapId) override;
    bool micEnable(bool enabled) override;
    void setProgramSource(unsigned int source) override { record("setProgramSource", source); }
    void setPlaylistVolume(double volume) override { record("setPlaylistVolume", volume); }
    void setMicMuted(bool muted) override { record("setMicMuted", muted); }
    void setMicGain(double gain) override { record("setMicGain", gain); }
    void setMicBoost(double boost) override { record("setMicBoost", boost); }
    void setSidechain(bool enabled, double amount) override
    {
        record(enabled ? "setSidechain on" : "setSidechain off", amount);
    }
    void setEqBass(double value) override { record("setEqBass", value); }
    void setEqMid(double value) override { record("setEqMid", value); }
    void setEqTreble(double value) override { record("setEqTreble", value); }
    void setReverbMix(double value) override { record("setReverbMix", value); }
    void setDelayTime(double milliseconds) override { record("setDelayTime", milliseconds); }
    void setDelayFeedback(double value) override { record("setDelayFeedback", value); }
    void setDelayMix(double value) override { record("setDelayMix", value); }

    int tapCount() const;
    int micUsers() const;
    // "setMicGain 0.5" and the like, in call order.
    std::vector<std::string> settingCalls() const;

private:
    void render();
    void record(const char* setting, double value);

    mutable std::mutex _mutex;
    std::map<int, PcmTap> _taps;
    int _nextTapId = 1;
    int _micUsers = 0;
    std::vector<std::string> _settingCalls;
    std::uint16_t _nextSample = 0;
    std::atomic<bool> _running{true};
    std::thread _renderThread;
};

}  // namespace vlm::test
