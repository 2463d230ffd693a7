/*
 * Builds the camera manager as one scrolling column: header, role card, hint, error banner, one
 * panel per role and the event log. It keeps that column in step with the view model. Two slice
 * bindings drive the notices and the log. A separate handler on every publication feeds the role
 * panels, at once for operator changes and at most every 100 ms for node announcements. The panels
 * and camera cards get callbacks that either call the view model directly or start the coroutine
 * flows further down. Each of those flows holds a QPointer to the screen and checks it after a
 * wait before touching members.
 */
#include "local_cameras_screen.h"

#include "models/camera/camera_text.h"
#include "models/camera/local_camera_pairing_ticket.h"
#include "services/lan/pairing_address.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/local_camera_manager_card.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/screens/camera/manager/add_by_code_dialog.h"
#include "views/screens/camera/manager/camera_source_dialog.h"
#include "views/screens/camera/manager/connectivity_hint.h"
#include "views/screens/camera/manager/error_banner.h"
#include "views/screens/camera/manager/logs_panel.h"
#include "views/screens/camera/manager/mode_card.h"
#include "views/screens/camera/manager/off_panel.h"
#include "views/screens/camera/panels/main_panel.h"
#include "views/screens/camera/panels/node_panel.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {
namespace {

constexpr int kManagerMargin = 16;
constexpr int kManagerEndSpace = 96;
// Shortest gap between a role-panel update and one that follows it only because remote nodes or
// the clock changed.
constexpr qint64 kAnnouncedReadMs = 100;

// The part of the state that decides the hint, the error banner and which panel shows; the
// defaulted == compares all three members.
struct ManagerNotice {
    LocalCameraRole role = LocalCameraRole::off;
    bool isHintVisible = false;
    std::optional<std::string> lastError;
    bool operator==(const ManagerNotice&) const = default;
};

void showManagerSnack(const QPointer<SnackMessenger>& messenger, const QString& text)
{
    // Flows call this after an await, when the messenger may already be gone.
    if (messenger)
        messenger->showNow(SnackMessage::timed(nullptr, text));
}

}  // namespace

LocalCamerasScreen::LocalCamerasScreen(LocalCameraViewModel& camera, QWidget* parent)
    : QWidget(parent), _camera(camera)
{
    setObjectName(QStringLiteral("localCameraManager"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("localCameraManagerScroll"));
    // The list takes the viewport's width, so only vertical scrolling remains.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(_scroll);

    // The list has no parent until setWidget hands it to the scroll area at the end.
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("localCameraManagerList"));
    list->setAttribute(Qt::WA_StyledBackground);
    list->setStyleSheet(QStringLiteral("QWidget#localCameraManagerList { background: %1; }")
                            .arg(ViewStyle::css(AppTheme::kPageBackground)));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(kManagerMargin, 8, kManagerMargin, 0);
    column->setSpacing(12);
    column->addWidget(_makeHeader());

    _modeCard = new ModeCard(camera, list);
    column->addWidget(_modeCard);
    _hint = new ConnectivityHint(list);
    column->addWidget(_hint);
    _errorBanner = new ErrorBanner(list);
    column->addWidget(_errorBanner);

    _offPanel = new OffPanel(list);
    column->addWidget(_offPanel);
    // Each camera card is made before its panel because the panel takes the card in its
    // constructor.
    _mainCameras = _makeCameraCard(LocalCameraTexts::thisDevice());
    _mainPanel = _makeMainPanel(list);
    column->addWidget(_mainPanel);
    _nodeCameras = _makeCameraCard(LocalCameraTexts::cameras());
    _nodePanel = _makeNodePanel(list);
    column->addWidget(_nodePanel);

    _logs = new LogsPanel(list);
    column->addWidget(_logs);
    column->addSpacing(kManagerEndSpace);
    column->addStretch(1);
    _scroll->setWidget(list);

    bindCameraSlice(
        this, camera,
        {LocalCameraField::role, LocalCameraField::connectivityHintVisible, LocalCameraField::lastError},
        [](const LocalCameraVmState& state) {
            return ManagerNotice{state.role, state.connectivityHintVisible, state.lastError};
        },
        [this](const ManagerNotice& notice) {
            // Any role shows exactly one of the three panels. No error hides the banner and leaves
            // its earlier text unchanged.
            _hint->setVisible(notice.isHintVisible);
            _hint->setRole(notice.role);
            _errorBanner->setVisible(notice.lastError.has_value());
            if (notice.lastError)
                _errorBanner->setMessage(LocalCameraTexts::lanCameraError(QString::fromStdString(*notice.lastError)));
            _offPanel->setVisible(notice.role == LocalCameraRole::off);
            _mainPanel->setVisible(notice.role == LocalCameraRole::main);
            _nodePanel->setVisible(notice.role == LocalCameraRole::node);
        });
    bindCameraSlice(
        this, camera, {LocalCameraField::logs}, [](const LocalCameraVmState& state) { return state.logs; },
        [this](const std::vector<CameraLogLine>& logs) { _logs->setLines(logs); });
    // The changed handler below only sees later publications, so the panels get the current state
    // once here. This also starts _sinceShown before _scheduleRolePanel can read it.
    _showRolePanel(camera.state());
    // The panels read most of the state and update in place, so they hear every publication:
    // what the operator changes at once, what nodes announce at most every kAnnouncedReadMs and
    // in a turn of its own, so a stream of hellos cannot keep the window busy.
    _announcedTimer.setSingleShot(true);
    // A screen that outlives the view model must not read it from a timer.
    connect(&camera, &QObject::destroyed, &_announcedTimer, &QTimer::stop);
    // The timer reads the state when it fires, so it shows the newest announcements rather than
    // those that started it.
    connect(&_announcedTimer, &QTimer::timeout, this, [this]() { _showRolePanel(_camera.state()); });
    const LocalCameraFieldSet announced{LocalCameraField::remoteNodes, LocalCameraField::nowMs};
    connect(&camera, &StateNotifierBase::changed, this, [this, announced]() {
        // If only remote nodes and the clock changed, the update is deferred. Any other change
        // shows at once and cancels a pending deferred update, because the fresh state already
        // holds what that update would show.
        if (_camera.changedFields().isWithin(announced)) {
            _scheduleRolePanel();
        } else {
            _announcedTimer.stop();
            _showRolePanel(_camera.state());
        }
    });
}

