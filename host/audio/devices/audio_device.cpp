/*
 * A real-time thread opens a stream and exchanges blocks with the callback until the stream fails
 * or stop clears _running. It then drops the stream and reopens it after a delay. start waits on a
 * StartSignal, which both sides share, for the thread's first open. Automatic falls back to the
 * null device only on the first open, when no server answered. Later reopens keep the backend that
 * was chosen.
 */
#include "audio/devices/audio_device.h"

#include "audio/devices/null_audio_stream.h"
#include "audio/devices/pulse_audio_stream.h"
#include "platform/real_time_priority.h"

#include <cstdio>
#include <system_error>

namespace vlm {

namespace {

constexpr std::chrono::milliseconds kStartLimit{5000};
constexpr std::chrono::milliseconds kWaitLimit{200};
constexpr std::chrono::milliseconds kReopenDelay{300};
constexpr std::chrono::milliseconds kRetryDelay{500};
constexpr std::chrono::milliseconds kSleepSlice{20};
constexpr int kRealTimePriority = 10;

const char* directionName(DeviceDirection direction)
{
    return direction == DeviceDirection::render ? "audio output" : "microphone";
}

}  // namespace

AudioDevice::AudioDevice(DeviceDirection direction, AudioBackendChoice choice)
    : _direction(direction)
    , _choice(choice)
    , _backend(choice == AudioBackendChoice::null ? AudioBackend::null : AudioBackend::pulse)
{
}

AudioDevice::~AudioDevice()
{
    stop();
}

bool AudioDevice::start(DeviceCallback callback, std::function<bool()> isIdle)
{
    if (_running.load()) {
        return true;
    }
    // Assigning to a joinable std::thread terminates the program, so an earlier thread is joined
    // first.
    if (_thread.joinable()) {
        _thread.join();
    }
    _callback = std::move(callback);
    _isIdle = std::move(isIdle);
    // Shared, so a start that gives up after 5 s still leaves the signal alive for the thread's
    // late notification.
    auto signal = std::make_shared<StartSignal>();
    // Cleared so that a true left from an earlier run cannot pass the check below.
    _opened.store(false);
    _running.store(true);
    try {
        _thread = std::thread(&AudioDevice::_threadMain, this, signal);
    } catch (const std::system_error&) {
        _running.store(false);
        return false;
    }
    bool isSignalled = false;
    {
        std::unique_lock lock(signal->mutex);
        isSignalled = signal->changed.wait_for(lock, kStartLimit, [&signal] { return signal->isSignalled; });
    }
    // A failed first open signals too, so _opened tells the two apart. After a timeout, the join
    // waits until the thread notices _running.
    if (!isSignalled || !_opened.load()) {
        _running.store(false);
        _thread.join();
        return false;
    }
    return true;
}

void AudioDevice::stop()
{
    _running.store(false);
    // Rings so that a device paused in its stream's pause returns and sees _running false.
    _wake.ring();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void AudioDevice::_threadMain(std::shared_ptr<StartSignal> signal)
{
    raiseToRealTime(kRealTimePriority);
    bool hasOpened = false;
    while (_running.load()) {
        StreamOpening opening = _openStream(!hasOpened);
        if (!opening.stream) {
            _opened.store(false);
            // Only a failed first open ends the thread; after one success, the device retries
            // every 500 ms.
            if (!hasOpened) {
                std::fprintf(stderr, "velmorant: cannot open the %s: %s\n", directionName(_direction),
                             opening.error.c_str());
                break;
            }
            _sleepWhileRunning(kRetryDelay);
            continue;
        }
        if (hasOpened) {
            std::fprintf(stderr, "velmorant: the %s is open again\n", directionName(_direction));
        } else {
            hasOpened = true;
            _opened.store(true);
            _signalStart(*signal);
        }
        while (_running.load()) {
            // Read before the block, so that a wake during the block or the idle test is kept.
            const std::uint64_t seen = _wake.count();
            StreamStatus status = opening.stream->exchange(_callback, kWaitLimit);
            // Idleness is asked only after a real exchange. A status from pause carries on as
            // well, so a failed pause also leads to a reopen.
            if (status == StreamStatus::exchanged && _isIdle && _isIdle()) {
                status = opening.stream->pause(_wake, seen, _running);
            }
            if (status == StreamStatus::failed) {
                std::fprintf(stderr, "velmorant: the %s failed (%s); reopening\n", directionName(_direction),
                             opening.stream->failure().c_str());
                break;
            }
        }
        // Closed before the delay, so the endpoint is released while the thread waits.
        opening.stream.reset();
        _sleepWhileRunning(kReopenDelay);
    }
    // Wakes a start that still waits after a failed first open; otherwise it repeats a
    // notification that was already given.
    _signalStart(*signal);
}

StreamOpening AudioDevice::_openStream(bool isFirstOpen)
{
    if (_choice == AudioBackendChoice::null || (!isFirstOpen && _backend.load() == AudioBackend::null)) {
        _backend.store(AudioBackend::null);
        return NullAudioStream::open(_direction);
    }
    StreamOpening opening = PulseAudioStream::open(_direction, _running);
    if (opening.stream || _choice == AudioBackendChoice::pulse || opening.hasServerAnswered || !isFirstOpen) {
        _backend.store(AudioBackend::pulse);
        return opening;
    }
    std::fprintf(stderr, "velmorant: %s; the %s uses the null device\n", opening.error.c_str(),
                 directionName(_direction));
    _backend.store(AudioBackend::null);
    return NullAudioStream::open(_direction);
}

void AudioDevice::_sleepWhileRunning(std::chrono::milliseconds duration) const
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (_running.load() && std::chrono::steady_clock::now() < deadline) {
        // Slices of at most 20 ms, so a stop is noticed within one slice.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            kSleepSlice, deadline - std::chrono::steady_clock::now()));
    }
}

void AudioDevice::_signalStart(StartSignal& signal)
{
    std::lock_guard lock(signal.mutex);
    signal.isSignalled = true;
    signal.changed.notify_all();
}

}  // namespace vlm
