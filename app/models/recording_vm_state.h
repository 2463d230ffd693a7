#pragma once

#include "models/recorded_file.h"

#include <optional>
#include <string>
#include <vector>

namespace vlm::app {

// What the screens show of the recorder: the host's reports and the saved recordings.
struct RecordingVmState {
    bool isRecording = false;
    int elapsedSeconds = 0;
    double inputLeft = 0.0;
    double inputRight = 0.0;
    std::vector<RecordedFile> files;
    // The latest error no screen has shown yet.
    std::optional<std::string> lastError;
    bool needsMicSettings = false;
    // The file the running recording writes, as the host named it; none while idle.
    std::optional<std::string> recordingFilePath;

    bool operator==(const RecordingVmState&) const = default;
};

}  // namespace vlm::app
