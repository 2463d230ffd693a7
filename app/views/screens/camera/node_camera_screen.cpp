/*
 * Builds the full-screen node camera page in three layers: the viewfinder at the bottom, the state
 * border above it and the controls on top, all sized to the screen in resizeEvent. The view
 * model's changed signal drives _render, which updates the chips, hint box, pairing card and
 * paired row from the state, but only when a field the screen shows has changed. Two camera slices
 * separately follow the mic flag and the incoming pair request. The pairing, naming and leave
 * dialogs run as coroutines that await the user's answer and check afterwards that the screen
 * still exists. Show and hide events take or release the screen-saver inhibition and the mic
 * preview, and the destructor releases both.
 */
#include "node_camera_screen.h"

#include "platform/audio_bridge.h"
#include "platform/desktop/screen_saver_inhibitor.h"
#include "platform/network_settings_launcher.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "theme/app_theme.h"
#include "util/launch_task.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/camera/node/camera_switch.h"
#include "views/screens/camera/node/mic_level_chip.h"
#include "views/screens/camera/node/name_camera_dialog.h"
#include "views/screens/camera/node/node_camera_rules.h"
#include "views/screens/camera/node/node_camera_texts.h"
#include "views/screens/camera/node/overlay_chip.h"
#include "views/screens/camera/node/overlay_icon_button.h"
#include "views/screens/camera/node/pair_request_dialog.h"
#include "views/screens/camera/node/pairing_card.h"
#include "views/screens/camera/node/state_frame.h"
#include "views/screens/camera/node/viewfinder.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

using NodeField = LocalCameraField;

// Everything the overlay shows; a publication that changes none of it leaves the screen alone.
const LocalCameraFieldSet kNodeScreenFields{
    NodeField::localNodeName,          NodeField::pairingCode,          NodeField::localLiveEnabled,
    NodeField::localPreviewEnabled,    NodeField::localMicEnabled,      NodeField::nodeCameraOff,
    NodeField::pairedControllerId,     NodeField::pairedControllerName, NodeField::connectivityHintVisible,
    NodeField::controllerSeenUnpaired, NodeField::isTransportRunning,   NodeField::joinTimedOut,
    NodeField::lastError,              NodeField::localAddress,         NodeField::localNodeId,
    NodeField::localCameras,           NodeField::localActiveCameraId,  NodeField::pairingTimedOut,
};

// The label is fixed to the glyph's size so the row's layout cannot stretch it.
QLabel* nodeIconLabel(QWidget* parent, GlyphIcon::Kind kind, int size)
{
    auto* label = new QLabel(parent);
    label->setPixmap(GlyphIcon::pixmap(kind, Qt::white, size));
    label->setFixedSize(size, size);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

// A box of wrapped text centred in the column. Between stretches its height is asked for the
// width it is given; centred by alignment it is asked for the column's whole width, and the
// lines it wraps into at its own width are cut off.
QHBoxLayout* centredRow(QWidget* box)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(box);
    row->addStretch(1);
    return row;
}

}  // namespace

