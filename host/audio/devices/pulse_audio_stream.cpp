/*
 * Runs one PulseAudio stream on the calling thread through its own PulseConnection, whose main
 * loop must be iterated for any server traffic to happen. `open` connects the context, and
 * `_openStream` then creates and connects a playback or record stream, waits until it is ready
 * and, for playback, queues silence. Each exchange pumps the loop until one write (render) or one
 * fragment read (capture) succeeds or the timeout passes. Pause corks the stream and sleeps in the
 * loop until a wake. Failures store a fixed message in `_failure`, which `failure()` returns.
 */
#include "audio/devices/pulse_audio_stream.h"
#include "audio/sample_rate.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>

#include <algorithm>
#include <cstring>

namespace vlm {

namespace {

constexpr uint32_t kRate = kEngineSampleRate;
constexpr std::chrono::milliseconds kStreamReadyLimit{2000};
// 20 ms of queued output refilled every 10 ms; capture fragments of 10 ms.
constexpr uint32_t kRenderTargetBytes = kRate / 50 * 2 * sizeof(int16_t);
constexpr uint32_t kRenderRequestBytes = kRate / 100 * 2 * sizeof(int16_t);
constexpr uint32_t kCaptureFragmentBytes = kRate / 100 * sizeof(int16_t);
// One second of mono samples; larger fragments are handed over in pieces.
constexpr size_t kScratchSamples = kRate;

uint32_t channelCount(DeviceDirection direction)
{
    return direction == DeviceDirection::render ? 2 : 1;
}

}  // namespace

// `hasServerAnswered` is set as soon as the context connects, so a stream that fails to start is
// reported apart from a missing server; a stream is handed out only if `_openStream` returned no
// error.
StreamOpening PulseAudioStream::open(DeviceDirection direction, const std::atomic<bool>& keepGoing)
{
    StreamOpening opening;
    auto stream = std::make_unique<PulseAudioStream>(direction);
    if (!stream->_connection.connect(kPulseConnectLimit, keepGoing)) {
        opening.error = "no PulseAudio server answers (" + stream->_connection.lastError() + ")";
        return opening;
    }
    opening.hasServerAnswered = true;
    opening.error = stream->_openStream(keepGoing);
    if (opening.error.empty()) {
        opening.stream = std::move(stream);
    }
    return opening;
}

PulseAudioStream::PulseAudioStream(DeviceDirection direction)
    : _direction(direction)
    , _connection("Velmorant")
{
}

PulseAudioStream::~PulseAudioStream()
{
    if (_stream != nullptr) {
        pa_stream_disconnect(_stream);
        pa_stream_unref(_stream);
    }
}

std::string PulseAudioStream::_openStream(const std::atomic<bool>& keepGoing)
{
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, static_cast<uint8_t>(channelCount(_direction))};
    const bool isRender = _direction == DeviceDirection::render;
    _stream = pa_stream_new(_connection.context(), isRender ? "Program output" : "Microphone", &spec, nullptr);
    if (_stream == nullptr) {
        return "cannot create a stream: " + _connection.lastError();
    }
    pa_buffer_attr attributes{};
    // The value −1 leaves maxlength and prebuf to the server. PA_STREAM_ADJUST_LATENCY makes the
    // server size its own buffering to the requested tlength or fragsize.
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.prebuf = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
    int result = 0;
    if (isRender) {
        attributes.tlength = kRenderTargetBytes;
        attributes.minreq = kRenderRequestBytes;
        attributes.fragsize = static_cast<uint32_t>(-1);
        result = pa_stream_connect_playback(_stream, nullptr, &attributes, flags, nullptr, nullptr);
    } else {
        attributes.tlength = static_cast<uint32_t>(-1);
        attributes.minreq = static_cast<uint32_t>(-1);
        attributes.fragsize = kCaptureFragmentBytes;
        result = pa_stream_connect_record(_stream, nullptr, &attributes, flags);
        // Only capture needs the scratch buffer; render writes straight into the buffer the server
        // lends.
        _scratch.assign(kScratchSamples, 0);
    }
    if (result < 0) {
        return "cannot connect the stream: " + _connection.lastError();
    }
    // A failed or terminated stream also ends the wait early, so the state is checked again below
    // to tell success from failure.
    const bool isReady = _connection.runUntil(
        [this] {
            const pa_stream_state_t state = pa_stream_get_state(_stream);
            return state == PA_STREAM_READY || state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
        },
        kStreamReadyLimit, keepGoing);
    if (!isReady || pa_stream_get_state(_stream) != PA_STREAM_READY) {
        return "the stream did not start: " + _connection.lastError();
    }
    if (isRender && !_prefillSilence()) {
        return "cannot prefill the stream: " + _connection.lastError();
    }
    return {};
}

// Queues silence first, so the first blocks of the callback do not start with an underrun.
bool PulseAudioStream::_prefillSilence()
{
    const size_t writable = pa_stream_writable_size(_stream);
    if (writable == static_cast<size_t>(-1)) {
        return false;
    }
    // Rounds down to whole stereo frames of 4 bytes, e.g. 3842 bytes become 3840.
    size_t bytes = writable - writable % 4;
    if (bytes == 0) {
        return true;
    }
    void* data = nullptr;
    if (pa_stream_begin_write(_stream, &data, &bytes) < 0 || data == nullptr) {
        return true;
    }
    // `pa_stream_begin_write` may change `bytes`, so it is rounded down to whole frames again.
    bytes -= bytes % 4;
    std::memset(data, 0, bytes);
    return pa_stream_write(_stream, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) >= 0;
}

bool PulseAudioStream::_isAlive() const
{
    // Either a lost connection or a stream that left the ready state ends an exchange with a
    // failure.
    return _connection.isReady() && pa_stream_get_state(_stream) == PA_STREAM_READY;
}

