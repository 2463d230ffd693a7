/*
 * Hosts the desktop layout: an optional navigation pane and divider on the left, and a ShellBody
 * showing either the live screen or the selected destination's screen. _build is the one place
 * that turns state into layout. It runs on construction, on selection, on rail reveal or hide, and
 * when the watched slice of broadcast and camera state changes. It also decides which program tap
 * should run and reconciles both taps after the current event. Destruction sets _disposed, stops
 * the taps and releases the mic preview, and deferred work checks that flag.
 */
#include "desktop_shell.h"

#include "desktop_navigation_pane.h"
#include "models/camera/program_frame_size.h"
#include "platform/audio_transport_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/preferences.h"
#include "rail_reveal_handle.h"
#include "screen_switcher.h"
#include "shell_body.h"
#include "theme/app_theme.h"
#include "util/launch_task.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/program/boundary_frame_capture.h"
#include "views/program/production_tap.h"
#include "views/program/program_frame_tap.h"
#include "views/program/program_snapshot_source.h"
#include "views/screens/camera/show_local_camera_manager.h"
#include "views/screens/dj/dj_mode_screen.h"
#include "views/screens/effects/effects_screen.h"
#include "views/screens/live/live_video_screen.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/screens/recordings/recordings_screen.h"
#include "views/screens/settings/settings_screen.h"
#include "views/screens/sound_pads/sound_pads_screen.h"
#include "views/update/desktop_update_prompt.h"
#include "views/widgets/named_widgets.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTimer>

namespace vlm::app {

DesktopShell::DesktopShell(ProviderContainer& providers, Bridges bridges, QWidget* parent, std::function<void()> onResume)
    : QWidget(parent), _providers(providers), _audioBridge(bridges.audio), _broadcastBridge(bridges.broadcast),
      _onResume(std::move(onResume))
{
    setObjectName(QStringLiteral("desktopShell"));
    // Registered under the app capture boundary name, which the app-screen tap captures by that
    // name.
    NamedWidgets::put(NamedWidgets::kAppCaptureBoundary, this);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor::fromRgba(kPageBackground));
    setPalette(page);
    // With no resume callback given, resuming falls back to asking the local camera view model to
    // reconcile.
    if (!_onResume) {
        auto& camera = _providers.read<LocalCameraViewModel>();
        _onResume = [&camera]() { camera.reconcileAfterResume(); };
    }
    // Each return to the active state runs the resume callback, unless disposal has begun.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && !_disposed)
            _onResume();
    });
    // Both view models feed _onStateChanged, which rebuilds only when the watched fields differ.
    connect(&_providers.read<BroadcastViewModel>(), &StateNotifierBase::changed, this, &DesktopShell::_onStateChanged);
    connect(&_providers.read<LocalCameraViewModel>(), &StateNotifierBase::changed, this, &DesktopShell::_onStateChanged);

    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    // The body builds the live screen through the same factory that builds the other destinations.
    _body = new ShellBody([this](QWidget* parent) { return _screenFor(NavId::live, parent); }, this);
    _row->addWidget(_body, 1);
    // The handle reveals the rail: it sets the flag and rebuilds, so the pane appears while live
    // stays selected.
    _handle = new RailRevealHandle(
        [this]() {
            _railRevealed = true;
            _build();
        },
        this);
    NamedWidgets::put(NamedWidgets::kCoachReveal, _handle);
    // _watched is seeded before the first build, because _build reads it.
    _watched = _read();
    _build();
}

DesktopShell::~DesktopShell()
{
    // Set first so the resume handler and deferred callbacks do nothing from here on.
    _disposed = true;
    disconnect(qGuiApp, nullptr, this, nullptr);
    if (_appScreenTap)
        _appScreenTap->stop();
    if (_productionTap)
        _productionTap->stop();
    // Released only if the preview was actually taken. The stop task is launched without being
    // awaited, since the shell is going away.
    if (_micPreviewHeld)
        launch(_audioBridge.stopMicPreview());
}

