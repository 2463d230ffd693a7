#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QMetaType>
#include <QString>

#include <string>
#include <vector>

namespace vlm::app {

// One row of "Assign camera", or its "Clear preset" row.
struct QuickPresetSelection {
    bool clear = false;
    std::string nodeId;
    std::string cameraId;
    QString nodeLabel;
    QString cameraName;
    bool isLocal = false;
    // A node not heard lately would only be refused.
    bool isEnabled = true;

    bool operator==(const QuickPresetSelection&) const = default;
};

// This device's cameras first, then the other visible nodes' cameras (paired or not), sorted:
// local first, then by node label, then camera name, by UTF-16 code units.
std::vector<QuickPresetSelection> quickPresetChoices(const LocalCameraVmState& state);

}  // namespace vlm::app

Q_DECLARE_METATYPE(vlm::app::QuickPresetSelection)
