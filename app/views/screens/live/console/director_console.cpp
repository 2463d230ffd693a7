/*
 * Builds the director's console column: header, role setup, program monitor, aspect bar, broadcast
 * mode card, transport rail and bottom toolbar. Each request is either forwarded to an Actions
 * callback or applied straight to the camera view model. setStates shows the parts the camera role
 * allows and feeds them the camera, broadcast and recording states. setWide switches the spacer
 * heights, the rail's compactness, the aspect bar's place and how the monitor's height is set. In
 * the narrow arrangement the monitor's height follows the width and the program aspect, and is
 * refitted on resize and on an aspect change.
 */
#include "director_console.h"

#include "broadcast_mode_card.h"
#include "live_bottom_toolbar.h"
#include "live_pane_header.h"
#include "models/broadcast_vm_state.h"
#include "models/recording_vm_state.h"
#include "program_monitor.h"
#include "role_setup.h"
#include "transport_rail.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/parts/layout/aspect_quick_bar.h"
#include "views/widgets/named_widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

namespace {

// Calling an empty std::function throws, so actions that were never set are skipped.
void runConsoleAction(const std::function<void()>& action)
{
    if (action)
        action();
}

double aspectRatioOf(ProgramAspect aspect)
{
    switch (aspect) {
    case ProgramAspect::portrait9x16:
        // 9:16 given as width over height.
        return 0.5625;
    case ProgramAspect::square1x1:
        return 1.0;
    case ProgramAspect::landscape16x9:
        break;
    }
    // Landscape, and any value the switch does not name, gives 16:9.
    return 16.0 / 9.0;
}

// The narrow console's monitor is as tall as the pane's width asks, but never past this share
// of the window, so a portrait program still leaves the rail in reach.
constexpr double kNarrowMonitorShare = 0.7;

}  // namespace

