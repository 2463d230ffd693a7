/*
 * Builds the live console screen. The sources pane and the director console sit side by side in
 * scroll areas when the screen is wide, and stack in one scrolling column when it is narrow; both
 * are the same two widgets moved between pages. Changes from the camera, broadcast and recording
 * view models are coalesced through _scheduleApply, which runs one _apply per event-loop turn to
 * push all three states into the console. Broadcast changes also feed the go-live flow and the
 * snack bar, and remote-node changes feed the camera-found notice. Every sheet opened here is
 * watched so keyboard focus returns to the screen and digit keys cut again.
 */
#include "live_video_screen.h"

#include "console/camera_found_notice.h"
#include "console/console_palette.h"
#include "console/console_sheet.h"
#include "console/cut_list.h"
#include "console/director_console.h"
#include "console/broadcast_snacks.h"
#include "console/go_live_flow.h"
#include "console/go_live_question.h"
#include "console/live_bottom_toolbar.h"
#include "console/transport_rail.h"
#include "fx/editors/fx_text_dialog.h"
#include "fx/editors/lower_third_dialog.h"
#include "fx/editors/scoreboard_dialog.h"
#include "fx/show_fx_sheet.h"
#include "parts/layout/layout_toolbar.h"
#include "parts/menu/secondary_stack.h"
#include "parts/pickers/assign_layout_slot.h"
#include "parts/pickers/assign_program_source.h"
#include "parts/sources/sources_pane.h"
#include "platform/broadcast_bridge.h"
#include "platform/preferences.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "util/state_slice.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "views/screens/camera/connect/show_connect_camera_sheet.h"
#include "views/screens/camera/manager/camera_source_dialog.h"
#include "views/screens/playlist/music_card.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/screens/recordings/recordings_screen.h"
#include "views/screens/sound_pads/sound_pad_deck.h"
#include "views/screens/sound_pads/sound_pads_screen.h"
#include "views/tour/coach_marks.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/named_widgets.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace vlm::app {

