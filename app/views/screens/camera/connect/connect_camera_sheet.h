#pragma once

#include <QTimer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <set>
#include <string>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace vlm::app {

class BottomSheet;
class LocalCameraViewModel;
class QrCodeView;

// What the connect-camera sheet holds: the Main's join QR, the cameras found on the LAN with
// Connect each, the search window of 9 s and "Search again", and pairing by a pasted code. It
// closes its sheet when the number of paired cameras grows while it is open.
class ConnectCameraSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchWindowMs = 9000;
    static constexpr int kJoinQrSide = 168;

    ConnectCameraSheet(LocalCameraViewModel& camera, QWidget* parent = nullptr);

    // The sheet it closes on a completed pairing.
    void setSheet(BottomSheet* sheet) { _sheet = sheet; }

    bool isSearchTimedOut() const { return _searchTimedOut; }
    QrCodeView* joinQr() const { return _joinQr; }
    QLineEdit* codeField() const { return _codeField; }
    QTimer& searchTimer() { return _searchTimer; }

    QCoro::Task<> connectNode(std::string nodeId);
    QCoro::Task<> connectByCode(QString text);
    void armSearchTimeout();

private:
    void _onState();
    void _renderCameras();

    LocalCameraViewModel& _camera;
    BottomSheet* _sheet = nullptr;
    std::set<std::string> _connectingNodeIds;
    QTimer _searchTimer;
    bool _searchTimedOut = false;
    int _pairedCount = 0;
    QWidget* _joinBox = nullptr;
    QrCodeView* _joinQr = nullptr;
    QWidget* _searchingBox = nullptr;
    QWidget* _noneFoundBox = nullptr;
    QWidget* _cards = nullptr;
    QVBoxLayout* _cardsLayout = nullptr;
    QLineEdit* _codeField = nullptr;
    // The list shown last, so that a publication that changes nothing on it rebuilds nothing.
    std::string _shownCards;
};

}  // namespace vlm::app
