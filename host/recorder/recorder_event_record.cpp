/*
 * Builds recorder event records and turns one into the map the recording event channel sends,
 * keyed by the protocol's event-type name. elapsedRecord and levelRecord fill only the fields of
 * their kind, and recorderEventMap reads only the fields the record's kind uses, so the rest may
 * keep their defaults.
 */
#include "recorder_event_record.h"

#include "protocol/channel_names.h"
#include "protocol/recording_protocol.h"

namespace vlm {

using engine::EncodableMap;
using engine::EncodableValue;

RecorderEventRecord elapsedRecord(std::int32_t seconds)
{
    RecorderEventRecord record;
    record.kind = RecorderEventKind::elapsed;
    record.seconds = seconds;
    return record;
}

RecorderEventRecord levelRecord(double left, double right)
{
    RecorderEventRecord record;
    record.kind = RecorderEventKind::level;
    record.left = left;
    record.right = right;
    return record;
}

std::optional<EncodableMap> recorderEventMap(const RecorderEventRecord& record)
{
    namespace recording = protocol::recording;
    using protocol::kEventType;
    switch (record.kind) {
    case RecorderEventKind::state: {
        EncodableMap map{{kEventType, recording::kStateEvent}, {recording::kIsRecording, record.isRecording}};
        // A state record carries a path only while recording and only when one was set, so a stop
        // or an empty path sends no file path key.
        if (record.isRecording && !record.filePath.empty()) {
            map.set(EncodableValue(std::string(recording::kFilePath)), EncodableValue(record.filePath));
        }
        return map;
    }
    case RecorderEventKind::elapsed:
        return EncodableMap{{kEventType, recording::kElapsedEvent}, {recording::kSeconds, record.seconds}};
    case RecorderEventKind::level:
        return EncodableMap{
            {kEventType, recording::kLevelEvent}, {recording::kLeft, record.left}, {recording::kRight, record.right}};
    case RecorderEventKind::filesChanged:
        return EncodableMap{{kEventType, recording::kFilesChangedEvent}};
    case RecorderEventKind::error:
        return EncodableMap{{kEventType, recording::kErrorEvent}, {recording::kMessage, record.message}};
    }
    // Reached only by a kind value outside the enumeration, such as a cast 5; the caller then
    // sends nothing.
    return std::nullopt;
}

}  // namespace vlm