// Collects only the fields that affect the layout or the taps; comparing this snapshot is what
// limits rebuilds.
DesktopShell::Watched DesktopShell::_read() const
{
    const BroadcastVmState& broadcast = _providers.read<BroadcastViewModel>().state();
    const ProgramFx& fx = _providers.read<LocalCameraViewModel>().state().programFx;
    return {broadcast.anyLive(), broadcast.liveCount(), broadcast.anyActive(), fx.captureTarget, fx.videoOutEnabled,
            fx.aspect};
}

void DesktopShell::_onStateChanged()
{
    const Watched watched = _read();
    if (watched == _watched)
        return;
    _watched = watched;
    _build();
}

void DesktopShell::_build()
{
    // Counted so the number of rebuilds can be read back through buildCount.
    ++_buildCount;
    // In this order, stopping at the first false.
    const bool tapActive = _watched.anyActive && _watched.videoOutEnabled && _broadcastBridge.programVideoActive() &&
                           _broadcastBridge.isProgramVideoSupported();
    // Both taps share tapActive, and the capture target then picks at most one of them.
    const bool wantAppScreenTap = tapActive && _watched.captureTarget == ProgramCaptureTarget::appScreen;
    const bool wantProductionTap = tapActive && _watched.captureTarget == ProgramCaptureTarget::production;
    const ProgramAspect aspect = _watched.aspect;
    // After this frame, and only while the shell exists.
    QTimer::singleShot(0, this, [this, wantAppScreenTap, wantProductionTap, aspect]() {
        if (_disposed)
            return;
        // Each reconcile acts only when want differs from whether its tap exists, so repeated
        // builds with the same outcome leave a running tap alone.
        _reconcileAppScreenTap(wantAppScreenTap, aspect);
        _reconcileProductionTap(wantProductionTap, aspect);
    });

    const bool liveSelected = _selected == NavId::live;
    // The pane is shown for any destination other than live, and on live only once the rail has
    // been revealed.
    _buildPane(!liveSelected || _railRevealed);
    _body->arrange(liveSelected, wantProductionTap);
    if (!liveSelected) {
        const NavId id = _selected;
        _body->switcher()->showScreen(id, [this, id](QWidget* parent) { return _screenFor(id, parent); });
    }
    // The handle shows only on live with the rail hidden, which is exactly when no pane is built.
    _handle->setVisible(liveSelected && !_railRevealed);
    _placeHandle();
}

void DesktopShell::_buildPane(bool wanted)
{
    // Only on live does the pane get a hide button.
    const bool withCollapse = _selected == NavId::live;
    // The pane is discarded when no longer wanted, or when its hide-button presence no longer
    // matches; the button is fixed when the pane is constructed.
    if (_pane && (!wanted || _paneHasCollapse != withCollapse)) {
        // Later: this runs inside the pane's own click handlers.
        for (QWidget* gone : {static_cast<QWidget*>(_pane.data()), static_cast<QWidget*>(_divider.data())}) {
            _row->removeWidget(gone);
            gone->hide();
            gone->deleteLater();
        }
        // Clearing the QPointers drops the references now, while the widgets themselves are
        // deleted later.
        _pane.clear();
        _divider.clear();
    }
    if (!wanted)
        return;
    // A kept pane only has its selection and live state refreshed, so its current width and any
    // running animation stay as they are.
    if (_pane) {
        _pane->setSelected(_selected);
        _pane->setLive(_watched.anyLive, _watched.liveCount);
        return;
    }
    std::function<void()> collapse;
    if (withCollapse) {
        collapse = [this]() {
            _railRevealed = false;
            _build();
        };
    }
    // Starts expanded at or above kExpandedFromWidth, the same threshold resizeEvent applies.
    _pane = new DesktopNavigationPane(width() >= kExpandedFromWidth, _selected, _watched.anyLive, _watched.liveCount,
                                      [this](const NavDestinationSpec& spec) { _onSelect(spec); }, std::move(collapse),
                                      this);
    _paneHasCollapse = withCollapse;
    _divider = new QFrame(this);
    _divider->setObjectName(QStringLiteral("shellDivider"));
    _divider->setFixedWidth(1);
    _divider->setAutoFillBackground(true);
    QPalette line = _divider->palette();
    line.setColor(QPalette::Window, QColor::fromRgba(AppTheme::kOutlineVariant));
    _divider->setPalette(line);
    // Indices 0 and 1 put the pane and divider to the left of the body, which stays last in the
    // row.
    _row->insertWidget(0, _pane);
    _row->insertWidget(1, _divider);
}

