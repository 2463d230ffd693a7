/*
 * Stands in for a sound device without hardware. Each exchange sleeps on the monotonic clock until
 * the next 10 ms deadline, then fills one 480-frame block: for render it hands silence to the
 * callback and may append the result to a file, and for capture it hands over looped microphone
 * samples. `_deadline` is the schedule that exchange and pause share. Exchange moves it on by one
 * block per block delivered, and pause restarts it so the first block after a wake is due at once.
 * Only `open` reads the environment; a bare constructor leaves the output unsaved and the
 * microphone silent.
 */
#include "audio/devices/null_audio_stream.h"

#include "platform/whole_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

namespace vlm {

namespace {

constexpr long kBlockNanoseconds = 10'000'000;
constexpr long kNanosecondsPerSecond = 1'000'000'000;
// A thread held up for longer than this starts a fresh schedule instead of bursting to catch up.
constexpr long kLargestLateness = 100'000'000;

long long toNanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

timespec fromNanoseconds(long long nanoseconds)
{
    return timespec{static_cast<time_t>(nanoseconds / kNanosecondsPerSecond),
                    static_cast<long>(nanoseconds % kNanosecondsPerSecond)};
}

long long monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return toNanoseconds(now);
}

}  // namespace

// Always returns a stream and sets `hasServerAnswered`; an output file that cannot be opened or an
// unusable microphone file only prints a line to standard error.
StreamOpening NullAudioStream::open(DeviceDirection direction)
{
    StreamOpening opening;
    auto stream = std::make_unique<NullAudioStream>(direction);
    if (direction == DeviceDirection::render) {
        stream->_openOutputFile(std::getenv("VELMORANT_NULL_OUT"));
    } else {
        stream->_microphone = NullMicrophone::fromEnvironment();
    }
    opening.hasServerAnswered = true;
    opening.stream = std::move(stream);
    return opening;
}

// Render blocks hold 480 stereo frames (960 samples) and capture blocks 480 mono samples; starting
// `_deadline` at now makes the first block due one block later.
NullAudioStream::NullAudioStream(DeviceDirection direction)
    : _direction(direction)
    , _block(kBlockFrames * (direction == DeviceDirection::render ? 2 : 1), 0)
    , _deadline(fromNanoseconds(monotonicNow()))
{
}

NullAudioStream::~NullAudioStream()
{
    if (_outputFile >= 0) {
        ::close(_outputFile);
    }
}

void NullAudioStream::_openOutputFile(const char* path)
{
    if (path == nullptr || *path == '\0') {
        return;
    }
    // O_APPEND adds each run's output after what the file already holds instead of truncating it.
    _outputFile = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_outputFile < 0) {
        std::fprintf(stderr, "velmorant: null audio output: cannot open %s (%s); the output is not saved\n", path,
                     std::strerror(errno));
    }
}

StreamStatus NullAudioStream::exchange(const DeviceCallback& callback, std::chrono::milliseconds timeout)
{
    const long long now = monotonicNow();
    // Example: previous deadline 5.000 s and now 5.250 s gives 5.010 s, which is 240 ms late, so
    // the schedule restarts at now. With only 30 ms of lateness the deadline stays, and the
    // following calls skip their sleep until the schedule is caught up.
    long long deadline = toNanoseconds(_deadline) + kBlockNanoseconds;
    if (now - deadline > kLargestLateness) {
        deadline = now;
    }
    const long long timeoutNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count();
    // If the block is not due within `timeout`, this sleeps only for the timeout and leaves
    // `_deadline` unchanged, so the next call aims at the same block again.
    if (deadline - now > timeoutNanoseconds) {
        const timespec wake = fromNanoseconds(now + timeoutNanoseconds);
        // The wake time is absolute, so retrying after a signal does not lengthen the sleep.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
        }
        return StreamStatus::idle;
    }
    _deadline = fromNanoseconds(deadline);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &_deadline, nullptr) == EINTR) {
    }
    if (_direction == DeviceDirection::render) {
        // Clearing first means a callback that writes nothing, or no callback at all, still yields
        // silence, and the file keeps one block per 10 ms.
        std::fill(_block.begin(), _block.end(), int16_t{0});
        if (callback) {
            callback(_block.data(), kBlockFrames);
        }
        _appendToOutputFile();
    } else {
        _microphone.read(_block.data(), _block.size());
        if (callback) {
            callback(_block.data(), kBlockFrames);
        }
    }
    return StreamStatus::exchanged;
}

StreamStatus NullAudioStream::pause(DeviceWake& wake, std::uint64_t seen, const std::atomic<bool>& running)
{
    // With a file being saved this returns at once without waiting, so the stream never stops.
    if (_outputFile >= 0) {
        return StreamStatus::idle;
    }
    wake.waitPast(seen, running);
    // A fresh schedule whose first block is due now.
    _deadline = fromNanoseconds(monotonicNow() - kBlockNanoseconds);
    return StreamStatus::idle;
}

void NullAudioStream::_appendToOutputFile()
{
    if (_outputFile < 0) {
        return;
    }
    const WholeWrite result = writeWhole(_outputFile, std::as_bytes(std::span(_block)));
    // Any failed write closes the file for good; from then on blocks are not saved and pause
    // starts waiting again.
    if (!result.isComplete()) {
        std::fprintf(stderr, "velmorant: null audio output: writing failed (%s); the output is no longer saved\n",
                     std::strerror(result.error));
        ::close(_outputFile);
        _outputFile = -1;
    }
}

std::string NullAudioStream::failure() const
{
    // Nothing here can fail, and exchange returns only exchanged or idle.
    return {};
}

}  // namespace vlm
