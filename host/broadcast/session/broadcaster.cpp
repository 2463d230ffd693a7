/*
 * Keeps one BroadcastSession per channel id and turns what each session reports into
 * BroadcastEventRecords for the report callback. Each record carries the serial of the session
 * that made it, so records from a replaced session can be told apart from those of its successor.
 * A start is checked first (encoder, target, settings); a failed check reports an error and the
 * ERROR state with serial 0 and leaves any running session alone. Changes to the map hold
 * _sessionsMutex, so offerPicture can run from another thread while the UI thread starts and stops
 * sessions.
 */
#include "broadcaster.h"

#include "audio/engine/program_audio.h"
#include "broadcast_session.h"
#include "broadcast/encoder/encoder_lookup.h"
#include "protocol/broadcast_protocol.h"

#include <QDateTime>

namespace vlm {

namespace {

// The serial lets noteDelivered match a record to the exact session entry that produced it.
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
std::string encoderSettingsProblem(const BroadcastSessionSettings& settings, const PublishTarget& target)
{
    // Examples: a bitrate of 0 gives "Invalid bitrate: 0 kbit/s…", a port of 70000 gives "Invalid
    // port: 70000…", and a port of 0 passes.
    if (settings.bitrate <= 0)
        return "Invalid bitrate: " + std::to_string(settings.bitrate) + " kbit/s (it must be above 0)";
    // 0 stands for the scheme's own port.
    if (target.port < 0 || target.port > 65535)
        return "Invalid port: " + std::to_string(target.port) + " (it must be 1 to 65535)";
    return {};
}

}  // namespace

// The switch covers every enumerator; the return after it only handles a value outside the enum,
// which maps to IDLE.
std::string stateText(BroadcastSession::State state)
{
    namespace broadcast = protocol::broadcast;
    switch (state) {
    case BroadcastSession::State::idle:
        return broadcast::kIdle;
    case BroadcastSession::State::connecting:
        return broadcast::kConnecting;
    case BroadcastSession::State::live:
        return broadcast::kLive;
    case BroadcastSession::State::reconnecting:
        return broadcast::kReconnecting;
    case BroadcastSession::State::error:
        return broadcast::kError;
    case BroadcastSession::State::disconnected:
        return broadcast::kDisconnected;
    }
    return broadcast::kIdle;
}

Broadcaster::Broadcaster(ProgramAudio& audio, Report report)
    : _audio(audio), _report(std::move(report)), _encoderPath(findEncoderPath())
{
}

// The session callbacks capture this broadcaster, so every session is stopped before its members
// are destroyed.
Broadcaster::~Broadcaster()
{
    // Every encoder is ended before any session is waited for, so the waits overlap.
    for (auto& [channelId, entry] : _sessions)
        entry.session->requestStop();
    for (auto& [channelId, entry] : _sessions)
        entry.session->stop();
    const std::lock_guard lock(_sessionsMutex);
    _sessions.clear();
}

void Broadcaster::start(const BroadcastSessionSettings& settings, const std::optional<PublishTarget>& target,
                        const std::optional<ProgramVideoFormat>& video)
{
    // The lookup is tried again here, so an encoder that appears after construction is still
    // found.
    if (_encoderPath.isEmpty())
        _encoderPath = findEncoderPath();
    if (_encoderPath.isEmpty()) {
        _reportStartFailure(settings.channelId, "ffmpeg not found next to the app or on PATH", "no-ffmpeg");
        return;
    }
    if (!target) {
        _reportStartFailure(settings.channelId,
                            "Invalid server URL: only rtmp:// and rtmps:// addresses are accepted", "connect");
        return;
    }
    // All checks come before stop, so a rejected start leaves the channel's running session
    // streaming.
    if (const std::string problem = encoderSettingsProblem(settings, *target); !problem.empty()) {
        _reportStartFailure(settings.channelId, problem, "connect");
        return;
    }

    // The old session's DISCONNECTED is queued before anything of the new one.
    stop(settings.channelId);
    // Serials start at 1 and only grow, so serial 0 is left for start failures, which have no
    // session.
    const std::uint64_t serial = _nextSerial++;
    std::unique_ptr<BroadcastSession> session = _makeSession(settings, *target, serial);
    if (video)
        session->setVideo(video->width, video->height, video->fps, video->bitrateKbps);
    // The session is started before it enters the map under the lock, so offerPicture never sees a
    // session that has not started.
    session->start();
    const std::lock_guard lock(_sessionsMutex);
    _sessions[settings.channelId] = SessionEntry{serial, std::move(session)};
}

void Broadcaster::stop(const std::string& channelId)
{
    // The lookup takes no lock because only the UI thread changes the map.
    const auto found = _sessions.find(channelId);
    if (found == _sessions.end())
        return;
    // While stop waits for the supervisor, the entry stays in the map, so pictures offered in the
    // meantime still reach it.
    found->second.session->stop();
    // Destroyed after the lock is let go: a picture offered meanwhile needs no wait for it.
    SessionEntry ended;
    {
        const std::lock_guard lock(_sessionsMutex);
        // The moved-out entry is destroyed when this function returns, after the lock is released.
        ended = std::move(found->second);
        _sessions.erase(found);
    }
}

std::string Broadcaster::currentState() const
{
    using State = BroadcastSession::State;
    State result = State::idle;
    // Example: one session reconnecting and one idle gives CONNECTING. Any live session returns
    // LIVE at once. Error and disconnected count as idle.
    for (const auto& [channelId, entry] : _sessions) {
        const State state = entry.session->state();
        if (state == State::live)
            return stateText(state);
        if (state == State::connecting || state == State::reconnecting)
            result = State::connecting;
    }
    return stateText(result);
}

bool Broadcaster::hasSessions() const
{
    const std::lock_guard lock(_sessionsMutex);
    return !_sessions.empty();
}

void Broadcaster::offerPicture(const SharedVideoFrame& picture)
{
    const std::lock_guard lock(_sessionsMutex);
    for (auto& [channelId, entry] : _sessions)
        entry.session->appendVideoFrame(picture);
}

void Broadcaster::noteDelivered(const BroadcastEventRecord& record)
{
    // Only a DISCONNECTED state record can release audio. The serial check keeps a late record
    // from an earlier session on the same id from releasing the current session's tap, and
    // hasEnded confirms that its supervisor has finished.
    if (record.kind != BroadcastEventRecord::Kind::state || record.state != protocol::broadcast::kDisconnected)
        return;
    const auto found = _sessions.find(record.channelId);
    if (found != _sessions.end() && found->second.serial == record.sessionSerial && found->second.session->hasEnded())
        found->second.session->releaseAudio();
}

std::unique_ptr<BroadcastSession> Broadcaster::_makeSession(const BroadcastSessionSettings& settings,
                                                            const PublishTarget& target, std::uint64_t serial)
{
    using Kind = BroadcastEventRecord::Kind;
    BroadcastSession::Callbacks callbacks;
    // These lambdas run on the session's threads and reach _report through the captured this.
    callbacks.onState = [this, serial](const std::string& channelId, BroadcastSession::State state) {
        BroadcastEventRecord record = makeRecord(Kind::state, channelId, serial);
        record.state = stateText(state);
        _report(std::move(record));
    };
    callbacks.onStats = [this, serial](const std::string& channelId, std::int32_t bitrate, std::int64_t uptime,
                                       std::int32_t dropped, std::int64_t bytes) {
        BroadcastEventRecord record = makeRecord(Kind::stats, channelId, serial);
        record.bitrateKbps = bitrate;
        record.uptimeMs = uptime;
        record.droppedFrames = dropped;
        record.bytesSent = bytes;
        _report(std::move(record));
    };
    callbacks.onError = [this, serial](const std::string& channelId, const std::string& message,
                                       const std::string& code) {
        _report(errorRecord(channelId, message, code, serial));
    };
    callbacks.onLog = [this, serial](const std::string& channelId, const std::string& message,
                                     const std::string& severity) {
        BroadcastEventRecord record = makeRecord(Kind::log, channelId, serial);
        record.message = message;
        record.severity = severity;
        // Of all the records, only log records get a wall-clock timestamp.
        record.timestampMs = QDateTime::currentMSecsSinceEpoch();
        _report(std::move(record));
    };
    // Each session gets the encoder path as it stood at this start.
    return std::make_unique<BroadcastSession>(settings, target, _encoderPath, _audio, std::move(callbacks));
}

void Broadcaster::_reportStartFailure(const std::string& channelId, const std::string& message,
                                      const std::string& code)
{
    // No session exists to report it, so the failure carries serial 0.
    _report(errorRecord(channelId, message, code, 0));
    // The error record is reported first and the ERROR state after it, the same order a running
    // session uses.
    BroadcastEventRecord state = makeRecord(BroadcastEventRecord::Kind::state, channelId, 0);
    state.state = protocol::broadcast::kError;
    _report(std::move(state));
}

}  // namespace vlm
