#include "broadcast_session.h"

#include "audio/engine/program_audio.h"

#include "broadcast/encoder/encoder_output_line.h"
#include "broadcast/encoder/encoder_output_reader.h"
#include "broadcast/encoder/encoder_process.h"
#include "broadcast/video/loopback_video_server.h"
#include "platform/whole_write.h"
#include "protocol/broadcast_protocol.h"
#include "reconnect_back_off.h"
#include "server_probe.h"

#include <array>
#include <limits>
#include <optional>
#include <span>

namespace vlm {

namespace {

constexpr std::chrono::milliseconds probeBudget(5000);
constexpr std::chrono::milliseconds watchInterval(1000);
constexpr std::chrono::milliseconds rejectedWithin(5000);
constexpr std::chrono::milliseconds stableAfter(10000);
// The stdin writer sleeps until 40 ms of sound wait (the encoder gains nothing from smaller
// writes); this only bounds the wait when no sound comes.
constexpr std::chrono::milliseconds longestRingWait(100);
constexpr std::size_t ringWakeSamples = 3840;
constexpr std::size_t writeChunkSamples = 4096;
constexpr int stallChecks = 5;

std::int32_t saturatedInt32(std::uint64_t value)
{
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

std::int64_t millisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

}  // namespace

BroadcastSession::BroadcastSession(BroadcastSessionSettings settings, PublishTarget target, QString encoderPath,
                                   ProgramAudio& audio, Callbacks callbacks)
    : _settings(std::move(settings)),
      _target(std::move(target)),
      _encoderPath(std::move(encoderPath)),
      _callbacks(std::move(callbacks)),
      _mask(_target.serverUrl, _target.streamKey),
      _publishRefusedLine(_target.publishUrl + ": Input/output error"),
      _audioRing(ringWakeSamples),
      _hold(audio)
{
}

BroadcastSession::~BroadcastSession()
{
    stop();
}

void BroadcastSession::setVideo(int width, int height, int fps, int bitrateKbps)
{
    if (_supervisor.joinable() || _supervisorEnded.load())
        return;
    _videoFps = fps;
    _videoBitrateKbps = bitrateKbps;
    _videoFrames = std::make_unique<VideoFrameSlot>(width, height);
}

void BroadcastSession::appendVideoFrame(const SharedVideoFrame& frame)
{
    if (_videoFrames)
        _videoFrames->offer(frame);
}

void BroadcastSession::start()
{
    if (_supervisor.joinable() || _supervisorEnded.load())
        return;
    _stopRequested = false;
    // The session also runs when the microphone cannot be opened.
    _hold.take([this](const std::int16_t* samples, std::uint32_t frames, std::uint32_t, std::uint32_t channels) {
        _onPcm(samples, frames, channels);
    });
    _supervisor = std::thread([this] { _runSupervisor(); });
}

void BroadcastSession::requestStop()
{
    if (_stopRequested.exchange(true))
        return;
    _terminateEncoder();
    _audioRing.wakeConsumer();
    std::lock_guard lock(_pauseMutex);
    _pauseWake.notify_all();
}

void BroadcastSession::stop()
{
    requestStop();
    if (_supervisor.joinable() && _supervisor.get_id() != std::this_thread::get_id())
        _supervisor.join();
    releaseAudio();
}

void BroadcastSession::releaseAudio()
{
    _hold.release();
}

BroadcastSession::State BroadcastSession::state() const
{
    std::lock_guard lock(_stateMutex);
    return _state;
}

void BroadcastSession::_onPcm(const std::int16_t* samples, std::uint32_t frames, std::uint32_t channels)
{
    _audioRing.push(samples, static_cast<std::size_t>(frames) * channels);
}

void BroadcastSession::_runSupervisor()
{
    const ServerHostPort& server = _target.probe;
    int attempts = 0;
    // An encoder that fails the same way before any output, attempt after attempt, has settings
    // or a server that will not change by themselves: that error is reported once.
    std::string previousError;
    bool isRepeatReported = false;
    // The previous attempt ended the way a refused stream ends.
    bool previousLookedRefused = false;
    const auto mayRetry = [this, &attempts] {
        return _settings.autoReconnect
            && (_settings.maxReconnectAttempts < 1 || attempts < _settings.maxReconnectAttempts);
    };

    while (!_stopRequested.load()) {
        const bool reachable = probeServer(server.host, server.port, probeBudget, _stopRequested);
        if (_stopRequested.load())
            break;
        if (!reachable) {
            // A server that went away refused nothing.
            previousLookedRefused = false;
            _log("Server unreachable: " + server.host, "WARNING");
            if (!mayRetry()) {
                _setState(State::error);
                _reportError("Server unreachable", "unreachable");
                break;
            }
            _setState(State::reconnecting);
            ++attempts;
            if (!_pause(unreachableRetryPause))
                break;
            continue;
        }

        _setState(State::connecting);
        const AttemptOutcome outcome = _runAttempt();
        if (outcome.isFinal || _stopRequested.load())
            break;

        const Clock::time_point now = Clock::now();
        // A server that refuses the stream closes it at the publish or soon after it went live,
        // and does so again at the next attempt. A server that restarts or goes away ends it the
        // same way once, so a single such end reconnects like any other; it counts as a refusal
        // when it repeats (or no retry is left to show whether it would) while the server still
        // accepts connections. An encoder ended by a signal was crashed or killed here.
        const bool looksRefused = outcome.exitedByItself
            && (outcome.wasRefusedAtPublish || (outcome.wentLive && now - outcome.liveSince < rejectedWithin));
        if (looksRefused && (previousLookedRefused || !mayRetry())) {
            const bool stillAnswers = probeServer(server.host, server.port, probeBudget, _stopRequested);
            if (_stopRequested.load())
                break;
            if (stillAnswers) {
                _log("Stream rejected by server (dropped <5s)", "ERROR");
                _setState(State::error);
                _reportError(_takeLastError("Stream rejected by server"), "rejected");
                break;
            }
            previousLookedRefused = false;
        } else {
            previousLookedRefused = looksRefused;
        }

        const bool hadOutput = _connected.load();
        const std::string error = hadOutput ? std::string() : _lastErrorText();
        if (hadOutput || error != previousError) {
            isRepeatReported = false;
        } else if (!error.empty() && !isRepeatReported) {
            _reportError(error, "connect");
            isRepeatReported = true;
        }
        previousError = error;

        if (outcome.wentLive && now - outcome.liveSince > stableAfter)
            attempts = 0;
        if (!mayRetry()) {
            _setState(State::error);
            const std::string message = _takeLastError("Disconnected");
            if (!isRepeatReported || message != previousError)
                _reportError(message, outcome.wentLive ? "disconnected" : "connect");
            break;
        }
        _setState(State::reconnecting);
        _log(protocol::broadcast::kReconnectingLog, "WARNING");
        ++attempts;
        if (!_pause(reconnectBackOff(attempts)))
            break;
    }
    _supervisorEnded = true;
    _setState(State::disconnected);
}

BroadcastSession::AttemptOutcome BroadcastSession::_runAttempt()
{
    AttemptOutcome outcome;
    _connected = false;
    _codecUnavailable = false;
    _publishRefused = false;
    _clearLastError();

    EncoderSettings encoder;
    encoder.encoderPath = _encoderPath;
    encoder.target = _target;
    encoder.audioBitrateKbps = _settings.bitrate;
    encoder.isStereo = _settings.isStereo;
    if (_videoFrames) {
        encoder.isVideoEnabled = true;
        encoder.videoWidth = _videoFrames->width();
        encoder.videoHeight = _videoFrames->height();
        encoder.videoFps = _videoFps;
        encoder.videoBitrateKbps = _videoBitrateKbps;
    }
    std::optional<EncoderProcess> spawned = spawnEncoder(encoder);
    if (!spawned) {
        _log("Failed to launch ffmpeg", "ERROR");
        _setState(State::error);
        _reportError("Failed to launch ffmpeg", "spawn");
        outcome.isFinal = true;
        return outcome;
    }

    // A new encoder starts with current sound, not with what piled up while none ran.
    std::array<std::int16_t, writeChunkSamples> discarded = {};
    while (_audioRing.pop(discarded.data(), discarded.size()) > 0) {
    }

    _terminatedByHost = false;
    {
        std::lock_guard lock(_processMutex);
        _currentProcess = &spawned->process;
    }
    // A stop that came during the spawn found no process to end; end it here.
    if (_stopRequested.load())
        _terminateEncoder();

    _encoderRunning = true;
    const int stdinDescriptor = spawned->stdinPipe.get();
    const int outputDescriptor = spawned->outputPipe.get();
    std::thread writer([this, stdinDescriptor] { _runStdinWriter(stdinDescriptor); });
    std::thread reader([this, outputDescriptor] { _runStderrReader(outputDescriptor); });
    // The pictures go to this attempt's encoder only: the server accepts no other process.
    std::optional<LoopbackVideoServer> videoServer;
    std::thread pictures;
    if (_videoFrames && spawned->loopbackPort > 0 && spawned->listener.isValid()) {
        videoServer.emplace(spawned->listener.get(), *_videoFrames, _videoFps, spawned->process.processId());
        if (_callbacks.onPictureSent) {
            videoServer->setPictureSentObserver(
                [this](const VideoFrame& picture) { _callbacks.onPictureSent(_settings.channelId, picture); });
        }
        pictures = std::thread([&videoServer] { videoServer->run(); });
    }

    _droppedBeforeAttempt = _audioRing.dropped();
    _watchEncoder(spawned->process, outcome);
    _droppedInEarlierAttempts = _droppedWhileStreaming();

    if (_stopRequested.load())
        _terminateEncoder();
    _encoderRunning = false;
    _audioRing.wakeConsumer();
    // The listener stays open until the server has returned; it closes with the encoder's ends.
    if (pictures.joinable()) {
        videoServer->requestStop();
        pictures.join();
    }
    writer.join();
    // The output ends once the encoder has; waiting first keeps the reader from blocking on a
    // process that was only just signalled.
    std::optional<ChildExitStatus> status = spawned->process.waitForExit(std::chrono::hours(1));
    reader.join();
    {
        std::lock_guard lock(_processMutex);
        _currentProcess = nullptr;
    }
    spawned.reset();
    _earlierBytes += _attemptBytes.exchange(0);

    if (!_stopRequested.load() && status) {
        outcome.exitedByItself = !status->wasSignalled() && !_terminatedByHost.load();
        outcome.wasRefusedAtPublish = _publishRefused.load() && !_connected.load();
        _noteEncoderExit(*status);
    }

    // An encoder without the codec it was asked for fails the same way every time.
    if (!_stopRequested.load() && _codecUnavailable.load() && !outcome.wentLive) {
        _log("Failed to launch ffmpeg", "ERROR");
        _setState(State::error);
        _reportError("Failed to launch ffmpeg: " + _takeLastError("its encoder is unavailable"), "spawn");
        outcome.isFinal = true;
    }
    return outcome;
}

void BroadcastSession::_watchEncoder(ChildProcess& process, AttemptOutcome& outcome)
{
    const Clock::time_point attemptStart = Clock::now();
    std::uint64_t lastDropped = _audioRing.dropped();
    int stall = 0;
    while (!_stopRequested.load()) {
        if (process.waitForExit(watchInterval) || _stopRequested.load())
            return;
        if (!outcome.wentLive && _connected.load()) {
            outcome.liveSince = Clock::now();
            outcome.wentLive = true;
            _setState(State::live);
        }
        const std::uint64_t dropped = _audioRing.dropped();
        if (dropped > lastDropped) {
            if (++stall == stallChecks) {
                _log("Encoder stalled (stream not draining) — reconnecting", "WARNING");
                _terminateEncoder();
            }
        } else {
            stall = 0;
        }
        lastDropped = dropped;
        _reportStats(attemptStart);
    }
}

void BroadcastSession::_reportStats(Clock::time_point attemptStart)
{
    if (!_callbacks.onStats)
        return;
    const std::int32_t reported = _reportedBitrateKbps.load();
    const std::int64_t encoderBytes = _attemptBytes.load() + _earlierBytes.load();
    _callbacks.onStats(_settings.channelId, reported > 0 ? reported : _settings.bitrate,
                       millisecondsBetween(attemptStart, Clock::now()), saturatedInt32(_droppedWhileStreaming() / 2),
                       encoderBytes != 0 ? encoderBytes : _stdinBytes.load());
}

std::uint64_t BroadcastSession::_droppedWhileStreaming() const
{
    const std::uint64_t thisAttempt = _audioRing.dropped() - _droppedBeforeAttempt;
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    return _droppedInEarlierAttempts > limit - thisAttempt ? limit : _droppedInEarlierAttempts + thisAttempt;
}

void BroadcastSession::_noteEncoderExit(const ChildExitStatus& status)
{
    // Our own terminations (for a stop or a stall) are not failures of the encoder.
    if (_terminatedByHost.load())
        return;
    std::string text;
    if (status.wasSignalled())
        text = "ffmpeg was ended by signal " + std::to_string(status.signalNumber);
    else if (status.exitCode != 0)
        text = "ffmpeg exited with code " + std::to_string(static_cast<unsigned>(status.exitCode));
    if (text.empty())
        return;
    _log(text, "WARNING");
    _setLastErrorIfEmpty(text);
}

void BroadcastSession::_runStdinWriter(int descriptor)
{
    std::array<std::int16_t, writeChunkSamples> buffer = {};
    while (!_stopRequested.load() && _encoderRunning.load()) {
        const std::size_t count = _audioRing.pop(buffer.data(), buffer.size());
        if (count == 0) {
            _audioRing.waitForData(longestRingWait);
            continue;
        }
        const auto bytes = std::as_bytes(std::span(buffer.data(), count));
        if (!writeWhole(descriptor, bytes).isComplete())
            return;
        _stdinBytes += static_cast<std::int64_t>(bytes.size());
    }
}

void BroadcastSession::_runStderrReader(int descriptor)
{
    readEncoderOutput(descriptor, _stopRequested, [this](std::string_view line) {
        const EncoderOutputLine analysed = analyseEncoderLine(line);
        if (analysed.showsConnection)
            _connected = true;
        if (analysed.bitrateKbps > 0)
            _reportedBitrateKbps = analysed.bitrateKbps;
        if (analysed.outputBytes > 0)
            _attemptBytes = analysed.outputBytes;
        if (analysed.isCodecUnavailable)
            _codecUnavailable = true;
        if (line == _publishRefusedLine)
            _publishRefused = true;
        const std::string_view severity = analysed.logSeverity();
        if (severity.empty())
            return;
        const std::string masked = _mask.apply(line);
        if (analysed.isError) {
            // The log of an error line goes out under the lock, so it and lastError agree.
            std::lock_guard lock(_lastErrorMutex);
            _lastError = masked;
            if (_callbacks.onLog)
                _callbacks.onLog(_settings.channelId, masked, std::string(severity));
            return;
        }
        if (_callbacks.onLog)
            _callbacks.onLog(_settings.channelId, masked, std::string(severity));
    });
}

bool BroadcastSession::_pause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(_pauseMutex);
    return !_pauseWake.wait_for(lock, duration, [this] { return _stopRequested.load(); });
}

void BroadcastSession::_terminateEncoder()
{
    std::lock_guard lock(_processMutex);
    if (_currentProcess == nullptr)
        return;
    _terminatedByHost = true;
    _currentProcess->terminate();
}

void BroadcastSession::_setState(State state)
{
    {
        std::lock_guard lock(_stateMutex);
        if (_state == state)
            return;
        _state = state;
    }
    if (_callbacks.onState)
        _callbacks.onState(_settings.channelId, state);
}

std::string BroadcastSession::_takeLastError(const std::string& fallback)
{
    std::lock_guard lock(_lastErrorMutex);
    if (_lastError.empty())
        return fallback;
    return std::exchange(_lastError, {});
}

std::string BroadcastSession::_lastErrorText()
{
    std::lock_guard lock(_lastErrorMutex);
    return _lastError;
}

void BroadcastSession::_setLastErrorIfEmpty(const std::string& text)
{
    std::lock_guard lock(_lastErrorMutex);
    if (_lastError.empty())
        _lastError = text;
}

void BroadcastSession::_clearLastError()
{
    std::lock_guard lock(_lastErrorMutex);
    _lastError.clear();
}

void BroadcastSession::_log(const std::string& message, const char* severity)
{
    if (_callbacks.onLog)
        _callbacks.onLog(_settings.channelId, _mask.apply(message), severity);
}

void BroadcastSession::_reportError(const std::string& message, const char* code)
{
    if (_callbacks.onError)
        _callbacks.onError(_settings.channelId, _mask.apply(message), code);
}

}  // namespace vlm