NodeCameraScreen::NodeCameraScreen(ProviderContainer& providers, QWidget* parent, AudioTransportBridge* audio)
    : QWidget(parent),
      _providers(providers),
      _camera(providers.read<LocalCameraViewModel>()),
      _audio(audio != nullptr ? *audio : AudioBridge::instance())
{
    setObjectName(QStringLiteral("nodeCameraScreen"));
    // The black window fill shows wherever the layers leave a gap.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::black);
    setPalette(page);

    // Creation order sets the first stacking: viewfinder, then frame, then controls; resizeEvent
    // raises the last two again.
    _viewfinder = new Viewfinder(this);
    _stateFrame = new StateFrame(this);
    _controls = new QWidget(this);
    _controls->setObjectName(QStringLiteral("nodeCameraControls"));
    auto* column = new QVBoxLayout(_controls);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(_buildTopRow());
    // The placeholder's message takes the room between the top row and the cards, never under them.
    auto* room = new QWidget(_controls);
    room->setObjectName(QStringLiteral("viewfinderMessageRoom"));
    auto* roomLayout = new QVBoxLayout(room);
    roomLayout->setContentsMargins(12, 0, 12, 0);
    // Moving the viewfinder's placeholder into this layout puts its message between the top row
    // and the cards instead of centring it on the whole picture.
    roomLayout->addWidget(_viewfinder->placeholder());
    // Stretch 1 gives this room all spare height, which pushes the hint box, card and paired row
    // to the bottom.
    column->addWidget(room, 1);
    column->addLayout(centredRow(_buildHintBox()));
    // The callbacks read the state when clicked, so the switch always inverts the current
    // nodeCameraOff rather than a value captured here.
    _pairingCard = new PairingCard(
        {[this]() { _camera.regeneratePairingCode(); },
         [this]() { _camera.setNodeCameraOff(!_camera.state().nodeCameraOff); },
         [this]() { _camera.toggleNodeCameraFacing(); }},
        _controls);
    column->addLayout(centredRow(_pairingCard));
    column->addWidget(_buildPairedRow(), 0, Qt::AlignHCenter);

    LocalCameraMjpegPublisher& publisher = _camera.publisher();
    // Follows the camera the publisher uses now; later changes arrive through
    // controllerInUseChanged.
    _viewfinder->follow(publisher.controllerInUse());
    connect(&publisher, &LocalCameraMjpegPublisher::controllerInUseChanged, this, [this](CameraStream* camera) {
        _viewfinder->follow(camera);
        // The placeholder message depends on the publisher's lastError, so it is renewed together
        // with the stream.
        _showViewfinderMessage();
    });
    // The publisher's error arrives with the state it leads to.
    connect(&_camera, &StateNotifierBase::changed, this, [this]() {
        // The message is renewed on every change, before the field filter, because it reads the
        // publisher rather than the state's fields.
        _showViewfinderMessage();
        // Skips _render when none of the shown fields changed, so unrelated updates neither
        // recreate chips nor reset texts.
        if (_camera.changedFields().intersects(kNodeScreenFields))
            _render(_camera.state());
    });
    bindCameraSlice(
        this, _camera, {NodeField::localMicEnabled}, [](const LocalCameraVmState& state) { return state.localMicEnabled; },
        [this](bool on) {
            // While the screen is backgrounded the flag only stays in the state; showEvent applies
            // it when the screen returns.
            if (!_isBackgrounded)
                _setMicPreview(on);
        });
    bindCameraSlice(
        this, _camera, {NodeField::incomingPairRequest},
        [](const LocalCameraVmState& state) { return state.incomingPairRequest; },
        [this](const std::optional<IncomingPairRequest>& request) { _onPairRequest(request); });

    // Keeps the screen saver off while this screen is up; hideEvent and the destructor release it.
    _keepAwake = new ScreenSaverInhibitor(QDBusConnection::sessionBus(), this);
    _keepAwake->setInhibited(true);
    _showViewfinderMessage();
    // The first render comes from the current state, since no changed signal has arrived yet.
    _render(_camera.state());
}

NodeCameraScreen::~NodeCameraScreen()
{
    // Open dialogs are closed without an answer; their coroutines check their QPointer before
    // touching the screen.
    if (_nameDialog)
        _nameDialog->close();
    if (_pairDialog)
        _pairDialog->close();
    _keepAwake->setInhibited(false);
    // Releases the mic preview if it is held; _setMicPreview does nothing when none is held.
    _setMicPreview(false);
}

PairRequestDialog* NodeCameraScreen::pairRequestDialog() const
{
    return _pairDialog;
}

NameCameraDialog* NodeCameraScreen::nameDialog() const
{
    return _nameDialog;
}

QWidget* NodeCameraScreen::_buildTopRow()
{
    auto* row = new QWidget(_controls);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* leave = new OverlayIconButton(GlyphIcon::Kind::compareArrows, NodeCameraTexts::changeRole(), row);
    leave->setObjectName(QStringLiteral("changeRole"));
    // The click only starts the confirmation; the role changes in confirmLeave, and only after OK.
    connect(leave, &QPushButton::clicked, this, [this]() { launch(confirmLeave()); });
    layout->addWidget(leave);

    auto* nameButton = new QPushButton(row);
    nameButton->setObjectName(QStringLiteral("nodeNameButton"));
    nameButton->setCursor(Qt::PointingHandCursor);
    nameButton->setFlat(true);
    nameButton->setMinimumHeight(40);
    nameButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    IconControl::setName(nameButton, NodeCameraTexts::cameraName());
    auto* nameRow = new QHBoxLayout(nameButton);
    nameRow->setContentsMargins(4, 0, 4, 0);
    nameRow->setSpacing(6);
    _name = new ElidedLabel(nameButton);
    _name->setObjectName(QStringLiteral("nodeName"));
    _name->setTextFormat(Qt::PlainText);
    _name->setFont(AppTheme::font(TextRole::titleMedium, 700));
    _name->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The label and the pencil let clicks through, so the whole row acts as the button.
    _name->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameRow->addWidget(_name);
    QLabel* pencil = nodeIconLabel(nameButton, GlyphIcon::Kind::pencil, 16);
    pencil->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameRow->addWidget(pencil);
    nameRow->addStretch(1);
    // editNodeName ignores the click while a naming dialog is already open.
    connect(nameButton, &QPushButton::clicked, this, [this]() { launch(editNodeName()); });
    layout->addWidget(nameButton, 1);

    // _render fills this row at runtime, putting the mic chip first and the state chip after it.
    _chips = new QHBoxLayout;
    _chips->setSpacing(8);
    layout->addLayout(_chips);
    return row;
}