DirectorConsole::DirectorConsole(LocalCameraViewModel& camera, const AudioViewModel& audio, bool isVideoSupported,
                                 Actions actions, QWidget* parent)
    : QWidget(parent), _camera(camera), _isVideoSupported(isVideoSupported), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("liveDirectorConsole"));
    auto* column = new QVBoxLayout(this);
    _column = column;
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    _header = new LivePaneHeader(this);
    _headerRow = new QHBoxLayout;
    _headerRow->setContentsMargins(0, 0, 0, 0);
    _headerRow->setSpacing(12);
    _headerRow->addWidget(_header, 1);
    column->addLayout(_headerRow);
    _addSectionGap();

    _roleSetup = new RoleSetup(this);
    connect(_roleSetup, &RoleSetup::chooseMainRequested, this, [this]() { launch(_camera.setRole(LocalCameraRole::main)); });
    connect(_roleSetup, &RoleSetup::openCameraManagerRequested, this, [this]() { runConsoleAction(_actions.onOpenCameraManager); });
    column->addWidget(_roleSetup);

    _monitor = new ProgramMonitor(camera, audio, this);
    connect(_monitor, &ProgramMonitor::assignProgramSourceRequested, this, [this]() { runConsoleAction(_actions.onAssignProgramSource); });
    connect(_monitor, &ProgramMonitor::assignLayoutSlotRequested, this, [this](int slot) {
        if (_actions.onAssignLayoutSlot)
            _actions.onAssignLayoutSlot(slot);
    });
    column->addWidget(_monitor, 1);
    column->addSpacing(8);
    // The change passed on names only the aspect.
    _aspectBar = new AspectQuickBar([this](ProgramAspect aspect) { _camera.changeProgramFx({.aspect = aspect}); }, this);
    column->addWidget(_aspectBar);
    _addSectionGap();
    _modeCard = new BroadcastModeCard(this);
    connect(_modeCard, &BroadcastModeCard::openRadioRequested, this, [this]() { runConsoleAction(_actions.onOpenRadio); });
    connect(_modeCard, &BroadcastModeCard::toggleChannelRequested, this, [this](const QString& channelId) {
        if (_actions.onToggleChannel)
            _actions.onToggleChannel(channelId);
    });
    column->addWidget(_modeCard);
    _addSectionGap();

    _rail = new TransportRail(this);
    NamedWidgets::put(NamedWidgets::kCoachGoLive, _rail);
    connect(_rail, &TransportRail::toggleBroadcastRequested, this, [this]() { runConsoleAction(_actions.onToggleBroadcast); });
    connect(_rail, &TransportRail::setUpLiveRequested, this, [this]() { runConsoleAction(_actions.onOpenRadio); });
    connect(_rail, &TransportRail::toggleRecordingRequested, this, [this]() { runConsoleAction(_actions.onToggleRecording); });
    connect(_rail, &TransportRail::toggleMicRequested, this, [this]() { runConsoleAction(_actions.onToggleMic); });
    connect(_rail, &TransportRail::toggleVideoRequested, this, [this]() {
        // Reads the current effects, flips one flag and writes the whole set back.
        ProgramFx fx = _camera.state().programFx;
        fx.videoOutEnabled = !fx.videoOutEnabled;
        _camera.setProgramFx(fx);
    });
    connect(_rail, &TransportRail::toggleFadeToBlackRequested, this, [this]() {
        ProgramFx fx = _camera.state().programFx;
        fx.fadeToBlack = !fx.fadeToBlack;
        _camera.setProgramFx(fx);
    });
    column->addWidget(_rail);
    _addSectionGap();

    _toolbar = new LiveBottomToolbar({[this]() { runConsoleAction(_actions.onOpenCameraManager); }, [this]() { runConsoleAction(_actions.onOpenRadio); },
                                      [this]() { runConsoleAction(_actions.onOpenLayout); }, [this]() { runConsoleAction(_actions.onOpenFx); },
                                      [this]() { runConsoleAction(_actions.onOpenPlaylist); }, [this]() { runConsoleAction(_actions.onOpenSoundPads); },
                                      [this]() { runConsoleAction(_actions.onOpenRecordings); }},
                                     this);
    NamedWidgets::put(NamedWidgets::kCoachTools, _toolbar);
    column->addWidget(_toolbar);
    // Sets the gaps, the rail and the aspect bar's place for the current width mode before the
    // first layout.
    _arrangeForWidth();
}

void DirectorConsole::setStates(const LocalCameraVmState& camera, const BroadcastVmState& broadcast,
                                const RecordingVmState& recording)
{
    const LocalCameraRole role = camera.role;
    const bool isOff = role == LocalCameraRole::off;
    const bool isMain = role == LocalCameraRole::main;
    _header->setValues(broadcast.liveCount(), recording.isRecording);
    _roleSetup->setVisible(isOff);
    // With the role off, only the header and the role setup stay visible.
    for (QWidget* part : std::initializer_list<QWidget*>{_monitor, _rail, _toolbar})
        part->setVisible(!isOff);
    _aspectBar->setVisible(isMain);
    _modeCard->setVisible(isMain);
    // Hidden parts are not fed while the role is off.
    if (isOff)
        return;
    _monitor->setStates(camera, broadcast);
    if (isMain) {
        _modeCard->setState(broadcast);
        _aspectBar->setAspect(camera.programFx.aspect);
        // The aspect bar is locked while any channel is active.
        _aspectBar->setLocked(broadcast.anyActive());
    }

    TransportRailValues rail;
    rail.isRecording = recording.isRecording;
    rail.elapsedSeconds = recording.elapsedSeconds;
    rail.liveCount = broadcast.liveCount();
    // Reconnecting or connecting is set when any channel's runtime is in that state.
    for (const auto& [channelId, runtime] : broadcast.runtimes.entries()) {
        rail.isReconnecting = rail.isReconnecting || runtime.state == BroadcastState::reconnecting;
        rail.isConnecting = rail.isConnecting || runtime.state == BroadcastState::connecting;
    }
    rail.noEnabledChannel = std::none_of(broadcast.channels.begin(), broadcast.channels.end(),
                                         [](const BroadcastChannel& channel) { return channel.isEnabled; });
    rail.videoSupported = _isVideoSupported;
    rail.videoOutEnabled = camera.programFx.videoOutEnabled;
    rail.broadcastActive = broadcast.anyActive();
    rail.micMuted = broadcast.isMicMuted;
    rail.fadeToBlack = camera.programFx.fadeToBlack;
    _rail->setValues(rail);

    const double ratio = aspectRatioOf(camera.programFx.aspect);
    // The monitor is refitted here only when the aspect changed; width changes are handled by
    // resizeEvent and setWide.
    if (ratio != _aspectRatio) {
        _aspectRatio = ratio;
        _fitMonitor();
    }
}

