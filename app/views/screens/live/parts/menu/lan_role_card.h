/*
 * Declares the LAN role card. It sends role changes, refreshes and camera-manager requests out
 * through Actions callbacks and takes what it shows in through setState. roleButton, refreshButton
 * and errorLabel expose its widgets so they can be read or driven.
 */
#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/widgets/glyph_icon.h"

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace vlm::app {

class StatusDot;

// "LAN camera role": Main, Node or Off, "Refresh" (Main with the transport up), "Cameras", and
// the camera network's last error.
class LanRoleCard : public QWidget {
    Q_OBJECT
public:
    // Callbacks the card invokes. Any of them may be left empty, and the matching click then does
    // nothing.
    struct Actions {
        std::function<void(LocalCameraRole)> setRole;
        std::function<void()> refresh;
        std::function<void()> openCameraManager;
    };

    explicit LanRoleCard(Actions actions, QWidget* parent = nullptr);

    void setState(const LocalCameraVmState& state);
    QPushButton* roleButton(LocalCameraRole role) const;
    QPushButton* refreshButton() const { return _refresh; }
    QLabel* errorLabel() const { return _error; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void _dressSegments();

    Actions _actions;
    // Role last given by setState; a segment click on this role is ignored.
    LocalCameraRole _role = LocalCameraRole::off;
    // Each segment with its glyph kind, used for recolouring.
    std::vector<std::pair<QPushButton*, GlyphIcon::Kind>> _segments;
    StatusDot* _dot = nullptr;
    QButtonGroup* _roles = nullptr;
    QPushButton* _refresh = nullptr;
    QLabel* _error = nullptr;
};

}  // namespace vlm::app
