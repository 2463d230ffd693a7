#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/screens/live/parts/sources/camera_dialog_result.h"

#include <QWidget>

class QLabel;

namespace vlm::app {

class CameraSection;
class LocalCameraViewModel;

// "Manage cameras" with the count of linked nodes; a tap on its header shows or hides the
// camera section. It starts open only for a studio with no camera of its own and no node.
class ManageCamerasPanel : public QWidget {
    Q_OBJECT
public:
    ManageCamerasPanel(LocalCameraViewModel& camera, CameraDialog cameraDialog, QWidget* parent = nullptr);

    // Whether a panel made for the state starts open.
    static bool startsOpen(const LocalCameraVmState& state);
    bool isOpen() const { return _isOpen; }
    void setOpen(bool open);
    QString linkedText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LocalCameraViewModel& _camera;
    bool _isOpen = false;
    QWidget* _header = nullptr;
    QLabel* _linked = nullptr;
    QLabel* _expand = nullptr;
    CameraSection* _section = nullptr;
};

}  // namespace vlm::app