namespace {

// Runs the action if one is set; an empty std::function is ignored.
void runScreenAction(const std::function<void()>& action)
{
    if (action)
        action();
}

// A one-pixel pane divider. A vertical divider has a fixed width and separates the wide row; a
// horizontal one has a fixed height and sits in the narrow column.
QFrame* paneDivider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("livePaneDivider"));
    line->setStyleSheet(QStringLiteral("background: %1;").arg(ViewStyle::css(ConsolePalette::kPaneDivider)));
    if (orientation == Qt::Vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

// The content resizes to the area's width and never scrolls sideways. The viewport is not filled,
// so the page colour shows through.
QScrollArea* paneScroll(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

}  // namespace

LiveVideoScreen::LiveVideoScreen(ProviderContainer& providers, Bridges bridges, Actions actions, QWidget* parent)
    : QWidget(parent), _providers(providers), _bridges(bridges), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("liveVideoScreen"));
    NamedWidgets::put(NamedWidgets::kLiveScreen, this);
    // Strong focus lets the screen receive the digit keys that keyPressEvent turns into cuts.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor::fromRgba(ConsolePalette::kPage));
    setPalette(page);

    auto& camera = providers.read<LocalCameraViewModel>();
    auto& broadcast = providers.read<BroadcastViewModel>();
    auto& audio = providers.read<AudioViewModel>();
    auto& recording = providers.read<RecordingViewModel>();

    // The confirmation callback holds a QPointer, which reads null once the screen is destroyed,
    // instead of a raw this.
    _goLive = new GoLiveFlow(broadcast, bridges.broadcast, camera, [self = QPointer<LiveVideoScreen>(this)]() {
        return confirmGoLiveWithoutVideo(self);
    }, this);
    _cameraFound = new CameraFoundNotice(this, camera);

    DirectorConsole::Actions consoleActions;
    consoleActions.onToggleRecording = [&recording]() { launch(recording.toggle()); };
    consoleActions.onToggleBroadcast = [this]() { toggleBroadcast(); };
    consoleActions.onToggleMic = [&broadcast]() { broadcast.toggleMicMute(); };
    consoleActions.onToggleChannel = [this](const QString& channelId) { _toggleChannel(channelId); };
    consoleActions.onOpenCameraManager = [this]() { runScreenAction(_actions.onOpenCameraManager); };
    consoleActions.onOpenRadio = [this]() { showRadioSheet(); };
    consoleActions.onOpenPlaylist = [this]() { showPlaylistSheet(); };
    consoleActions.onOpenSoundPads = [this]() { showSoundPadsSheet(); };
    consoleActions.onOpenRecordings = [this]() { showRecordingsSheet(); };
    consoleActions.onOpenLayout = [this]() { showLayoutSheet(); };
    consoleActions.onOpenFx = [this]() { showFxSheet(); };
    consoleActions.onAssignProgramSource = [this, &camera]() { launch(assignProgramSource(this, camera, camera.state())); };
    consoleActions.onAssignLayoutSlot = [this, &camera](int slot) {
        launch(assignLayoutSlot(this, camera, camera.state(), slot));
    };
    _console = new DirectorConsole(camera, audio, bridges.broadcast.isProgramVideoSupported(), std::move(consoleActions), this);
    _sources = new SourcesPane(camera, _sourcesActions(), new MusicCard(providers, [this]() { showPlaylistSheet(); }), this);
    NamedWidgets::put(NamedWidgets::kCoachSources, _sources);

    // Page 0 is the wide row and page 1 is the narrow column.
    _pages = new QStackedLayout(this);
    _widePage = new QWidget(this);
    auto* row = new QHBoxLayout(_widePage);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _sourcesScroll = paneScroll(_widePage);
    _consoleScroll = paneScroll(_widePage);
    // Equal stretch of 50 gives the sources and the console half the width each, with the divider
    // between them.
    row->addWidget(_sourcesScroll, 50);
    row->addWidget(paneDivider(Qt::Vertical, _widePage));
    row->addWidget(_consoleScroll, 50);
    _narrowPage = paneScroll(this);
    auto* narrowHolder = new QWidget;
    _narrowColumn = new QVBoxLayout(narrowHolder);
    _narrowColumn->setContentsMargins(0, 0, 0, 0);
    _narrowColumn->setSpacing(0);
    // The narrow column starts as divider plus stretch. _arrange inserts the console at index 0
    // and then the sources at index 2, which leaves console, divider, sources, stretch.
    _narrowColumn->addWidget(paneDivider(Qt::Horizontal, narrowHolder));
    _narrowColumn->addStretch(1);
    _narrowPage->setWidget(narrowHolder);
    narrowHolder->setAutoFillBackground(false);
    _pages->addWidget(_widePage);
    _pages->addWidget(_narrowPage);
    // The first call always arranges, because _isArranged is still false. resizeEvent picks wide
    // or narrow from then on.
    _arrange(true);

    // Baselines for the change handlers: the first notification is compared with the state at
    // construction.
    _lastBroadcast = broadcast.state();
    _lastRemoteNodes = camera.state().remoteNodes;
    connect(&camera, &StateNotifierBase::changed, this, [this, &camera]() {
        // The notice is told only when the remote-node list actually differs, not on every camera
        // change.
        if (camera.state().remoteNodes != _lastRemoteNodes) {
            _lastRemoteNodes = camera.state().remoteNodes;
            _cameraFound->onRemoteNodesChanged(camera.state());
        }
        _scheduleApply();
    });
    connect(&broadcast, &StateNotifierBase::changed, this, [this]() {
        _onBroadcastPublished();
        _scheduleApply();
    });
    connect(&recording, &StateNotifierBase::changed, this, &LiveVideoScreen::_scheduleApply);
    // The mic VU level goes straight to the console through its own binding, outside the coalesced
    // _apply.
    bindSlice(this, audio, [](const AudioState& state) { return state.micVu; },
              [this](double level) { _console->setMicLevel(level); });
    // Applied at once so the console starts with real states rather than waiting one turn.
    _apply();
}

