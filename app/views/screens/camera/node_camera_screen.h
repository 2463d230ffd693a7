#pragma once

#include "util/provider_container.h"
#include "viewmodels/camera/local_camera_vm_state.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace vlm::app {

class AudioTransportBridge;
class ElidedLabel;
class LocalCameraViewModel;
class MicLevelChip;
class NameCameraDialog;
class OverlayChip;
class OverlayIconButton;
class PairRequestDialog;
class PairingCard;
class ScreenSaverInhibitor;
class StateFrame;
class Viewfinder;

// The Node role's whole window: the camera full screen with its live or preview frame, and
// over it leaving the role, the name, the microphone level while the Main uses it, the state
// chip, the hints and the pairing card or, once paired, the paired row. It answers pair
// requests, asks for a name the first time, keeps the display awake and holds at most one
// microphone-preview reference. A hidden or minimised window is the node going to the
// background (its camera stream stops, the microphone is let go); showing it again is the
// return. A focus change is neither.
class NodeCameraScreen : public QWidget {
    Q_OBJECT
public:
    // The audio bridge is the process's unless one is given.
    explicit NodeCameraScreen(ProviderContainer& providers, QWidget* parent = nullptr,
                              AudioTransportBridge* audio = nullptr);
    ~NodeCameraScreen() override;

    bool holdsMicPreview() const { return _micPreviewHeld; }
    Viewfinder* viewfinder() const { return _viewfinder; }
    PairingCard* pairingCard() const { return _pairingCard; }
    PairRequestDialog* pairRequestDialog() const;
    NameCameraDialog* nameDialog() const;

    QCoro::Task<> editNodeName(bool firstTime = false);
    QCoro::Task<> confirmLeave();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildTopRow();
    QWidget* _buildHintBox();
    QWidget* _buildPairedRow();
    void _render(const LocalCameraVmState& state);
    void _showViewfinderMessage();
    void _setMicPreview(bool on);
    void _onPairRequest(const std::optional<IncomingPairRequest>& request);
    QCoro::Task<> _showIncomingPairDialog(IncomingPairRequest request);

    ProviderContainer& _providers;
    LocalCameraViewModel& _camera;
    AudioTransportBridge& _audio;
    ScreenSaverInhibitor* _keepAwake = nullptr;
    bool _micPreviewHeld = false;
    bool _isBackgrounded = false;
    bool _hasAskedForName = false;

    Viewfinder* _viewfinder = nullptr;
    StateFrame* _stateFrame = nullptr;
    QWidget* _controls = nullptr;
    ElidedLabel* _name = nullptr;
    QHBoxLayout* _chips = nullptr;
    MicLevelChip* _micChip = nullptr;
    OverlayChip* _stateChip = nullptr;
    QWidget* _hintBox = nullptr;
    QLabel* _hintIcon = nullptr;
    QLabel* _hintText = nullptr;
    QPushButton* _openSettings = nullptr;
    PairingCard* _pairingCard = nullptr;
    QWidget* _pairedRow = nullptr;
    OverlayChip* _pairedChip = nullptr;
    OverlayIconButton* _pairedCameraSwitch = nullptr;
    QPointer<PairRequestDialog> _pairDialog;
    QPointer<NameCameraDialog> _nameDialog;
};

}  // namespace vlm::app