void DirectorConsole::setMicLevel(double level)
{
    _header->setMicLevel(level);
}

void DirectorConsole::setWide(bool wide)
{
    if (wide == _isWide)
        return;
    _isWide = wide;
    _arrangeForWidth();
    // Refits after rearranging: wide mode lifts the fixed height and narrow mode sets it again.
    _fitMonitor();
}

void DirectorConsole::_addSectionGap()
{
    // Kept in _sectionGaps so that _arrangeForWidth can resize them; the layout owns them.
    auto* gap = new QSpacerItem(0, kSectionGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    _column->addSpacerItem(gap);
    _sectionGaps.push_back(gap);
}

void DirectorConsole::_arrangeForWidth()
{
    // The wide console's sections stand closer, so the monitor has the height its width asks.
    const int gap = _isWide ? kWideSectionGap : kSectionGap;
    for (QSpacerItem* item : _sectionGaps)
        item->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    _rail->setCompact(_isWide);
    _placeAspectBar();
    // Spacers changed with changeSize take effect only once the layout is invalidated.
    _column->invalidate();
}

void DirectorConsole::_placeAspectBar()
{
    const int besideHeader = _headerRow->indexOf(_aspectBar);
    // Nothing moves when the bar already sits where the mode wants it: beside the header when
    // wide, in the column otherwise.
    if (_isWide == (besideHeader >= 0))
        return;
    if (_isWide) {
        // The 8-pixel gap under the monitor goes with it.
        const int index = _column->indexOf(_aspectBar);
        _column->removeWidget(_aspectBar);
        // The item before the bar is the 8 px spacing added after the monitor; it is removed and
        // deleted along with the move.
        delete _column->takeAt(index - 1);
        _headerRow->addWidget(_aspectBar, 1);
        return;
    }
    _headerRow->removeWidget(_aspectBar);
    // Going back, the spacing and the bar are put directly after the monitor, which restores the
    // narrow order.
    const int below = _column->indexOf(_monitor) + 1;
    _column->insertSpacing(below, 8);
    _column->insertWidget(below + 1, _aspectBar);
}

void DirectorConsole::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In wide mode the layout sizes the monitor, so only narrow mode refits on resize.
    if (!_isWide)
        _fitMonitor();
}

void DirectorConsole::_fitMonitor()
{
    if (_isWide) {
        // Fills what the pane leaves, never under its minimum: a shorter pane scrolls.
        _monitor->setMinimumHeight(ProgramMonitor::kMinimumHeight);
        _monitor->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // 32 is the column's left and right margins of 16 each.
    const int inner = width() - 32;
    const int windowCap = int(window()->height() * kNarrowMonitorShare);
    // The height the width asks for at this aspect, capped at 70 % of the window and then raised
    // to the monitor's minimum. A 432 px console in an 800 px window gives 400 / (16/9) = 225 px
    // for landscape, while portrait's 400 / 0.5625 ≈ 711 px is capped at 560.
    const int height = std::max(ProgramMonitor::kMinimumHeight, std::min(int(inner / _aspectRatio), windowCap));
    _monitor->setFixedHeight(height);
}

}  // namespace vlm::app
