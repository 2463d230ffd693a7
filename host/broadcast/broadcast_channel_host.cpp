#include "broadcast_channel_host.h"

#include "broadcast_session.h"
#include "broadcast_session_settings.h"
#include "channels/argument_readers.h"
#include "channels/channel_names.h"
#include "encoder_lookup.h"
#include "program_video_limits.h"
#include "video_frame.h"
#include "publish_url.h"

#include <QDateTime>

#include <cmath>

namespace vlm {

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
    if (source == "MIC")
        return 1;
    if (source == "PLAYLIST")
        return 2;
    return 0;
}

BroadcastSessionSettings readSettings(const EncodableMap& args)
{
    BroadcastSessionSettings settings;
    settings.channelId = argString(args, "channelId");
    if (settings.channelId.empty())
        settings.channelId = "default";
    settings.channelName = argString(args, "channelName");
    settings.serverUrl = trimmed(argString(args, "serverUrl"));
    settings.streamKey = trimmed(argString(args, "streamKey"));
    settings.port = argInt(args, "port", 1935);
    settings.bitrate = argInt(args, "bitrate", 128);
    settings.isStereo = argBool(args, "isStereo", true);
    settings.autoReconnect = argBool(args, "autoReconnect", true);
    settings.maxReconnectAttempts = argInt(args, "maxReconnectAttempts", 0);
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

// Why the encoder would refuse these settings on every attempt, or empty when it takes them.
std::string encoderSettingsProblem(const BroadcastSessionSettings& settings)
{
    if (settings.bitrate <= 0)
        return "Invalid bitrate: " + std::to_string(settings.bitrate) + " kbit/s (it must be above 0)";
    // 0 stands for the scheme's own port.
    if (settings.port < 0 || settings.port > 65535)
        return "Invalid port: " + std::to_string(settings.port) + " (it must be 1 to 65535)";
    return {};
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
      _channels(messenger, channels::kBroadcastMethods, channels::kBroadcastEvents,
                [this](const engine::MethodCall& call, engine::MethodResult& result) { handleMethodCall(call, result); })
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

void BroadcastChannelHost::handleMethodCall(const engine::MethodCall& call, engine::MethodResult& result)
{
    const EncodableMap& args = argumentMap(call.arguments);
    const std::string& method = call.method;
    if (method == "start") {
        start(args);
    } else if (method == "stop") {
        stop(argString(args, "channelId"));
    } else if (method == "currentState") {
        result.success(currentState());
        return;
    } else if (method == "setSource") {
        if (_engine.setProgramSource)
            _engine.setProgramSource(programSource(argString(args, "source")));
    } else if (method == "setMicMuted") {
        if (_engine.setMicMuted)
            _engine.setMicMuted(argBool(args, "muted", false));
    } else if (method == "setMicVolume") {
        passFinite(_engine.setMicGain, args, "volume", 1.0);
    } else if (method == "setPlaylistVolume") {
        passFinite(_engine.setPlaylistVolume, args, "volume", 1.0);
    } else if (method == "setMicBoost") {
        passFinite(_engine.setMicBoost, args, "boost", 1.0);
    } else if (method == "setSidechain") {
        const double amount = argDouble(args, "amount", 0.0);
        if (_engine.setSidechain && std::isfinite(amount))
            _engine.setSidechain(argBool(args, "enabled", false), amount);
    } else if (method == "startProgramVideo") {
        if (!startProgramVideo(args)) {
            result.error({"INVALID_ARGUMENT",
                          "Program video needs even width and height of 16 to 3840, 1 to 60 pictures a second "
                          "and a bitrate above 0",
                          {}});
            return;
        }
    } else if (method == "appendProgramVideoFrame") {
        appendProgramVideoFrame(args);
    } else if (method == "stopProgramVideo") {
        _programVideoEnabled = false;
    } else if (method == "startScreenCapture") {
        startScreenCapture();
    } else if (method == "stopScreenCapture") {
        stopScreenCapture();
    } else {
        result.notImplemented();
        return;
    }
    result.success();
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
    if (const std::string problem = encoderSettingsProblem(settings); !problem.empty()) {
        queueEvent(errorRecord(settings.channelId, problem, "connect", 0));
        queueEvent(errorStateRecord(settings.channelId));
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

bool BroadcastChannelHost::startProgramVideo(const EncodableMap& args)
{
    const int width = argInt(args, "width", 1280);
    const int height = argInt(args, "height", 720);
    const int fps = argInt(args, "fps", 24);
    const int bitrateKbps = argInt(args, "bitrateKbps", 2500);
    // A size the encoder cannot take, or one that would not fit in memory, changes nothing.
    if (!isProgramVideoSizeAllowed(width, height) || !isProgramVideoFpsAllowed(fps) || bitrateKbps <= 0)
        return false;
    _programVideoWidth = width;
    _programVideoHeight = height;
    _programVideoFps = fps;
    _programVideoBitrateKbps = bitrateKbps;
    _programVideoEnabled = true;
    return true;
}

void BroadcastChannelHost::appendProgramVideoFrame(const EncodableMap& args)
{
    const EncodableValue* rgba = findArg(args, "rgba");
    const auto* bytes = rgba ? rgba->get<std::vector<std::uint8_t>>() : nullptr;
    const int width = argInt(args, "width", 0);
    const int height = argInt(args, "height", 0);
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
