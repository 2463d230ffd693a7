#pragma once

#include "audio/engine/program_audio_hold.h"
#include "audio/pcm_ring.h"
#include "broadcast_session_settings.h"
#include "broadcast/encoder/child_process.h"
#include "broadcast/publish/publish_target.h"
#include "broadcast/publish/secret_mask.h"
#include "broadcast/video/video_frame.h"
#include "broadcast/video/video_frame_slot.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vlm {

class ProgramAudio;

// One RTMP stream of one broadcast channel. From start until stop it takes the program sound
// through a PCM tap, and its supervisor thread keeps an encoder running for it: probe, spawn,
// watch, statistics, and reconnects with back-off. Everything it says leaves through the
// callbacks, with the stream key and URL credentials masked.
class BroadcastSession {
public:
    enum class State { idle, connecting, live, reconnecting, error, disconnected };

    struct Callbacks {
        std::function<void(const std::string& channelId, State state)> onState;
        std::function<void(const std::string& channelId, std::int32_t bitrateKbps, std::int64_t uptimeMs,
                           std::int32_t droppedFrames, std::int64_t bytesSent)>
            onStats;
        std::function<void(const std::string& channelId, const std::string& message, const std::string& code)>
            onError;
        std::function<void(const std::string& channelId, const std::string& message, const std::string& severity)>
            onLog;
        // Sender thread: a whole program picture went to the encoder (new, repeated or black). For
        // measuring delivery; unset, nothing is called.
        std::function<void(const std::string& channelId, const VideoFrame& picture)> onPictureSent;
    };

    // The audio is borrowed and must outlive the session.
    BroadcastSession(BroadcastSessionSettings settings, PublishTarget target, QString encoderPath, ProgramAudio& audio,
                     Callbacks callbacks);
    ~BroadcastSession();

    BroadcastSession(const BroadcastSession&) = delete;
    BroadcastSession& operator=(const BroadcastSession&) = delete;

    // UI thread, before start: every attempt also takes program pictures of this size and rate.
    void setVideo(int width, int height, int fps, int bitrateKbps);
    // UI thread: keeps the picture for the encoder when the session has video of exactly its size;
    // any other picture is dropped.
    void appendVideoFrame(const SharedVideoFrame& frame);

    // UI thread, once: adds the tap, raises the microphone use and starts the supervisor.
    void start();
    // UI thread: asks the supervisor to end and ends the current encoder, without waiting, so an
    // owner can end the encoders of many sessions before it waits for any.
    void requestStop();
    // UI thread: requestStop, waits for the supervisor, then gives back the tap and microphone.
    void stop();
    // UI thread: gives back the tap and the microphone use once; for a session whose supervisor
    // ended by itself.
    void releaseAudio();

    State state() const;
    bool hasEnded() const { return _supervisorEnded.load(); }

private:
    using Clock = std::chrono::steady_clock;

    void _onPcm(const std::int16_t* samples, std::uint32_t frames, std::uint32_t channels);
    void _runSupervisor();
    struct AttemptOutcome {
        // A final error was reported: the run ends.
        bool isFinal = false;
        bool wentLive = false;
        Clock::time_point liveSince;
        // The encoder exited by itself: not ended by a signal, nor by us.
        bool exitedByItself = false;
        // The server closed the session at the publish, before any output.
        bool wasRefusedAtPublish = false;
    };

    // One connection attempt, from the spawn to the end of the encoder and its threads. The
    // threads of an attempt start and end here, so inputs that an attempt may add (a picture
    // server on its loopback listener) start and end beside them.
    AttemptOutcome _runAttempt();
    void _watchEncoder(ChildProcess& process, AttemptOutcome& outcome);
    void _runStdinWriter(int descriptor);
    void _runStderrReader(int descriptor);
    void _reportStats(Clock::time_point attemptStart);
    std::uint64_t _droppedWhileStreaming() const;
    void _noteEncoderExit(const ChildExitStatus& status);

    // Sleeps unless stop is asked for; false when it was.
    bool _pause(std::chrono::milliseconds duration);
    void _terminateEncoder();
    void _setState(State state);
    std::string _takeLastError(const std::string& fallback);
    std::string _lastErrorText();
    void _setLastErrorIfEmpty(const std::string& text);
    void _clearLastError();
    void _log(const std::string& message, const char* severity);
    void _reportError(const std::string& message, const char* code);

    const BroadcastSessionSettings _settings;
    const PublishTarget _target;
    const QString _encoderPath;
    const Callbacks _callbacks;
    const SecretMask _mask;
    // How the encoder reports a server that closed the session when asked to publish.
    const std::string _publishRefusedLine;

    std::atomic<bool> _stopRequested{false};
    std::atomic<bool> _encoderRunning{false};
    std::atomic<bool> _connected{false};
    std::atomic<bool> _codecUnavailable{false};
    std::atomic<bool> _publishRefused{false};
    std::atomic<bool> _supervisorEnded{false};
    std::atomic<std::int32_t> _reportedBitrateKbps{0};
    std::atomic<std::int64_t> _attemptBytes{0};
    std::atomic<std::int64_t> _earlierBytes{0};
    std::atomic<std::int64_t> _stdinBytes{0};

    PcmRing _audioRing;
    // Supervisor thread only. Sound that piles up while no encoder runs is discarded at the next
    // spawn anyway, so only what the ring lost during attempts counts as dropped.
    std::uint64_t _droppedInEarlierAttempts = 0;
    std::uint64_t _droppedBeforeAttempt = 0;
    // UI thread only.
    ProgramAudioHold _hold;

    mutable std::mutex _processMutex;
    ChildProcess* _currentProcess = nullptr;
    // True when we ended the current encoder (for a stop or a stall), false when it ended by itself.
    std::atomic<bool> _terminatedByHost{false};

    mutable std::mutex _stateMutex;
    State _state = State::idle;

    std::mutex _lastErrorMutex;
    std::string _lastError;

    std::mutex _pauseMutex;
    std::condition_variable _pauseWake;

    // Set before start and read-only afterwards.
    int _videoFps = 0;
    int _videoBitrateKbps = 0;
    // The newest picture for the encoder; none when the session has no video.
    std::unique_ptr<VideoFrameSlot> _videoFrames;

    std::thread _supervisor;
};

}  // namespace vlm
