#pragma once

#include "protocol/channel_names.h"
#include "models/broadcast_event.h"
#include "models/selected_audio_source.h"
#include "platform/channel_client.h"
#include "platform/event_stream.h"

#include <QSize>
#include <QString>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vlm::app {

// The application's end of the broadcast channel pair: one method call per operation and
// the host's events decoded. Without the native stack nothing is sent, every operation
// completes at once and no event arrives. Failures follow the bridges' one rule: no throw,
// a failed CallOutcome, a warning and callFailures().
class BroadcastBridge {
public:
    inline static const std::string kMethodChannel = protocol::kBroadcastMethods;
    inline static const std::string kEventChannel = protocol::kBroadcastEvents;

    // Calls in flight resume into the bridge, so it must outlive them.
    BroadcastBridge(engine::BinaryMessenger* messenger, bool nativeStackReady);

    static BroadcastBridge& instance();

    EventStream<BroadcastEvent>& events();
    EventStream<ChannelFailure>& callFailures() { return _client.failures(); }

    bool isProgramVideoSupported() const { return _nativeStackReady; }
    // What the application last asked for; the shell runs its frame tap while it is set.
    bool programVideoActive() const { return _programVideoActive; }
    // The frame size program video was started with; invalid while it is not active.
    QSize programVideoSize() const { return _programVideoSize; }
    // What the application last asked for: whether the host captures the screen for the broadcast.
    bool screenCaptureActive() const { return _screenCaptureActive; }

    // streamConfig is the stream settings' JSON form, whose keys follow the four leading ones
    // in their own order; the server address and key travel trimmed.
    QCoro::Task<CallOutcome> start(QString channelId, QString channelName, nlohmann::ordered_json streamConfig,
                                   bool autoReconnect);
    QCoro::Task<CallOutcome> stop(QString channelId);
    QCoro::Task<CallOutcome> setSource(SelectedAudioSource source);
    QCoro::Task<CallOutcome> setMicMuted(bool muted);
    QCoro::Task<CallOutcome> setMicVolume(double volume);
    QCoro::Task<CallOutcome> setPlaylistVolume(double volume);
    QCoro::Task<CallOutcome> setMicBoost(double boost);
    QCoro::Task<CallOutcome> setSidechain(bool enabled, double amount);

    QCoro::Task<CallOutcome> startProgramVideo(int width, int height, int fps = 24, int bitrateKbps = 2500);
    // The host sends its pictures on its own clock, so no presentation time goes with them.
    QCoro::Task<CallOutcome> appendProgramVideoFrame(std::vector<std::uint8_t> rgba, int width, int height);
    // Any thread: the call that hands a picture of width x height to the host, `write` putting its
    // RGBA bytes straight into it (the picture's one copy). Empty without the native stack or for
    // a size no codec length can carry.
    std::vector<std::uint8_t> programVideoFrameCall(int width, int height,
                                                    const std::function<void(std::span<std::uint8_t> rgba)>& write) const;
    // Any thread, without waiting for the UI loop: such a call goes straight to the host's program
    // video intake, and `done` runs on any thread with whether the host took it. A completed no-op
    // without the native stack; an empty call is not taken.
    void handOverProgramVideoFrame(std::vector<std::uint8_t> call, std::function<void(bool taken)> done);
    QCoro::Task<CallOutcome> stopProgramVideo();
    QCoro::Task<CallOutcome> startScreenCapture(int width, int height);
    QCoro::Task<CallOutcome> stopScreenCapture();

    static engine::EncodableValue encodeJson(const nlohmann::ordered_json& value);

private:
    QCoro::Task<CallOutcome> _invokeVoid(std::string method, std::optional<engine::EncodableMap> arguments = {});

    bool _nativeStackReady = false;
    engine::BinaryMessenger* _messenger = nullptr;
    bool _programVideoActive = false;
    QSize _programVideoSize;
    bool _screenCaptureActive = false;
    ChannelClient _client;
    std::unique_ptr<EventStream<BroadcastEvent>> _events;
};

}  // namespace vlm::app
