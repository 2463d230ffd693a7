#pragma once

#include "broadcast/broadcast_engine_link.h"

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
class FakeAudioEngine {
public:
    FakeAudioEngine();
    ~FakeAudioEngine();
    FakeAudioEngine(const FakeAudioEngine&) = delete;
    FakeAudioEngine& operator=(const FakeAudioEngine&) = delete;

    BroadcastEngineLink link();

    int tapCount() const;
    int micUsers() const;
    // "setMicGain 0.5" and the like, in call order.
    std::vector<std::string> settingCalls() const;

private:
    void render();

    mutable std::mutex _mutex;
    std::map<int, BroadcastPcmTap> _taps;
    int _nextTapId = 1;
    int _micUsers = 0;
    std::vector<std::string> _settingCalls;
    std::uint16_t _nextSample = 0;
    std::atomic<bool> _running{true};
    std::thread _renderThread;
};

}  // namespace vlm::test
