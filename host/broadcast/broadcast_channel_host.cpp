#include "broadcast_channel_host.h"

#include "broadcast_session.h"
#include "broadcast_session_settings.h"
#include "protocol/argument_readers.h"
#include "protocol/broadcast_protocol.h"
#include "protocol/channel_names.h"
#include "encoder_lookup.h"
#include "program_video_limits.h"
#include "video_frame.h"
#include "publish_url.h"

#include <QDateTime>

#include <cmath>

namespace vlm {

namespace broadcast = protocol::broadcast;
using engine::MethodResult;

namespace {

std::string trimmed(const std::string& text)
{
    const auto isBlank = [](unsigned char character) { return character <= ' ' || character == 0x7F; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && isBlank(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

// Hands a finite number to a setting; NaN and infinities are ignored.
void passFinite(const std::function<void(double)>& setter, const EncodableMap& args, const char* key, double fallback)
{
    const double value = argDouble(args, key, fallback);
    if (setter && std::isfinite(value))
        setter(value);
}

int programSource(const std::string& source)
{
    if (source == broadcast::kSourceMic)
        return 1;
    if (source == broadcast::kSourcePlaylist)
        return 2;
    return 0;
}

BroadcastSessionSettings readSettings(const EncodableMap& args)
{
    BroadcastSessionSettings settings;
    settings.channelId = argString(args, broadcast::kChannelId);
    if (settings.channelId.empty())
        settings.channelId = "default";
    settings.channelName = argString(args, broadcast::kChannelName);
    settings.serverUrl = trimmed(argString(args, broadcast::kServerUrl));
    settings.streamKey = trimmed(argString(args, broadcast::kStreamKey));
    settings.port = argInt(args, broadcast::kPort, 1935);
    settings.bitrate = argInt(args, broadcast::kBitrate, 128);
    settings.isStereo = argBool(args, broadcast::kIsStereo, true);
    settings.autoReconnect = argBool(args, broadcast::kAutoReconnect, true);
    settings.maxReconnectAttempts = argInt(args, broadcast::kMaxReconnectAttempts, 0);
    return settings;
}

BroadcastEventRecord makeRecord(BroadcastEventRecord::Kind kind, const std::string& channelId, std::uint64_t serial)
{
    BroadcastEventRecord record;
    record.kind = kind;
    record.channelId = channelId;
    record.sessionSerial = serial;
    return record;
}

BroadcastEventRecord errorRecord(const std::string& channelId, const std::string& message, const std::string& code,
                                 std::uint64_t serial)
{
    BroadcastEventRecord record = makeRecord(BroadcastEventRecord::Kind::error, channelId, serial);
    record.message = message;
    record.code = code;
    return record;
}

// For failures of "start" itself, which no session reports.
BroadcastEventRecord errorStateRecord(const std::string& channelId)
{
    BroadcastEventRecord record = makeRecord(BroadcastEventRecord::Kind::state, channelId, 0);
    record.state = "ERROR";
    return record;
}

}  // namespace

BroadcastChannelHost::BroadcastChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget,
                                           BroadcastEngineLink engine)
    : _engine(std::move(engine)),
      _encoderPath(findEncoderPath()),
      _queue(drainTarget, DrainRequest::Broadcast),
      _methods(makeMethodTable()),
      _channels(messenger, protocol::kBroadcastMethods, protocol::kBroadcastEvents,
                [this](const engine::MethodCall& call, engine::MethodResult& result) { _methods.dispatch(call, result); })
{
    QObject::connect(&_captureTimer, &QTimer::timeout, [this] { captureScreen(); });
}

BroadcastChannelHost::~BroadcastChannelHost()
{
    _captureTimer.stop();
    // Every encoder is ended before any session is waited for, so the waits overlap.
    for (auto& [channelId, entry] : _sessions)
        entry.session->requestStop();
    for (auto& [channelId, entry] : _sessions)
        entry.session->stop();
    _sessions.clear();
    _screenCapturer.release();
}

void BroadcastChannelHost::drainEvents()
{
    for (const BroadcastEventRecord& record : _queue.take()) {
        if (record.kind == BroadcastEventRecord::Kind::state && record.state == "DISCONNECTED")
            releaseEndedSession(record);
        _channels.sendEvent(record.toEventMap());
    }
}

MethodTable BroadcastChannelHost::makeMethodTable()
{
    namespace broadcast = protocol::broadcast;
    // Every method but currentState answers an empty success.
    const auto plain = [](std::function<void(const EncodableMap&)> action) {
        return [action = std::move(action)](const EncodableMap& args, MethodResult& result) {
            action(args);
            result.success();
        };
    };
    return MethodTable{
        {broadcast::kStart, plain([this](const EncodableMap& args) { start(args); })},
        {broadcast::kStop, plain([this](const EncodableMap& args) { stop(argString(args, broadcast::kChannelId)); })},
        {broadcast::kCurrentState, [this](const EncodableMap&, MethodResult& result) { result.success(currentState()); }},
        {broadcast::kSetSource, plain([this](const EncodableMap& args) {
             if (_engine.setProgramSource)
                 _engine.setProgramSource(programSource(argString(args, broadcast::kSource)));
         })},
        {broadcast::kSetMicMuted, plain([this](const EncodableMap& args) {
             if (_engine.setMicMuted)
                 _engine.setMicMuted(argBool(args, broadcast::kMuted, false));
         })},
        {broadcast::kSetMicVolume,
         plain([this](const EncodableMap& args) { passFinite(_engine.setMicGain, args, broadcast::kVolume, 1.0); })},
        {broadcast::kSetPlaylistVolume, plain([this](const EncodableMap& args) {
             passFinite(_engine.setPlaylistVolume, args, broadcast::kVolume, 1.0);
         })},
        {broadcast::kSetMicBoost,
         plain([this](const EncodableMap& args) { passFinite(_engine.setMicBoost, args, broadcast::kBoost, 1.0); })},
        {broadcast::kSetSidechain, plain([this](const EncodableMap& args) {
             const double amount = argDouble(args, broadcast::kAmount, 0.0);
             if (_engine.setSidechain && std::isfinite(amount))
                 _engine.setSidechain(argBool(args, broadcast::kEnabled, false), amount);
         })},
        {broadcast::kStartProgramVideo, plain([this](const EncodableMap& args) { startProgramVideo(args); })},
        {broadcast::kAppendProgramVideoFrame, plain([this](const EncodableMap& args) { appendProgramVideoFrame(args); })},
        {broadcast::kStopProgramVideo, plain([this](const EncodableMap&) { _programVideoEnabled = false; })},
        {broadcast::kStartScreenCapture, plain([this](const EncodableMap&) { startScreenCapture(); })},
        {broadcast::kStopScreenCapture, plain([this](const EncodableMap&) { stopScreenCapture(); })},
    };
}

void BroadcastChannelHost::start(const EncodableMap& args)
{
    const BroadcastSessionSettings settings = readSettings(args);
    if (_encoderPath.isEmpty())
        _encoderPath = findEncoderPath();
    if (_encoderPath.isEmpty()) {
        reportMissingEncoder(settings.channelId);
        return;
    }
    if (!isSupportedServerUrl(settings.serverUrl)) {
        reportRefusedServer(settings.channelId);
        return;
    }

    // The old session's DISCONNECTED is queued before anything of the new one.
    stop(settings.channelId);
    const std::uint64_t serial = _nextSerial++;
    std::unique_ptr<BroadcastSession> session = makeSession(settings, serial);
    if (_programVideoEnabled)
        session->setVideo(_programVideoWidth, _programVideoHeight, _programVideoFps, _programVideoBitrateKbps);
    session->start();
    _sessions[settings.channelId] = SessionEntry{serial, std::move(session)};
}

void BroadcastChannelHost::stop(const std::string& channelId)
{
    const auto found = _sessions.find(channelId);
    if (found == _sessions.end())
        return;
    found->second.session->stop();
    _sessions.erase(found);
}

std::string BroadcastChannelHost::currentState() const
{
    std::string result = "IDLE";
    for (const auto& [channelId, entry] : _sessions) {
        const std::string state = entry.session->state();
        if (state == "LIVE")
            return state;
        if (state == "CONNECTING" || state == "RECONNECTING")
            result = "CONNECTING";
    }
    return result;
}

void BroadcastChannelHost::startProgramVideo(const EncodableMap& args)
{
    const int width = argInt(args, broadcast::kWidth, 1280);
    const int height = argInt(args, broadcast::kHeight, 720);
    const int fps = argInt(args, broadcast::kFps, 24);
    const int bitrateKbps = argInt(args, broadcast::kBitrateKbps, 2500);
    // A size the encoder cannot take, or one that would not fit in memory, changes nothing.
    if (!isProgramVideoSizeAllowed(width, height) || !isProgramVideoFpsAllowed(fps) || bitrateKbps <= 0)
        return;
    _programVideoWidth = width;
    _programVideoHeight = height;
    _programVideoFps = fps;
    _programVideoBitrateKbps = bitrateKbps;
    _programVideoEnabled = true;
}

void BroadcastChannelHost::appendProgramVideoFrame(const EncodableMap& args)
{
    const EncodableValue* rgba = findArg(args, broadcast::kRgba);
    const auto* bytes = rgba ? rgba->get<std::vector<std::uint8_t>>() : nullptr;
    const int width = argInt(args, broadcast::kWidth, 0);
    const int height = argInt(args, broadcast::kHeight, 0);
    const std::optional<std::size_t> pictureBytes = programVideoFrameBytes(width, height);
    if (bytes == nullptr || !pictureBytes || bytes->size() < *pictureBytes || _sessions.empty())
        return;
    offerToSessions(VideoFrame::copyOf(std::span(*bytes).first(*pictureBytes), width, height));
}

void BroadcastChannelHost::offerToSessions(const SharedVideoFrame& frame)
{
    // One picture serves every session of its size; the others drop it.
    for (auto& [channelId, entry] : _sessions)
        entry.session->appendVideoFrame(frame);
}

void BroadcastChannelHost::startScreenCapture()
{
    _captureTimer.start(1000 / _programVideoFps);
    _screenCaptureActive = true;
}

void BroadcastChannelHost::stopScreenCapture()
{
    _captureTimer.stop();
    _screenCaptureActive = false;
}

void BroadcastChannelHost::captureScreen()
{
    if (!_screenCaptureActive || !_programVideoEnabled || _sessions.empty())
        return;
    ++_screenCapturesTried;
    if (!_screenCapturer.capture(_programVideoWidth, _programVideoHeight, _captureBuffer))
        return;
    offerToSessions(VideoFrame::copyOf(_captureBuffer, _programVideoWidth, _programVideoHeight));
}

std::unique_ptr<BroadcastSession> BroadcastChannelHost::makeSession(const BroadcastSessionSettings& settings,
                                                                    std::uint64_t serial)
{
    using Kind = BroadcastEventRecord::Kind;
    BroadcastSession::Callbacks callbacks;
    callbacks.onState = [this, serial](const std::string& channelId, const std::string& state) {
        BroadcastEventRecord record = makeRecord(Kind::state, channelId, serial);
        record.state = state;
        queueEvent(std::move(record));
    };
    callbacks.onStats = [this, serial](const std::string& channelId, std::int32_t bitrate, std::int64_t uptime,
                                       std::int32_t dropped, std::int64_t bytes) {
        BroadcastEventRecord record = makeRecord(Kind::stats, channelId, serial);
        record.bitrateKbps = bitrate;
        record.uptimeMs = uptime;
        record.droppedFrames = dropped;
        record.bytesSent = bytes;
        queueEvent(std::move(record));
    };
    callbacks.onError = [this, serial](const std::string& channelId, const std::string& message,
                                       const std::string& code) {
        queueEvent(errorRecord(channelId, message, code, serial));
    };
    callbacks.onLog = [this, serial](const std::string& channelId, const std::string& message,
                                     const std::string& severity) {
        BroadcastEventRecord record = makeRecord(Kind::log, channelId, serial);
        record.message = message;
        record.severity = severity;
        record.timestampMs = QDateTime::currentMSecsSinceEpoch();
        queueEvent(std::move(record));
    };
    return std::make_unique<BroadcastSession>(settings, _encoderPath, _engine, std::move(callbacks));
}

void BroadcastChannelHost::reportMissingEncoder(const std::string& channelId)
{
    queueEvent(errorRecord(channelId, "ffmpeg not found next to the app or on PATH", "no-ffmpeg", 0));
    queueEvent(errorStateRecord(channelId));
}

void BroadcastChannelHost::reportRefusedServer(const std::string& channelId)
{
    queueEvent(errorRecord(channelId, "Invalid server URL: only rtmp:// and rtmps:// addresses are accepted",
                           "connect", 0));
    queueEvent(errorStateRecord(channelId));
}

void BroadcastChannelHost::queueEvent(BroadcastEventRecord record)
{
    _queue.queue(std::move(record));
}

void BroadcastChannelHost::releaseEndedSession(const BroadcastEventRecord& record)
{
    const auto found = _sessions.find(record.channelId);
    if (found != _sessions.end() && found->second.serial == record.sessionSerial && found->second.session->hasEnded())
        found->second.session->releaseAudio();
}

}  // namespace vlm