QWidget* NodeCameraScreen::_buildHintBox()
{
    _hintBox = new QFrame(_controls);
    _hintBox->setObjectName(QStringLiteral("nodeHintBox"));
    // Capped at 560 px; centredRow lets the box ask for its wrapped height at that width.
    _hintBox->setMaximumWidth(560);
    _hintBox->setStyleSheet(
        QStringLiteral("QFrame#nodeHintBox { background: rgba(0, 0, 0, 150); border-radius: 12px; }"));
    auto* column = new QVBoxLayout(_hintBox);
    column->setContentsMargins(12, 10, 12, 10);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    _hintIcon = new QLabel(_hintBox);
    _hintIcon->setFixedSize(20, 20);
    row->addWidget(_hintIcon, 0, Qt::AlignTop);
    _hintText = new QLabel(_hintBox);
    _hintText->setObjectName(QStringLiteral("nodeHintText"));
    _hintText->setTextFormat(Qt::PlainText);
    _hintText->setWordWrap(true);
    _hintText->setFont(AppTheme::font(TextRole::bodyMedium));
    _hintText->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    row->addWidget(_hintText, 1);
    column->addLayout(row);
    _openSettings = new QPushButton(GlyphIcon::icon(GlyphIcon::Kind::settings, Qt::white),
                                    NodeCameraTexts::openSettings(), _hintBox);
    _openSettings->setObjectName(QStringLiteral("openNetworkSettings"));
    _openSettings->setCursor(Qt::PointingHandCursor);
    _openSettings->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: rgba(255, 255, 255, 30); border: none; border-radius: 8px;"
        " padding: 6px 12px; }"));
    // _render shows this button only when findProgram finds a program.
    connect(_openSettings, &QPushButton::clicked, this, []() { NetworkSettingsLauncher::open(); });
    column->addWidget(_openSettings, 0, Qt::AlignRight);
    return _hintBox;
}