LiveVideoScreen::~LiveVideoScreen() = default;

SourcesPane::Actions LiveVideoScreen::_sourcesActions()
{
    auto& camera = _providers.read<LocalCameraViewModel>();
    const auto connectCamera = [&camera](QWidget* context) { launch(showConnectCameraSheet(context, camera)); };
    SourcesPane::Actions actions;
    actions.openMenu = [this]() { openMenu(); };
    actions.openCameraManager = [this]() { runScreenAction(_actions.onOpenCameraManager); };
    actions.refresh = [&camera]() { launch(camera.refreshDiscovery()); };
    // Whether a broadcast runs is read when the scene starts: it keeps the aspect of a live show.
    actions.startScene = [this, &camera](const std::string& sceneId) {
        launch(camera.startPresetLive(sceneId, _providers.read<BroadcastViewModel>().state().anyActive()));
    };
    actions.connectCamera = connectCamera;
    // These give the pane the same editor dialogs the Effects sheet uses; each returns the
    // dialog's ask task for the pane to await.
    actions.cameraDialog = [](QWidget* context, std::optional<LocalCameraSource> source) {
        return CameraSourceDialog::ask(context, std::move(source));
    };
    actions.assetEditors.editLowerThird = [](QWidget* context, ProgramLowerThird lowerThird) {
        return LowerThirdDialog::ask(context, std::move(lowerThird));
    };
    actions.assetEditors.editScoreboard = [](QWidget* context, ProgramFx fx) {
        return ScoreboardDialog::ask(context, std::move(fx));
    };
    actions.assetEditors.editText = [](QWidget* context, QString title, QString initial, QString hint) {
        return FxTextDialog::ask(context, std::move(title), std::move(initial), std::move(hint));
    };
    actions.assetEditors.connectCamera = connectCamera;
    return actions;
}

QWidget* LiveVideoScreen::goLiveControl() const
{
    return _console->rail()->mainButton();
}

const std::set<std::string>& LiveVideoScreen::announcedNodeIds() const
{
    return _cameraFound->announcedNodeIds();
}

void LiveVideoScreen::_scheduleApply()
{
    // Several changes within one event-loop turn produce a single zero-delay _apply. For example,
    // a camera change and a broadcast change together cause one update.
    if (_isApplyPending)
        return;
    _isApplyPending = true;
    QTimer::singleShot(0, this, &LiveVideoScreen::_apply);
}

void LiveVideoScreen::_apply()
{
    // The flag is cleared first, so a change raised during this apply schedules another one.
    _isApplyPending = false;
    const LocalCameraVmState& camera = _providers.read<LocalCameraViewModel>().state();
    _console->setStates(camera, _providers.read<BroadcastViewModel>().state(), _providers.read<RecordingViewModel>().state());
    _maybeScheduleCoachMarks();
}

void LiveVideoScreen::_onBroadcastPublished()
{
    auto& broadcast = _providers.read<BroadcastViewModel>();
    // std::exchange stores the new state and returns the old one. The go-live flow and the snack
    // both compare old against new.
    const BroadcastVmState previous = std::exchange(_lastBroadcast, broadcast.state());
    _goLive->onBroadcastChanged(previous, _lastBroadcast);
    showBroadcastSnack(this, BroadcastSnack::of(&previous, _lastBroadcast), broadcast,
                       {_console->toolbar(), [this]() { showRadioSheet(true); }});
}

void LiveVideoScreen::_maybeScheduleCoachMarks()
{
    // Runs at most once, after the first show and only in the main camera role. It is called from
    // both _apply and showEvent, so whichever meets the conditions last starts the tour.
    if (_coachMarksScheduled || !_hasShownFrame || _providers.read<LocalCameraViewModel>().state().role != LocalCameraRole::main)
        return;
    _coachMarksScheduled = true;
    // After the frame that shows the console, so the tour finds its targets placed.
    QTimer::singleShot(0, this, [this]() { launch(maybeStartLiveCoachMarks(this, _providers.read<Preferences>())); });
}