void DesktopShell::_placeHandle()
{
    // The handle is not in the row layout, so it is placed by hand: vertically centred on the left
    // edge and raised above the body.
    _handle->move(0, (height() - _handle->height()) / 2);
    _handle->raise();
}

void DesktopShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Pane expansion follows the window width on every resize; the pane animates only when that
    // state flips.
    if (_pane)
        _pane->setExpanded(width() >= kExpandedFromWidth);
    _placeHandle();
}

void DesktopShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs only once, on the first show.
    if (_hasShownFrame)
        return;
    _hasShownFrame = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this]() {
        launch(_startMicPreview());
        // The update check receives a predicate that reports whether any broadcast is live when it
        // is called.
        launch(maybeAutoCheckForDesktopUpdate(
            this, [this]() { return _providers.read<BroadcastViewModel>().state().liveCount() > 0; }, _providers));
    });
}

QCoro::Task<void> DesktopShell::_startMicPreview()
{
    // self detects destruction of the shell while the bridge call is suspended. The bridge is
    // bound to a local before the await, so the cleanup path below does not read a member of a
    // destroyed shell.
    QPointer<DesktopShell> self(this);
    AudioTransportBridge& audio = _audioBridge;
    const bool held = co_await audio.startMicPreview();
    if (self && !self->_disposed) {
        self->_micPreviewHeld = held;
        co_return;
    }
    // Gone meanwhile: the reference just taken is given back at once.
    if (held)
        co_await audio.stopMicPreview();
}

void DesktopShell::_select(NavId id)
{
    _selected = id;
    // Going back to live hides the rail again, so the pane is removed on the next build.
    if (id == NavId::live)
        _railRevealed = false;
    _build();
}

void DesktopShell::_onSelect(const NavDestinationSpec& spec)
{
    // Overlay destinations open the camera manager over the current screen and leave the selection
    // unchanged.
    if (spec.presentation == NavPresentation::overlay) {
        _jumpToCameras();
        return;
    }
    _select(spec.id);
}

void DesktopShell::_jumpToCameras()
{
    if (!_disposed)
        launch(showLocalCameraManager(this, _providers.read<LocalCameraViewModel>()));
}

QWidget* DesktopShell::_screenFor(NavId id, QWidget* parent)
{
    switch (id) {
    case NavId::live: {
        // The live screen's callbacks let it open the camera manager or switch to radio, playlist,
        // record or sound pads.
        return new LiveVideoScreen(_providers, {_audioBridge, _broadcastBridge},
                                   {[this]() { _jumpToCameras(); }, [this]() { _select(NavId::radio); },
                                    [this]() { _select(NavId::playlist); }, [this]() { _select(NavId::record); },
                                    [this]() { _select(NavId::soundPads); }},
                                   parent);
    }
    case NavId::playlist:
        return new PlaylistScreen(_providers, parent);
    case NavId::radio: {
        auto* radio = new AudioBroadcastScreen(_providers, _broadcastBridge, parent, [this]() { _select(NavId::record); });
        radio->setOnOpenSoundPads([this]() { _select(NavId::soundPads); });
        return radio;
    }
    case NavId::effects:
        return new EffectsScreen(_providers, parent);
    case NavId::soundPads:
        return new SoundPadsScreen(_providers, parent);
    case NavId::record:
        return new RecordingsScreen(_providers, _audioBridge, parent);
    case NavId::djMode:
        return new DjModeScreen(_providers, parent);
    case NavId::settings:
        return new SettingsScreen(_providers, parent);
    case NavId::cameras:
        break;
    }
    // Cameras opens over the screen and never takes the body.
    auto* empty = new QWidget(parent);
    empty->setObjectName(QStringLiteral("emptyDestination"));
    return empty;
}