QWidget* NodeCameraScreen::_buildPairedRow()
{
    _pairedRow = new QWidget(_controls);
    _pairedRow->setObjectName(QStringLiteral("pairedRow"));
    auto* layout = new QHBoxLayout(_pairedRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Created with an empty label; _render fills in the Main's name.
    _pairedChip = new OverlayChip(QString(), GlyphIcon::Kind::checkCircle, Qt::white, _pairedRow);
    _pairedChip->setObjectName(QStringLiteral("pairedWithChip"));
    layout->addWidget(_pairedChip);
    _pairedCameraSwitch =
        makeCameraSwitch(_pairedRow, [this]() { _camera.setNodeCameraOff(!_camera.state().nodeCameraOff); });
    layout->addWidget(_pairedCameraSwitch);
    layout->addWidget(makeFlipButton(_pairedRow, [this]() { _camera.toggleNodeCameraFacing(); }));
    return _pairedRow;
}

void NodeCameraScreen::_render(const LocalCameraVmState& state)
{
    _name->setFullText(QString::fromStdString(state.localNodeName));

    // The mic chip exists only while the mic is on: the first render that sees the mic on creates
    // it, and it is deleted when the mic goes off, so there is never a second one.
    if (state.localMicEnabled && _micChip == nullptr) {
        _micChip = new MicLevelChip(_providers.read<AudioViewModel>(), _controls);
        _chips->insertWidget(0, _micChip);
    } else if (!state.localMicEnabled && _micChip != nullptr) {
        // std::exchange clears the member before the delete, so no dangling pointer is left.
        delete std::exchange(_micChip, nullptr);
    }
    const std::optional<QColor> color = NodeCameraRules::stateColor(state.localLiveEnabled, state.localPreviewEnabled);
    _stateFrame->setColor(color);
    const QString chipLabel = state.localLiveEnabled ? NodeCameraTexts::live() : NodeCameraTexts::preview();
    // A chip's text and colour are fixed when it is made, so a new label or a lost colour deletes
    // it and the block below makes a new one; going from preview to live replaces the chip showing
    // the preview text with one showing the live text.
    if (_stateChip != nullptr && (!color || _stateChip->label() != chipLabel))
        delete std::exchange(_stateChip, nullptr);
    if (color && _stateChip == nullptr) {
        _stateChip = new OverlayChip(chipLabel, std::nullopt, *color, _controls);
        _stateChip->setObjectName(QStringLiteral("nodeStateChip"));
        _chips->addWidget(_stateChip);
    }

    const bool isPaired = state.pairedControllerId.has_value();
    const bool showsConnectivity = state.connectivityHintVisible;
    // Shown only while unpaired, and only when the connectivity hint is on or a Main has been seen
    // without pairing.
    _hintBox->setVisible(!isPaired && (showsConnectivity || state.controllerSeenUnpaired));
    _hintIcon->setPixmap(
        GlyphIcon::pixmap(showsConnectivity ? GlyphIcon::Kind::sensors : GlyphIcon::Kind::videocam, Qt::white, 20));
    // The hint speaks of the QR only while the card shows one.
    const bool showsQr = state.localPairingTicket().has_value();
    // Connectivity wins: with both flags set, the no-controller hint and the sensors icon are
    // shown.
    _hintText->setText(showsConnectivity ? NodeCameraTexts::noControllerHint(showsQr) : NodeCameraTexts::mainFoundHint());
    // The settings button appears only with the connectivity hint and only when a network settings
    // program is found.
    _openSettings->setVisible(showsConnectivity && NetworkSettingsLauncher::findProgram().has_value());

    _pairingCard->setVisible(!isPaired);
    // The card is updated only while it shows; once paired it keeps its last state.
    if (!isPaired)
        _pairingCard->showState(state);
    _pairedRow->setVisible(isPaired);
    // A missing or empty Main name falls back to the default name; a given name passes through
    // shownName, as in the pair dialog.
    const QString mainName = state.pairedControllerName && !state.pairedControllerName->empty()
        ? NodeCameraRules::shownName(*state.pairedControllerName)
        : NodeCameraTexts::defaultMainName();
    // The paired row is filled even while hidden, so it is current the moment pairing completes.
    _pairedChip->setLabel(NodeCameraTexts::pairedWith(mainName));
    showCameraSwitch(_pairedCameraSwitch, state.nodeCameraOff);
}

void NodeCameraScreen::_showViewfinderMessage()
{
    _viewfinder->setPlaceholderMessage(
        NodeCameraRules::placeholderMessage(_camera.state().nodeCameraOff, _camera.publisher().lastError()));
}

void NodeCameraScreen::_setMicPreview(bool on)
{
    // A repeated value does nothing, so start and stop calls stay balanced.
    if (on == _micPreviewHeld)
        return;
    // Changed before the call starts: quick alternations still leave at most one reference.
    _micPreviewHeld = on;
    if (on)
        launch(_audio.startMicPreview());
    else
        launch(_audio.stopMicPreview());
}

void NodeCameraScreen::_onPairRequest(const std::optional<IncomingPairRequest>& request)
{
    // A dialog shows one request only: another one, or none, takes it away unanswered.
    if (_pairDialog && (!request || request->controllerId != _pairDialog->request().controllerId))
        std::exchange(_pairDialog, nullptr)->close();
    // A new dialog opens only when none is left; the same request arriving again keeps its dialog.
    if (request && !_pairDialog)
        launch(_showIncomingPairDialog(*request));
}

QCoro::Task<> NodeCameraScreen::_showIncomingPairDialog(IncomingPairRequest request)
{
    QPointer<NodeCameraScreen> self(this);
    auto* dialog = new PairRequestDialog(request);
    // Stored before present, so a pair request update that arrives meanwhile finds the dialog and
    // can close it.
    _pairDialog = dialog;
    dialog->present(this);
    const std::optional<bool> answer = co_await awaitAnswer<bool>(dialog);
    // The screen may be destroyed while the dialog is open; self is then null and nothing else is
    // touched.
    if (!self)
        co_return;
    // The answer counts only for the request the user saw, and only while it is pending.
    const std::optional<IncomingPairRequest>& pending = _camera.state().incomingPairRequest;
    if (!pending || pending->controllerId != request.controllerId)
        co_return;
    // A missing answer, as from a dialog ended without settle, counts as a decline if the same
    // request is still pending.
    if (answer.value_or(false))
        _camera.acceptIncomingPairRequest();
    else
        _camera.declineIncomingPairRequest();
}

QCoro::Task<> NodeCameraScreen::editNodeName(bool firstTime)
{
    // Only one naming dialog at a time; a second call returns at once.
    if (_nameDialog)
        co_return;
    QPointer<NodeCameraScreen> self(this);
    // Copied before awaiting, so a blank answer restores the name as it was when the dialog
    // opened.
    const std::string current = _camera.state().localNodeName;
    // On the first naming the field starts empty rather than holding the generic name.
    auto* dialog = new NameCameraDialog(firstTime, firstTime ? QString() : QString::fromStdString(current));
    _nameDialog = dialog;
    dialog->present(this);
    const std::optional<QString> answer = co_await awaitAnswer<QString>(dialog);
    // With no answer, the name stays unchanged.
    if (!self || !answer)
        co_return;
    // A blank or whitespace-only answer keeps the current name; any other answer is saved as
    // typed, without trimming.
    _camera.setLocalNodeName(answer->trimmed().isEmpty() ? current : answer->toStdString());
}

QCoro::Task<> NodeCameraScreen::confirmLeave()
{
    QPointer<NodeCameraScreen> self(this);
    auto* dialog = new ModalDialog(NodeCameraTexts::changeRole());
    dialog->setObjectName(QStringLiteral("leaveNodeDialog"));
    auto* message = new QLabel(NodeCameraTexts::leaveCameraMode(), dialog);
    message->setWordWrap(true);
    dialog->content()->addWidget(message);
    connect(dialog->addAction(ButtonKind::text, NodeCameraTexts::cancel(), QStringLiteral("leaveNodeCancel")),
            &QPushButton::clicked, dialog, [dialog]() { dialog->settle(false); });
    connect(dialog->addAction(ButtonKind::filled, NodeCameraTexts::ok(), QStringLiteral("leaveNodeOk")),
            &QPushButton::clicked, dialog, [dialog]() { dialog->settle(true); });
    dialog->present(this);
    const std::optional<bool> answer = co_await awaitAnswer<bool>(dialog);
    // Only an explicit OK leaves; Cancel or no answer keeps the node role.
    if (!self || !answer.value_or(false))
        co_return;
    co_await _camera.setRole(LocalCameraRole::off);
}

void NodeCameraScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show that follows a hide resumes; the first show finds _isBackgrounded false, and the
    // constructor already holds the inhibition.
    if (std::exchange(_isBackgrounded, false)) {
        _keepAwake->setInhibited(true);
        _camera.reconcileAfterResume();
        // Reapplies the mic preview from the current state, picking up any change made while
        // backgrounded.
        _setMicPreview(_camera.state().localMicEnabled);
    }
    // The naming prompt is considered only once per screen, on its first show.
    if (!std::exchange(_hasAskedForName, true)) {
        // After the first frame, and only if the screen still shows then.
        QTimer::singleShot(0, this, [this]() {
            const LocalCameraVmState& state = _camera.state();
            // Opens the first-time naming when the name was never configured or is a generic one.
            if (isVisible()
                && (!state.nodeNameConfigured
                    || NodeCameraRules::isGenericNodeName(QString::fromStdString(state.localNodeName))))
                launch(editNodeName(true));
        });
    }
}

void NodeCameraScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising sends a spontaneous hide to every widget of the window; hiding it a plain one.
    if (!_isBackgrounded) {
        // The flag makes a second hide before the next show do nothing, so the work is done only
        // once.
        _isBackgrounded = true;
        _camera.nodeAppBackgrounded();
        _setMicPreview(false);
        _keepAwake->setInhibited(false);
    }
}

void NodeCameraScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // All three layers cover the whole screen; the controls' own layout places everything inside
    // them.
    _viewfinder->setGeometry(rect());
    _stateFrame->setGeometry(rect());
    _controls->setGeometry(rect());
    // Raising after each resize keeps the order viewfinder, frame, controls, so the border draws
    // over the picture and the controls over both.
    _stateFrame->raise();
    _controls->raise();
}

}  // namespace vlm::app