void LiveVideoScreen::_arrange(bool wide)
{
    // Nothing happens when the layout is unchanged, which keeps repeated resize events cheap.
    if (_isArranged && wide == _isWide)
        return;
    _isArranged = true;
    _isWide = wide;
    // The panes move; they are never made anew, so the meter keeps its peak.
    if (wide) {
        // Removing a widget the column does not hold has no effect, so this also works on the very
        // first wide arrangement.
        _narrowColumn->removeWidget(_console);
        _narrowColumn->removeWidget(_sources);
        _sourcesScroll->setWidget(_sources);
        _consoleScroll->setWidget(_console);
        _pages->setCurrentWidget(_widePage);
    } else {
        // takeWidget releases each pane from its scroll area without deleting it, so it can move
        // into the narrow column.
        _sourcesScroll->takeWidget();
        _consoleScroll->takeWidget();
        _narrowColumn->insertWidget(0, _console);
        _narrowColumn->insertWidget(2, _sources);
        _pages->setCurrentWidget(_narrowPage);
    }
    // A scroll area fills its widget with the light window colour; the page shows through.
    for (QWidget* pane : std::initializer_list<QWidget*>{_console, _sources}) {
        pane->setAutoFillBackground(false);
        // Reparenting leaves a widget hidden, so both panes are shown again after every move.
        pane->show();
    }
    _console->setWide(wide);
}

void LiveVideoScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Widths of kWideFrom and above use the side-by-side page.
    _arrange(width() >= kWideFrom);
}

void LiveVideoScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus on each show so the digit keys work at once.
    setFocus();
    if (!_hasShownFrame) {
        _hasShownFrame = true;
        _maybeScheduleCoachMarks();
    }
}