StreamStatus PulseAudioStream::exchange(const DeviceCallback& callback, std::chrono::milliseconds timeout)
{
    // The deadline is absolute, so all the loop iterations below share one timeout budget.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    return _direction == DeviceDirection::render ? _render(callback, deadline) : _capture(callback, deadline);
}

StreamStatus PulseAudioStream::_render(const DeviceCallback& callback, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (!_isAlive()) {
            _failure = "the output stream or the server went away";
            return StreamStatus::failed;
        }
        const size_t writable = pa_stream_writable_size(_stream);
        if (writable == static_cast<size_t>(-1)) {
            _failure = "the output stream cannot tell its free space";
            return StreamStatus::failed;
        }
        // Zero bytes means the server's buffer is full; the code then falls through to waiting for
        // a request.
        size_t bytes = writable - writable % 4;
        if (bytes > 0) {
            void* data = nullptr;
            if (pa_stream_begin_write(_stream, &data, &bytes) < 0 || data == nullptr) {
                _failure = "the output stream gives no buffer";
                return StreamStatus::failed;
            }
            bytes -= bytes % 4;
            if (bytes == 0) {
                // Gives back the buffer taken by `begin_write` when it is too small for one frame.
                pa_stream_cancel_write(_stream);
            } else {
                const auto frames = static_cast<uint32_t>(bytes / 4);
                if (callback) {
                    // The callback fills all `frames` in place in the server's memory; without a
                    // callback silence is written so playback keeps running.
                    callback(static_cast<int16_t*>(data), frames);
                } else {
                    std::memset(data, 0, bytes);
                }
                if (pa_stream_write(_stream, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                    _failure = "the output stream refused a block";
                    return StreamStatus::failed;
                }
                // One write per exchange, even if the server would take more.
                return StreamStatus::exchanged;
            }
        }
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0) {
            return StreamStatus::idle;
        }
        // Waits up to the remaining time for server messages, which update the writable size
        // checked on the next pass.
        _connection.iterate(remaining);
    }
}

// Corked, the server stops asking for data, so this thread sleeps in the poll until a wake.
StreamStatus PulseAudioStream::pause(DeviceWake& wake, std::uint64_t seen, const std::atomic<bool>& running)
{
    if (!_setCorked(true)) {
        _failure = "the output stream cannot pause";
        return StreamStatus::failed;
    }
    // What is still queued is silence; dropping it lets the first block after the pause play at once.
    if (pa_operation* flushing = pa_stream_flush(_stream, nullptr, nullptr)) {
        pa_operation_unref(flushing);
    }
    // The lambda lets another thread end the blocking iterate below; it is removed again before
    // any return that follows, so the wake never keeps a pointer into this stream.
    wake.setInterrupt([this] { _connection.wakeUp(); });
    bool isAlive = true;
    // Loops until the wake count moves past `seen` or `running` turns false; each iterate blocks
    // without a time limit.
    while (wake.count() == seen && running.load()) {
        isAlive = _isAlive();
        if (!isAlive) {
            break;
        }
        _connection.iterate(std::chrono::milliseconds{-1});
    }
    wake.setInterrupt({});
    if (!isAlive) {
        _failure = "the output stream or the server went away";
        return StreamStatus::failed;
    }
    // The stream is uncorked even when the loop ended because `running` turned false.
    if (!_setCorked(false)) {
        _failure = "the output stream cannot resume";
        return StreamStatus::failed;
    }
    return StreamStatus::idle;
}

bool PulseAudioStream::_setCorked(bool corked)
{
    pa_operation* operation = pa_stream_cork(_stream, corked ? 1 : 0, nullptr, nullptr);
    if (operation == nullptr) {
        return false;
    }
    pa_operation_unref(operation);
    return true;
}

StreamStatus PulseAudioStream::_capture(const DeviceCallback& callback, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (!_isAlive()) {
            _failure = "the microphone stream or the server went away";
            return StreamStatus::failed;
        }
        const void* data = nullptr;
        size_t bytes = 0;
        // No data and zero bytes means nothing is buffered. A null pointer with a nonzero size is
        // a hole, which `_deliverCaptured` turns into zeros.
        if (pa_stream_peek(_stream, &data, &bytes) < 0) {
            _failure = "the microphone stream cannot be read";
            return StreamStatus::failed;
        }
        if (bytes > 0) {
            const size_t count = bytes / sizeof(int16_t);
            _deliverCaptured(callback, static_cast<const int16_t*>(data), count);
            // Dropping is only done after a non-empty peek, which is the pairing PulseAudio
            // requires.
            pa_stream_drop(_stream);
            return StreamStatus::exchanged;
        }
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0) {
            return StreamStatus::idle;
        }
        _connection.iterate(remaining);
    }
}

// A null pointer is a hole in the recording: it reaches the callback as zeros of the same length.
void PulseAudioStream::_deliverCaptured(const DeviceCallback& callback, const int16_t* samples, size_t count)
{
    if (!callback) {
        return;
    }
    size_t offset = 0;
    while (offset < count) {
        // Fragments larger than the scratch buffer go out in several calls: at 48 000 samples of
        // scratch, a fragment of 72 000 samples is delivered as 48 000 and then 24 000.
        const size_t piece = std::min(count - offset, _scratch.size());
        if (samples == nullptr) {
            std::fill_n(_scratch.data(), piece, int16_t{0});
        } else {
            std::memcpy(_scratch.data(), samples + offset, piece * sizeof(int16_t));
        }
        callback(_scratch.data(), static_cast<uint32_t>(piece));
        offset += piece;
    }
}

std::string PulseAudioStream::failure() const
{
    // Empty until an exchange or pause records a fixed message.
    return _failure;
}

}  // namespace vlm
