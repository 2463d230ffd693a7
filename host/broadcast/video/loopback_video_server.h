#pragma once

#include "platform/unique_fd.h"
#include "video_frame_slot.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <sys/types.h>

namespace vlm {

struct LoopbackVideoTimings {
    // How long the encoder may take to connect.
    std::chrono::milliseconds acceptTimeout{10000};
    // A send that makes no progress for this long ends the attempt's pictures.
    std::chrono::milliseconds sendTimeout{2000};
    // Waiting without any picture shorter than this sends nothing; longer, black pictures.
    std::chrono::milliseconds blackDelay{500};
};

// Why a run ended.
enum class LoopbackVideoEnd {
    // requestStop() was called.
    stopped,
    // The encoder did not connect in time, or the listener failed.
    noConnection,
    // A send failed, or made no progress for the send timeout.
    connectionLost,
};

// Serves one connection attempt's encoder with raw RGBA pictures over the loopback listener: the
// newest picture at once, the last one again after every interval without a new one, and black
// pictures once 500 ms passed without any. run() blocks on the thread its owner gives it;
// requestStop() from any thread ends it promptly in every state (waiting for the encoder, waiting
// for a picture, or in the middle of a send to a reader that stalls).
class LoopbackVideoServer {
public:
    // The listener is borrowed and must stay open until run() returned; once the encoder is
    // accepted it is shut down, so it takes no further connection. Only a peer of this user
    // is served, and when encoderProcessId is above 0 only that process: another local program
    // that connects first is turned away and the wait goes on.
    LoopbackVideoServer(int listenerDescriptor,
                        VideoFrameSlot& frames,
                        int fps,
                        pid_t encoderProcessId,
                        LoopbackVideoTimings timings = {});
    LoopbackVideoServer(const LoopbackVideoServer&) = delete;
    LoopbackVideoServer& operator=(const LoopbackVideoServer&) = delete;

    // Called on the sender thread after each whole picture went out (new, repeated or black);
    // the picture is valid during the call. Set before run(); without one nothing is called.
    using PictureSentObserver = std::function<void(const VideoFrame& picture)>;
    void setPictureSentObserver(PictureSentObserver observer);

    LoopbackVideoEnd run();
    void requestStop();

    // 1000 / fps ms, or 42 ms for a rate of 0 or less.
    static std::chrono::milliseconds intervalFor(int fps);

private:
    enum class WaitResult { ready, timedOut, stopped, failed };

    UniqueFd _acceptEncoder();
    WaitResult _waitFor(int descriptor, short events, std::chrono::steady_clock::time_point deadline) const;
    bool _sendPicture(int connection, const VideoFrame& picture);
    bool _sendAndReport(int connection, const VideoFrame& picture);
    void _serve(int connection);

    const int _listener;
    VideoFrameSlot& _frames;
    const std::chrono::milliseconds _interval;
    const pid_t _encoderProcessId;
    const LoopbackVideoTimings _timings;
    PictureSentObserver _onPictureSent;
    // Stays readable once stop was asked, so every later poll returns at once.
    UniqueFd _wakeEvent;
    std::atomic<bool> _isStopRequested = false;
    bool _wasConnectionLost = false;
};

}  // namespace vlm