void LiveVideoScreen::keyPressEvent(QKeyEvent* event)
{
    // CutList maps a key to a cut index. A matched key cuts and is consumed; any other key goes to
    // the default handling.
    if (const std::optional<int> index = CutList::indexOfKey(*event)) {
        cutFast(*index);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LiveVideoScreen::toggleBroadcast()
{
    _goLive->toggleBroadcast();
}

void LiveVideoScreen::cutFast(int index)
{
    auto& camera = _providers.read<LocalCameraViewModel>();
    // The cut uses the camera state as it is at the moment of the key press.
    launch(vlm::app::cutFast(camera, camera.state(), index));
}

void LiveVideoScreen::_toggleChannel(const QString& channelId)
{
    auto& broadcast = _providers.read<BroadcastViewModel>();
    // While any broadcast is active, the live variant toggles the channel; otherwise the channel's
    // enabled setting changes for the next broadcast.
    if (broadcast.state().anyActive())
        launch(broadcast.toggleChannelEnabledLive(channelId));
    else
        launch(broadcast.toggleChannelEnabled(channelId));
}

// The sheet is dark or light and tall or short as asked, and is always watched for focus return.
BottomSheet* LiveVideoScreen::_openSheet(QWidget* content, bool isDark, bool isTall, const QString& objectName)
{
    BottomSheet* sheet =
        openConsoleSheet(this, content, isDark ? ConsoleSheetLook::dark : ConsoleSheetLook::light, isTall, objectName);
    _refocusAfter(sheet);
    return sheet;
}

// Takes a QObject so it can watch a sheet or just its content, such as the Effects toolbar; it
// acts when that object is destroyed.
void LiveVideoScreen::_refocusAfter(QObject* sheet)
{
    // The digits cut again once the sheet is gone: the focus is back in the console, on the
    // control that opened the sheet, or else on the console itself.
    connect(sheet, &QObject::destroyed, this, [this]() {
        QWidget* focused = QApplication::focusWidget();
        // Focus is left alone while the screen is hidden, while a popup is open, or when it
        // already sits on the screen or inside it.
        if (isVisible() && !QApplication::activePopupWidget() && focused != this && !isAncestorOf(focused))
            setFocus();
    });
}

void LiveVideoScreen::openMenu()
{
    auto& camera = _providers.read<LocalCameraViewModel>();
    auto& recording = _providers.read<RecordingViewModel>();
    SecondaryStack::Actions actions;
    // The menu's open actions forward the screen's outer actions directly, rather than the console
    // sheets opened here.
    actions.openCameraManager = _actions.onOpenCameraManager;
    actions.openRadio = _actions.onOpenRadio;
    actions.openPlaylist = _actions.onOpenPlaylist;
    actions.openRecordings = _actions.onOpenRecordings;
    actions.openSoundPads = _actions.onOpenSoundPads;
    actions.toggleRecording = [&recording]() { launch(recording.toggle()); };
    actions.openPermissionSettings = [&recording]() { recording.openPermissionSettings(); };
    actions.setRole = [&camera](LocalCameraRole role) { launch(camera.setRole(role)); };
    actions.refreshDiscovery = [&camera]() { launch(camera.refreshDiscovery()); };
    actions.toggleBroadcast = [this]() { toggleBroadcast(); };
    actions.quickSlots = QuickPresetCard::Actions::forCamera(camera);
    ProviderContainer& providers = _providers;
    launch(showMenuSheet(
        this, {camera, _providers.read<BroadcastViewModel>(), _providers.read<AudioViewModel>(), recording}, std::move(actions),
        [&providers](std::function<void()> onOpen) { return new MusicCard(providers, std::move(onOpen)); },
        [&providers](std::function<void()> onOpen) { return new SoundPadDeck(providers, std::move(onOpen)); }));
    // The newest of that name: one just dismissed may still wait for its deletion.
    const QList<BottomSheet*> menus = window()->findChildren<BottomSheet*>(QStringLiteral("liveMenuSheet"));
    if (!menus.isEmpty())
        _refocusAfter(menus.last());
}

void LiveVideoScreen::showFxSheet()
{
    // The Effects models are the camera and broadcast view models plus the broadcast bridge. Focus
    // is restored when the returned toolbar is destroyed.
    FxToolbar* toolbar = vlm::app::showFxSheet(
        this, {&_providers.read<LocalCameraViewModel>(), &_providers.read<BroadcastViewModel>(), &_bridges.broadcast});
    _refocusAfter(toolbar);
}

void LiveVideoScreen::showLayoutSheet()
{
    // Layout is the only dark, short sheet. Recordings, sound pads, playlist and radio open light
    // and tall.
    _openSheet(new LayoutToolbar(_providers.read<LocalCameraViewModel>()), true, false, QStringLiteral("liveLayoutSheet"));
}

void LiveVideoScreen::showRecordingsSheet()
{
    _openSheet(new RecordingsScreen(_providers, _bridges.audio), false, true, QStringLiteral("liveRecordingsSheet"));
}

void LiveVideoScreen::showSoundPadsSheet()
{
    _openSheet(new SoundPadsScreen(_providers), false, true, QStringLiteral("liveSoundPadsSheet"));
}

void LiveVideoScreen::showPlaylistSheet()
{
    _openSheet(new PlaylistScreen(_providers), false, true, QStringLiteral("livePlaylistSheet"));
}

void LiveVideoScreen::showRadioSheet(bool atSetup)
{
    auto* radio = new AudioBroadcastScreen(_providers, _bridges.broadcast);
    // Going live from here decides video the console's way.
    radio->setGoLiveAction([this]() { toggleBroadcast(); });
    _openSheet(radio, false, true, QStringLiteral("liveRadioSheet"));
    // With atSetup, as the broadcast snack asks for, the radio sheet opens straight on its setup
    // section.
    if (atSetup)
        radio->showSetup();
}

}  // namespace vlm::app
