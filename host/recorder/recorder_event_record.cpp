#include "recorder_event_record.h"

namespace vlm {

using engine::EncodableMap;
using engine::EncodableValue;

std::optional<EncodableMap> recorderEventMap(const RecorderEventRecord& record)
{
    switch (record.kind) {
    case RecorderEventKind::state:
        return EncodableMap{{EncodableValue("type"), EncodableValue("state")},
                            {EncodableValue("isRecording"), EncodableValue(record.isRecording)}};
    case RecorderEventKind::elapsed:
        return EncodableMap{{EncodableValue("type"), EncodableValue("elapsed")},
                            {EncodableValue("seconds"), EncodableValue(record.seconds)}};
    case RecorderEventKind::level:
        return EncodableMap{{EncodableValue("type"), EncodableValue("level")},
                            {EncodableValue("left"), EncodableValue(record.left)},
                            {EncodableValue("right"), EncodableValue(record.right)}};
    case RecorderEventKind::filesChanged:
        return EncodableMap{{EncodableValue("type"), EncodableValue("filesChanged")}};
    case RecorderEventKind::error:
        return EncodableMap{{EncodableValue("type"), EncodableValue("error")},
                            {EncodableValue("message"), EncodableValue(record.message)}};
    }
    return std::nullopt;
}

}  // namespace vlm
