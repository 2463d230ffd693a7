#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QObject>
#include <QPointer>

#include <set>
#include <string>
#include <vector>

class QWidget;

namespace vlm::app {

class LocalCameraViewModel;

// "Camera found" for each node that answers the discovery for the first time while this
// console lives, with "Pair". Each node is announced once, even when it goes stale and comes
// back; nodes of this studio, already paired to it or waiting for a pairing answer, never.
class CameraFoundNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int kShownForMs = 8000;

    CameraFoundNotice(QWidget* context, LocalCameraViewModel& camera);

    // Called with the state whose remote nodes changed.
    void onRemoteNodesChanged(const LocalCameraVmState& state);
    // The nodes of state still to announce, in the map's order; marks them announced.
    std::vector<LocalCameraNode> takeNew(const LocalCameraVmState& state);

    const std::set<std::string>& announcedNodeIds() const { return _announcedNodeIds; }

private:
    void _pair(const std::string& nodeId);

    QPointer<QWidget> _context;
    LocalCameraViewModel& _camera;
    std::set<std::string> _announcedNodeIds;
};

}  // namespace vlm::app