void LocalCamerasScreen::_scheduleRolePanel()
{
    // A running timer already covers this publication. The delay is what is left of 100 ms since
    // the last show: 30 ms ago gives 70, and 250 ms ago gives 0, which still fires in a later
    // event-loop turn.
    if (!_announcedTimer.isActive())
        _announcedTimer.start(int(std::max<qint64>(0, kAnnouncedReadMs - _sinceShown.elapsed())));
}

MainPanel* LocalCamerasScreen::_makeMainPanel(QWidget* parent)
{
    // Actions that only call the view model capture it rather than the screen; actions that open a
    // flow capture this.
    LocalCameraViewModel& camera = _camera;
    MainPanelActions actions{
        .onRefreshDiscovery = [&camera]() { launch(camera.refreshDiscovery()); },
        .onSelectNode = [&camera](const std::string& nodeId) { camera.selectRemoteNode(nodeId); },
        .onPairNode = [this](const LocalCameraNode& node) { launch(showPairDialog(node)); },
        .onAddByCode = [this]() { launch(showAddByTicketDialog()); },
        .onUnpairNode = [this](const LocalCameraNode& node) { launch(confirmUnpairNode(node)); },
        .onSelectRemoteCamera = [&camera](const std::string& nodeId,
                                          const std::string& cameraId) { launch(camera.selectRemoteCamera(nodeId, cameraId)); },
        .onSetMic = [&camera](const std::string& nodeId, bool enabled) { launch(camera.setRemoteMic(nodeId, enabled)); },
        .onSetPreview = [&camera](const std::string& nodeId,
                                  bool enabled) { launch(camera.setRemotePreview(nodeId, enabled)); },
        .onSetLive = [&camera](const std::string& nodeId, bool enabled) { launch(camera.setRemoteLive(nodeId, enabled)); },
        .onCutToProgram = [&camera](const std::string& nodeId) { launch(camera.cutToProgram(nodeId)); },
    };
    auto* panel = new MainPanel(std::move(actions), _mainCameras, parent);
    panel->setObjectName(QStringLiteral("mainPanel"));
    return panel;
}

