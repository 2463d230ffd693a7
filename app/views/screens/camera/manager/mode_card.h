#pragma once

#include "models/camera/camera_enums.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vlm::app {

class DeviceNameSender;
class LocalCameraViewModel;
class TransportDot;

// The role card: the transport dot, the Off / Main / Node selector, the device name, the role's
// text, and while a role is chosen and the transport is down the status line with "Try again".
class ModeCard : public QWidget {
    Q_OBJECT
public:
    explicit ModeCard(LocalCameraViewModel& camera, QWidget* parent = nullptr);
    ~ModeCard() override;

    QPushButton* segment(LocalCameraRole role) const { return _segments[static_cast<std::size_t>(role)]; }
    QLineEdit* nameField() const { return _name; }
    QLabel* roleText() const { return _roleText; }
    QWidget* statusBox() const { return _statusBox; }
    QLabel* statusLine() const { return _statusLine; }
    QPushButton* retryButton() const { return _retry; }
    TransportDot* dot() const { return _dot; }
    // Sends the device name still waiting; the manager calls it when it closes.
    void finishNameEdit();

private:
    void _choose(LocalCameraRole role);

    LocalCameraViewModel& _camera;
    TransportDot* _dot = nullptr;
    std::array<QPushButton*, 3> _segments{};
    QLineEdit* _name = nullptr;
    DeviceNameSender* _nameSender = nullptr;
    QLabel* _roleText = nullptr;
    QWidget* _statusBox = nullptr;
    QLabel* _statusLine = nullptr;
    QPushButton* _retry = nullptr;
    LocalCameraRole _role = LocalCameraRole::off;
};

}  // namespace vlm::app
