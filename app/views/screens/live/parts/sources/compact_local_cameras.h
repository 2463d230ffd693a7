#pragma once

#include "models/camera/local_camera_source.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vlm::app {

// This device's cameras, one row each with "Active" on the active one, edit and remove
// buttons, and "Add camera" last; a line instead of rows when there are none.
class CompactLocalCameras : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(std::string)> select;
        std::function<void()> add;
        std::function<void(LocalCameraSource)> edit;
        std::function<void(LocalCameraSource)> remove;
    };

    CompactLocalCameras(const std::vector<LocalCameraSource>& cameras, const std::optional<std::string>& activeId,
                        Actions actions, QWidget* parent = nullptr);
};

}  // namespace vlm::app