NodePanel* LocalCamerasScreen::_makeNodePanel(QWidget* parent)
{
    LocalCameraViewModel& camera = _camera;
    NodePanelActions actions{
        .onRegenerateCode = [&camera]() { camera.regeneratePairingCode(); },
        .onForgetMain = [&camera]() { camera.forgetPairedController(); },
    };
    auto* panel = new NodePanel(std::move(actions), _nodeCameras, parent);
    panel->setObjectName(QStringLiteral("nodePanel"));
    return panel;
}

void LocalCamerasScreen::_showRolePanel(const LocalCameraVmState& state)
{
    // Restarted on every show, so the announcement delay counts from here.
    _sinceShown.start();
    // The panel of a role left behind gets the empty state once, so its monitors let their streams go.
    if (state.role != _panelRole) {
        if (_panelRole == LocalCameraRole::main)
            _mainPanel->setCameraState({});
        else if (_panelRole == LocalCameraRole::node)
            _nodePanel->setCameraState({});
        _panelRole = state.role;
    }
    if (state.role == LocalCameraRole::main)
        _mainPanel->setCameraState(state);
    else if (state.role == LocalCameraRole::node)
        _nodePanel->setCameraState(state);
}

QWidget* LocalCamerasScreen::_makeHeader()
{
    auto* header = new QWidget;
    // The whole header, handle and title row included, is the area the sheet frame drags by.
    _dragArea = header;
    header->setObjectName(QStringLiteral("managerHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* handle = new QWidget(header);
    handle->setObjectName(QStringLiteral("dragHandle"));
    handle->setFixedSize(44, 4);
    handle->setAttribute(Qt::WA_StyledBackground);
    handle->setStyleSheet(QStringLiteral("QWidget#dragHandle { background: %1; border-radius: 2px; }")
                              .arg(ViewStyle::css(CameraPalette::kMuted, 0.35)));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    auto* title = new QLabel(LocalCameraTexts::localCameras(), header);
    title->setObjectName(QStringLiteral("managerTitle"));
    title->setFont(AppTheme::font(TextRole::titleLarge, 700));
    row->addWidget(title, 1);
    _close = new QToolButton(header);
    _close->setObjectName(QStringLiteral("managerClose"));
    _close->setIcon(GlyphIcon::icon(GlyphIcon::Kind::close, ViewStyle::color(CameraPalette::kDark)));
    _close->setToolTip(LocalCameraTexts::close());
    IconControl::setName(_close, LocalCameraTexts::close());
    _close->setAutoRaise(true);
    _close->setFixedSize(40, 40);
    // The screen only signals; closing is left to whoever owns it.
    connect(_close, &QToolButton::clicked, this, &LocalCamerasScreen::closeRequested);
    row->addWidget(_close);
    column->addLayout(row);
    return header;
}

LocalCameraManagerCard* LocalCamerasScreen::_makeCameraCard(const QString& title)
{
    auto* card = new LocalCameraManagerCard(title, GlyphIcon::Kind::videocam, _camera);
    // Adding opens the camera dialog with no camera, editing opens it with the camera, and
    // selecting goes straight to the view model.
    connect(card, &LocalCameraManagerCard::addRequested, this, [this]() { launch(showCameraDialog(std::nullopt)); });
    connect(card, &LocalCameraManagerCard::editRequested, this,
            [this](const LocalCameraSource& source) { launch(showCameraDialog(source)); });
    connect(card, &LocalCameraManagerCard::removeRequested, this,
            [this](const LocalCameraSource& source) { launch(confirmRemoveCamera(source)); });
    connect(card, &LocalCameraManagerCard::selectRequested, this,
            [this](const QString& cameraId) { _camera.selectLocalCamera(cameraId.toStdString()); });
    return card;
}

QCoro::Task<> LocalCamerasScreen::confirmRemoveCamera(LocalCameraSource source)
{
    // Parameters are taken by value so the coroutine keeps its own copy across the wait. The
    // screen can be deleted while the dialog is open, so self is checked before _camera is used.
    QPointer<LocalCamerasScreen> self(this);
    // Named before it is awaited: the compiler destroys temporaries of an awaited call twice.
    QCoro::Task<bool> asking =
        ConfirmDialog::ask(this, LocalCameraTexts::removeCamera(), QString::fromStdString(source.name),
                           LocalCameraTexts::deleteLabel(), QStringLiteral("removeCameraDialog"));
    const bool confirmed = co_await asking;
    if (!confirmed || !self)
        co_return;
    _camera.removeLocalCamera(source.id);
}

QCoro::Task<> LocalCamerasScreen::showCameraDialog(std::optional<LocalCameraSource> camera)
{
    QPointer<LocalCamerasScreen> self(this);
    QCoro::Task<std::optional<CameraDialogResult>> asking = CameraSourceDialog::ask(this, camera);
    const std::optional<CameraDialogResult> result = co_await asking;
    if (!result || !self)
        co_return;
    // Editing passes the camera's id so the view model updates that camera; a new camera passes
    // none.
    _camera.addOrUpdateLocalCamera(result->toFields(camera ? std::optional<std::string>(camera->id) : std::nullopt));
}

QCoro::Task<> LocalCamerasScreen::confirmUnpairNode(LocalCameraNode node)
{
    QPointer<LocalCamerasScreen> self(this);
    QCoro::Task<bool> asking =
        ConfirmDialog::ask(this, LocalCameraTexts::unpair(), LocalCameraTexts::unpairQuestion(QString::fromStdString(node.name)),
                           LocalCameraTexts::unpair(), QStringLiteral("unpairNodeDialog"));
    const bool confirmed = co_await asking;
    if (!confirmed || !self)
        co_return;
    // Once confirmed, the unpair is awaited to its end, and nothing after it touches the screen.
    QCoro::Task<> unpairing = _camera.unpairRemoteNode(node.id);
    co_await unpairing;
}

QCoro::Task<> LocalCamerasScreen::showAddByTicketDialog()
{
    QPointer<LocalCamerasScreen> self(this);
    QCoro::Task<std::optional<QString>> asking = AddByCodeDialog::ask(this);
    const std::optional<QString> text = co_await asking;
    // A cancelled dialog, or a screen gone meanwhile, ends the flow with no pairing.
    if (!text || !self)
        co_return;
    QCoro::Task<> pairing = pairByText(*text);
    co_await pairing;
}

QCoro::Task<> LocalCamerasScreen::pairByText(QString text)
{
    // Blank text returns before any lookup or snack.
    if (isBlank(text.toStdString()))
        co_return;
    QPointer<LocalCamerasScreen> self(this);
    // Looked up before the wait, while the screen still exists; afterwards the QPointer tells
    // whether the messenger survived.
    const QPointer<SnackMessenger> messenger = SnackMessenger::of(this);
    const std::optional<LocalCameraPairingTicket> ticket = PairingAddress::readTicket(text.toStdString());
    // Text that reads as no ticket gets the invalid-code snack at once, and no request is made.
    if (!ticket) {
        showManagerSnack(messenger, LocalCameraTexts::invalidCode());
        co_return;
    }
    QCoro::Task<bool> pairing = _camera.pairWithTicket(*ticket);
    const bool isSent = co_await pairing;
    // A request that was not sent shows nothing here; the snack also needs the screen to be still
    // alive.
    if (isSent && self)
        showManagerSnack(messenger, LocalCameraTexts::pairRequestSent());
}

QCoro::Task<> LocalCamerasScreen::showPairDialog(LocalCameraNode node)
{
    QPointer<LocalCamerasScreen> self(this);
    const QPointer<SnackMessenger> messenger = SnackMessenger::of(this);
    QCoro::Task<bool> pairing = _camera.pairWithDiscoveredNode(node.id);
    const bool isSent = co_await pairing;
    if (isSent && self)
        showManagerSnack(messenger, LocalCameraTexts::pairRequestSent());
}

void LocalCamerasScreen::insetScrollBar(int inset)
{
    // Places a spacer of inset height above the vertical scroll bar and one below it, e.g. 24 px
    // each for the dialog's radius.
    for (const Qt::Alignment end : {Qt::AlignTop, Qt::AlignBottom}) {
        auto* spacer = new QWidget;
        spacer->setFixedHeight(inset);
        _scroll->addScrollBarWidget(spacer, end);
    }
}

void LocalCamerasScreen::finishEditing()
{
    // Forwards to the role card, which holds the name field.
    _modeCard->finishNameEdit();
}

}  // namespace vlm::app
