/*
 * Turns payload maps from the host's event channels into typed audio, recording and broadcast
 * events and recorded-file entries. Each decoder reads the event type, builds the matching variant
 * with a default for every optional field, and keeps the unknown variant when the type is absent
 * or unrecognised. Required fields are read through the map, and finish turns any failure the map
 * then reports into a failed result, dropping the value that was built.
 */
#include "platform/host_payload_decoders.h"

#include "protocol/audio_protocol.h"
#include "protocol/broadcast_protocol.h"
#include "protocol/channel_names.h"
#include "protocol/recording_protocol.h"

namespace vlm::app {

using protocol::kEventType;

namespace {

// Exact and case-sensitive; anything else is idle.
ConnectionState connectionStateOf(const std::optional<std::string>& text)
{
    namespace broadcast = protocol::broadcast;
    // An absent state compares unequal to every constant, so it falls through to idle.
    if (text == broadcast::kConnecting)
        return ConnectionState::connecting;
    if (text == broadcast::kConnected)
        return ConnectionState::connected;
    if (text == broadcast::kLive)
        return ConnectionState::live;
    if (text == broadcast::kReconnecting)
        return ConnectionState::reconnecting;
    if (text == broadcast::kError)
        return ConnectionState::error;
    if (text == broadcast::kDisconnected)
        return ConnectionState::disconnected;
    return ConnectionState::idle;
}

// The map is taken by reference because the failure state lives in it; the value is built even
// when a read failed and is then discarded.
template <typename T>
Decoded<T> finish(PayloadMap& map, T value)
{
    if (map.failed())
        return Decoded<T>::failure(*map.error());
    return Decoded<T>::success(std::move(value));
}

}  // namespace

Decoded<AudioEvent> decodeAudioEvent(PayloadMap map)
{
    namespace audio = protocol::audio;
    // An absent or unmatched type leaves UnknownAudioEvent, which still succeeds unless a required
    // read failed.
    const auto type = map.text(kEventType);
    AudioEvent::Variant event = UnknownAudioEvent{};
    if (type == audio::kVuEvent) {
        const double left = map.requiredNumber(audio::kLeft);
        // A missing right level mirrors the left, e.g. left 0.6 with no right gives 0.6 and 0.6.
        event = VuLevelEvent{left, map.number(audio::kRight).value_or(left)};
    } else if (type == audio::kMicVuEvent) {
        event = MicVuEvent{map.number(audio::kLevel).value_or(0.0)};
    } else if (type == audio::kInputDeviceEvent) {
        auto label = map.text(audio::kLabel).value_or("Mic input");
        event = InputDeviceEvent{std::move(label), map.boolean(audio::kExternal).value_or(false)};
    } else if (type == audio::kPositionEvent) {
        // Without a deck the event is for the main deck.
        auto deck = map.text(audio::kDeck).value_or(audio::kMainDeck);
        const double position = map.requiredNumber(audio::kPosition);
        event = PositionEvent{std::move(deck), position, map.number(audio::kDuration).value_or(0.0)};
    } else if (type == audio::kPlaybackStateEvent) {
        auto deck = map.text(audio::kDeck).value_or(audio::kMainDeck);
        event = PlaybackStateEvent{std::move(deck), map.requiredBoolean(audio::kIsPlaying)};
    } else if (type == audio::kPadStateEvent) {
        // A missing set means no pad is playing.
        event = PadStateEvent{map.integerSet(audio::kPlaying).value_or(std::set<std::int64_t>{})};
    } else if (type == audio::kRemoteCommandEvent) {
        event = RemoteCommandEvent{map.text(audio::kCommand).value_or(std::string())};
    } else if (type == audio::kTrackCompleteEvent) {
        event = TrackCompleteEvent{};
    }
    return finish(map, AudioEvent(std::move(event)));
}

Decoded<RecordingEvent> decodeRecordingEvent(PayloadMap map)
{
    namespace recording = protocol::recording;
    const auto type = map.text(kEventType);
    RecordingEvent::Variant event = UnknownRecordingEvent{};
    if (type == recording::kStateEvent) {
        const bool isRecording = map.requiredBoolean(recording::kIsRecording);
        // The file path stays optional and is passed on as it was read.
        event = RecordingStateChanged{isRecording, map.text(recording::kFilePath)};
    } else if (type == recording::kElapsedEvent) {
        event = RecordingElapsed{map.requiredInteger(recording::kSeconds)};
    } else if (type == recording::kLevelEvent) {
        // Unlike the audio VU, a missing right level here is zero rather than a copy of the left.
        const double left = map.number(recording::kLeft).value_or(0.0);
        event = RecordingLevelChanged{left, map.number(recording::kRight).value_or(0.0)};
    } else if (type == recording::kFilesChangedEvent) {
        event = RecordingFilesChanged{};
    } else if (type == recording::kErrorEvent) {
        event = RecordingErrorEvent{map.text(recording::kMessage).value_or("Recording error")};
    }
    return finish(map, RecordingEvent(std::move(event)));
}

Decoded<BroadcastEvent> decodeBroadcastEvent(PayloadMap map)
{
    namespace broadcast = protocol::broadcast;
    const auto type = map.text(kEventType);
    // The channel id is read before the branches so that it applies to every broadcast event type.
    auto channel = map.text(broadcast::kChannelId);
    BroadcastEvent event(UnknownBroadcastEvent{});
    if (type == broadcast::kStateEvent) {
        // An unrecognised state text becomes idle rather than a failure.
        event = BroadcastEvent(BroadcastStateChanged{connectionStateOf(map.text(broadcast::kState))});
    } else if (type == broadcast::kStatsEvent) {
        BroadcastStats stats;
        // Missing counters are zero, so a partial stats payload still decodes.
        stats.bitrateKbps = map.integer(broadcast::kBitrateKbps).value_or(0);
        stats.uptimeMs = map.integer(broadcast::kUptimeMs).value_or(0);
        stats.droppedFrames = map.integer(broadcast::kDroppedFrames).value_or(0);
        stats.bytesSent = map.integer(broadcast::kBytesSent).value_or(0);
        event = BroadcastEvent(stats);
    } else if (type == broadcast::kErrorEvent) {
        auto message = map.text(broadcast::kMessage).value_or("unknown");
        event = BroadcastEvent(BroadcastError{std::move(message), map.text(broadcast::kCode)});
    } else if (type == broadcast::kLogEvent) {
        BroadcastLogEvent log;
        log.timestampMs = map.integer(broadcast::kTimestampMs).value_or(0);
        log.message = map.text(broadcast::kMessage).value_or(std::string());
        log.severity = map.text(broadcast::kSeverity).value_or("INFO");
        event = BroadcastEvent(std::move(log));
    }
    // The channel is attached only on success; on failure finish discards the event anyway.
    if (!map.failed())
        event.channelId = std::move(channel);
    return finish(map, std::move(event));
}

Decoded<RecordedFile> decodeRecordedFile(PayloadMap map)
{
    namespace recording = protocol::recording;
    RecordedFile file;
    // All four fields are required: any missing one makes the whole entry a failure.
    file.filePath = map.requiredText(recording::kFilePath);
    file.fileName = map.requiredText(recording::kFileName);
    file.sizeBytes = map.requiredInteger(recording::kSizeBytes);
    file.createdAtMs = map.requiredInteger(recording::kCreatedAtMs);
    return finish(map, std::move(file));
}

}  // namespace vlm::app
