#pragma once

#include <QMetaType>

#include <optional>
#include <string>

namespace vlm::app {

// What a source picker closed with: a camera, a still picture to choose, or the removal of
// what shows (the program picture, or a layout cell's content).
struct SourcePick {
    std::optional<std::string> nodeId;
    std::optional<std::string> cameraId;
    bool pickImage = false;
    bool clear = false;
};

}  // namespace vlm::app

Q_DECLARE_METATYPE(vlm::app::SourcePick)
