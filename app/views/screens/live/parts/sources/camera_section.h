#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/screens/live/parts/sources/camera_dialog_result.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace vlm::app {

class LocalCameraViewModel;

// "This device" with its cameras, then the LAN nodes heard ("1 node", "n nodes") as cards
// with their controls, pairing and unpairing. Rows are remade when what they show changed,
// or when the section is next shown if it changed while hidden.
class CameraSection : public QWidget {
    Q_OBJECT
public:
    CameraSection(LocalCameraViewModel& camera, CameraDialog cameraDialog, QWidget* parent = nullptr);

    // Whether the node card offers "Pair": transport up, heard within 10 s, not paired.
    static bool offersPair(const LocalCameraVmState& state, const LocalCameraNode& node);

    QCoro::Task<> pairNode(std::string nodeId);
    QCoro::Task<> removeCamera(LocalCameraSource camera);
    QCoro::Task<> editCamera(std::optional<LocalCameraSource> camera);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _refresh();
    void _rebuild(const LocalCameraVmState& state);

    LocalCameraViewModel& _camera;
    CameraDialog _cameraDialog;
    QVBoxLayout* _column = nullptr;
    bool _isStale = false;
};

}  // namespace vlm::app
