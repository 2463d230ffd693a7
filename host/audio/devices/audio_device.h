#pragma once

#include "audio/devices/audio_backend_choice.h"
#include "audio/devices/audio_stream.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace vlm {

// One sound endpoint (the default output in stereo, or the default input in mono; s16 at
// 48 kHz) run by a thread of its own. The thread reopens the endpoint after any error, so a
// restarted sound server or a lost device only leaves a gap.
class AudioDevice {
public:
    explicit AudioDevice(DeviceDirection direction,
                         AudioBackendChoice choice = audioBackendChoiceFromEnvironment());
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the endpoint and starts calling `callback`; false when the first open fails or
    // takes longer than 5 s. A running device keeps its callback and answers true.
    // Render: after each block the device asks `isIdle` (on its thread); while it answers true
    // the device pauses until wake().
    bool start(DeviceCallback callback, std::function<bool()> isIdle = {});

    // Ends the thread and waits for it: one wait (at most 200 ms) plus the callback in progress.
    void stop();

    // Any thread: a paused device calls its callback again at once. Call it after changing
    // anything that can make the callback produce sound.
    void wake() { _wake.ring(); }

    // The backend that the last successful start opened.
    AudioBackend backend() const { return _backend.load(); }

private:
    // Exists only while a start waits for the thread's first open.
    struct StartSignal {
        std::mutex mutex;
        std::condition_variable changed;
        bool isSignalled = false;
    };

    void _threadMain(std::shared_ptr<StartSignal> signal);
    StreamOpening _openStream(bool isFirstOpen);
    void _sleepWhileRunning(std::chrono::milliseconds duration) const;
    static void _signalStart(StartSignal& signal);

    const DeviceDirection _direction;
    const AudioBackendChoice _choice;
    DeviceCallback _callback;
    std::function<bool()> _isIdle;
    DeviceWake _wake;
    std::thread _thread;
    std::atomic<bool> _running{false};
    std::atomic<bool> _opened{false};
    std::atomic<AudioBackend> _backend{AudioBackend::pulse};
};

}  // namespace vlm
