#pragma once

#include "models/camera/camera_enums.h"
#include "util/provider_container.h"
#include "views/program/captured_program_frame.h"
#include "views/widgets/nav_destination.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QHBoxLayout;

namespace vlm::app {

class AudioTransportBridge;
class BroadcastBridge;
class DesktopNavigationPane;
class ProgramFrameTap;
class ProgramSnapshotSource;
class RailRevealHandle;
class ShellBody;

// The Main role's window: the navigation pane (hidden on the live destination until the
// handle brings it back) beside the selected destination's screen. It also holds one
// microphone preview reference while it exists, asks the camera view model to reconcile
// when the studio comes back to the foreground, and runs the frame taps that feed program
// video to the broadcast.
class DesktopShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExpandedFromWidth = 980;
    static constexpr QRgb kPageBackground = 0xFFF8F9FE;

    struct Bridges {
        AudioTransportBridge& audio;
        BroadcastBridge& broadcast;
    };

    // The values of the broadcast and camera states the shell shows or acts on; any other
    // change of those states leaves it alone.
    struct Watched {
        bool anyLive = false;
        int liveCount = 0;
        bool anyActive = false;
        ProgramCaptureTarget captureTarget = ProgramCaptureTarget::production;
        bool videoOutEnabled = false;
        ProgramAspect aspect = ProgramAspect::landscape16x9;

        bool operator==(const Watched&) const = default;
    };

    // `onResume` runs when the studio becomes the active application; by default it asks
    // the camera view model to reconcile after resume.
    DesktopShell(ProviderContainer& providers, Bridges bridges, QWidget* parent = nullptr,
                 std::function<void()> onResume = {});
    ~DesktopShell() override;


    NavId selected() const;
    bool isRailRevealed() const;
    // Null while hidden.
    DesktopNavigationPane* pane() const;
    // Null while hidden.
    RailRevealHandle* revealHandle() const;
    QWidget* body() const;
    // The live console, null while it is not mounted.
    QWidget* liveScreen() const;
    // The screen of the selected destination other than live, or null.
    QWidget* shownScreen() const;
    ProgramFrameTap* productionTap() const;
    ProgramFrameTap* appScreenTap() const;
    QSize productionTapSize() const;
    QSize appScreenTapSize() const;
    bool holdsMicPreview() const;
    int buildCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _onStateChanged();
    Watched _read() const;
    void _build();
    void _buildPane(bool wanted);
    void _placeHandle();
    void _select(NavId id);
    void _onSelect(const NavDestinationSpec& spec);
    void _jumpToCameras();
    QWidget* _screenFor(NavId id, QWidget* parent);
    QCoro::Task<void> _startMicPreview();
    void _reconcileProductionTap(bool want, ProgramAspect aspect);
    void _reconcileAppScreenTap(bool want, ProgramAspect aspect);
    QSize _tapSize(ProgramAspect aspect) const;
    std::unique_ptr<ProgramFrameTap> _makeTap(ProgramCapture capture);

    ProviderContainer& _providers;
    AudioTransportBridge& _audioBridge;
    BroadcastBridge& _broadcastBridge;
    std::function<void()> _onResume;
    NavId _selected = NavId::live;
    bool _railRevealed = false;
    bool _micPreviewHeld = false;
    bool _disposed = false;
    bool _hasShownFrame = false;
    Watched _watched;
    int _buildCount = 0;
    QHBoxLayout* _row = nullptr;
    QPointer<DesktopNavigationPane> _pane;
    bool _paneHasCollapse = false;
    QPointer<QFrame> _divider;
    ShellBody* _body = nullptr;
    RailRevealHandle* _handle = nullptr;
    std::unique_ptr<ProgramFrameTap> _appScreenTap;
    std::unique_ptr<ProgramSnapshotSource> _programSnapshots;
    std::unique_ptr<ProgramFrameTap> _productionTap;
    QSize _appScreenTapSize;
    QSize _productionTapSize;
};

}  // namespace vlm::app