QSize DesktopShell::_tapSize(ProgramAspect aspect) const
{
    // The host keeps only frames of the size program video started with, so a tap made
    // mid-broadcast (a target switch) takes that size even if the aspect moved since.
    const QSize started = _broadcastBridge.programVideoSize();
    // An invalid size means program video has reported none, so the frame size for the current
    // aspect is used.
    return started.isValid() ? started : programFrameSize(aspect);
}

std::unique_ptr<ProgramFrameTap> DesktopShell::_makeTap(ProgramCapture capture)
{
    // The tap is started before it is returned, so every tap the shell holds is already running.
    auto tap = std::make_unique<ProgramFrameTap>(std::move(capture), programVideoSink(_broadcastBridge));
    tap->start();
    return tap;
}

void DesktopShell::_reconcileProductionTap(bool want, ProgramAspect aspect)
{
    if (want && !_productionTap) {
        // The size chosen now holds until this tap stops, whatever the aspect does meanwhile.
        _productionTapSize = _tapSize(aspect);
        // Held only while the tap runs: it keeps the program's streams open.
        _programSnapshots = std::make_unique<ProgramSnapshotSource>(_providers.read<LocalCameraViewModel>());
        _programSnapshots->followAudio(_providers.read<AudioViewModel>());
        // The console's monitor tells of silent cameras.
        _programSnapshots->setReportsPictures(false);
        _programSnapshots->setOutputSize(_productionTapSize);
        _programSnapshots->setBroadcastActive(_watched.anyActive);
        ProgramSnapshotSource* snapshots = _programSnapshots.get();
        // The tap pulls frames through the raw snapshot pointer. The source is reset only after
        // the tap is stopped below, so the pointer stays valid while the tap runs.
        _productionTap = startProductionTap(
            _broadcastBridge, [snapshots]() { return snapshots->current(); }, _productionTapSize);
    } else if (!want && _productionTap) {
        // Stopped before release, and the snapshot source is dropped after the tap that reads it.
        _productionTap->stop();
        _productionTap.reset();
        _programSnapshots.reset();
        _productionTapSize = {};
    } else if (_programSnapshots) {
        _programSnapshots->setBroadcastActive(_watched.anyActive);
    }
}

void DesktopShell::_reconcileAppScreenTap(bool want, ProgramAspect aspect)
{
    if (want && !_appScreenTap) {
        _appScreenTapSize = _tapSize(aspect);
        // Captures the widget registered as the app capture boundary (this shell), fitted inside
        // the tap size using contain.
        _appScreenTap = _makeTap(fittedBoundaryFrameCapture(NamedWidgets::kAppCaptureBoundary, _appScreenTapSize.width(),
                                                            _appScreenTapSize.height(), FrameFit::contain));
    } else if (!want && _appScreenTap) {
        _appScreenTap->stop();
        _appScreenTap.reset();
        _appScreenTapSize = {};
    }
}

NavId DesktopShell::selected() const
{
    return _selected;
}

bool DesktopShell::isRailRevealed() const
{
    return _railRevealed;
}

DesktopNavigationPane* DesktopShell::pane() const
{
    return _pane;
}

RailRevealHandle* DesktopShell::revealHandle() const
{
    // Returns null while the handle is hidden, so callers get it only when it is on screen.
    return _handle->isHidden() ? nullptr : _handle;
}

QWidget* DesktopShell::body() const
{
    return _body;
}

QWidget* DesktopShell::liveScreen() const
{
    return _body->liveScreen();
}

QWidget* DesktopShell::shownScreen() const
{
    // Returns null on live, because the body shows the live screen itself rather than through the
    // switcher.
    return _selected == NavId::live ? nullptr : _body->switcher()->current();
}

ProgramFrameTap* DesktopShell::productionTap() const
{
    return _productionTap.get();
}

ProgramFrameTap* DesktopShell::appScreenTap() const
{
    return _appScreenTap.get();
}

QSize DesktopShell::productionTapSize() const
{
    return _productionTapSize;
}

QSize DesktopShell::appScreenTapSize() const
{
    return _appScreenTapSize;
}

bool DesktopShell::holdsMicPreview() const
{
    return _micPreviewHeld;
}

int DesktopShell::buildCount() const
{
    return _buildCount;
}

}  // namespace vlm::app
