#pragma once

#include <QFrame>

#include <functional>

class QLabel;

namespace vlm::app {

class OverlayIconButton;
class QrCodeView;
struct LocalCameraVmState;

// How an unpaired node offers itself: the six-digit code while no LAN address is known, else
// the QR of its pairing URI with the connect code; under it the LAN status, this device's
// address, and the regenerate, camera on/off and flip buttons.
class PairingCard : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> regenerate;
        std::function<void()> toggleCamera;
        std::function<void()> flip;
    };

    static constexpr int kQrSide = 132;

    explicit PairingCard(Actions actions, QWidget* parent = nullptr);

    void showState(const LocalCameraVmState& state);

    QrCodeView* qrCode() const { return _qr; }
    QLabel* sixDigitCode() const { return _digits; }
    QLabel* connectCode() const { return _connectCode; }
    QLabel* statusLine() const { return _status; }
    QLabel* addressLine() const { return _address; }
    OverlayIconButton* cameraSwitch() const { return _cameraSwitch; }

private:
    QWidget* _codeForm = nullptr;
    QLabel* _digits = nullptr;
    QWidget* _ticketForm = nullptr;
    QrCodeView* _qr = nullptr;
    QLabel* _connectCode = nullptr;
    QLabel* _status = nullptr;
    QLabel* _address = nullptr;
    OverlayIconButton* _cameraSwitch = nullptr;
};

}  // namespace vlm::app
