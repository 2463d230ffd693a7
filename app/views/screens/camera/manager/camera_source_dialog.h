#pragma once

#include "models/camera/local_camera_source.h"
#include "views/screens/camera/manager/camera_dialog_result.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vlm::app {

// Adds a camera of this device or edits one: name, source type, the stream address or
// device id (switching the type keeps both texts), resolution and frame rate. "OK" refuses a
// blank name and answers a CameraDialogResult; it changes nothing itself.
class CameraSourceDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit CameraSourceDialog(const std::optional<LocalCameraSource>& camera);

    // Shows the dialog inside context's window; the answer when "OK" closed it. The caller
    // checks after it that its page still exists.
    static QCoro::Task<std::optional<CameraDialogResult>> ask(QWidget* context,
                                                              std::optional<LocalCameraSource> camera);

    QLineEdit* nameField() const { return _name; }
    QLabel* nameError() const { return _nameError; }
    QComboBox* kindField() const { return _kind; }
    QLineEdit* urlField() const { return _url; }
    QLineEdit* deviceIdField() const { return _deviceId; }
    QLineEdit* resolutionField() const { return _resolution; }
    QLineEdit* fpsField() const { return _fps; }
    LocalCameraSourceKind kind() const;

    // "OK": refuses a blank name, else answers.
    void submit();

private:
    void _showKind();

    QLineEdit* _name = nullptr;
    QLabel* _nameError = nullptr;
    QComboBox* _kind = nullptr;
    QLabel* _addressLabel = nullptr;
    QLineEdit* _url = nullptr;
    QLineEdit* _deviceId = nullptr;
    QLineEdit* _resolution = nullptr;
    QLineEdit* _fps = nullptr;
};

}  // namespace vlm::app
