#pragma once

#include "codec/encodable_value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vlm {

enum class RecorderEventKind : std::uint8_t {
    state = 0,
    elapsed = 1,
    level = 2,
    filesChanged = 3,
    // A write to the recording file failed; the recording stops after it.
    error = 4,
};

// One pending recording event, filled on any thread; only the UI thread turns it into a
// map. Fields a kind does not use stay zero, false or empty.
struct RecorderEventRecord {
    RecorderEventKind kind = RecorderEventKind::state;
    bool isRecording = false;
    std::int32_t seconds = 0;
    double left = 0.0;
    double right = 0.0;
    std::string message;
    // The file a recording that starts writes (a state record only).
    std::string filePath;
};

RecorderEventRecord elapsedRecord(std::int32_t seconds);
RecorderEventRecord levelRecord(double left, double right);

// The event map of the record's kind; nothing for a kind this channel does not know.
std::optional<engine::EncodableMap> recorderEventMap(const RecorderEventRecord& record);

}  // namespace vlm
