/*
 * Builds the Node view from a production monitor tile, the optional local camera card and the
 * identity card, then fills them from each LocalCameraVmState. setCameraState turns the state's
 * local fields into a LocalCameraNode that describes this device. It derives one status text and
 * one colour, and hands them to both the monitor and the identity card so the two agree.
 */
#include "views/screens/camera/panels/node_panel.h"

#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/output/camera_control_rules.h"
#include "views/screens/camera/output/production_monitor_tile.h"
#include "views/screens/camera/panels/node_identity_card.h"
#include "views/screens/camera/panels/panel_texts.h"

#include <QVBoxLayout>

namespace vlm::app {

NodePanel::NodePanel(NodePanelActions actions, QWidget* localCameraCard, QWidget* parent)
    : QWidget(parent), _actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The monitor starts with an empty config until the first setCameraState.
    _monitor = new ProductionMonitorTile({}, this);
    column->addWidget(_monitor);
    if (localCameraCard)
        column->addWidget(localCameraCard);
    // The two actions are passed through to the identity card, which calls them from its buttons.
    _identity = new NodeIdentityCard(_actions.onRegenerateCode, _actions.onForgetMain, this);
    column->addWidget(_identity);
    column->addStretch();
}

void NodePanel::setCameraState(const LocalCameraVmState& state)
{
    // This is null when no local camera is active; activeCameraId then keeps its default.
    const LocalCameraSource* active = state.localActiveCamera();
    LocalCameraNode self;
    self.id = state.localNodeId;
    self.name = state.localNodeName;
    self.cameras = state.localCameras;
    if (active)
        self.activeCameraId = active->id;
    // Paired means a controller id is present, whether or not its name is known.
    self.isPaired = state.pairedControllerId.has_value();
    self.pairedControllerId = state.pairedControllerId;
    self.pairedControllerName = state.pairedControllerName;
    self.previewEnabled = state.localPreviewEnabled;
    self.liveEnabled = state.localLiveEnabled;
    self.micEnabled = state.localMicEnabled;
    // lastSeenMs is set to now, so this device always counts as just seen.
    self.lastSeenMs = state.nowMs;

    // Live wins over preview, and preview over online. With live and preview both on, the status
    // is Live in the live colour; preview alone gives Preview in the accent colour.
    const QString status = state.localLiveEnabled      ? PanelTexts::live()
                           : state.localPreviewEnabled ? PanelTexts::preview()
                                                       : PanelTexts::online();
    const QColor statusColour = QColor::fromRgba(state.localLiveEnabled ? CameraPalette::kLive
                                                                        : CameraPalette::kAccent);
    const bool isPaired = self.isPaired;
    // The monitor shows only while paired.
    _monitor->setVisible(isPaired);
    if (isPaired) {
        // running covers preview or live, and marks the tile as both highlighted and active.
        const bool running = state.localPreviewEnabled || state.localLiveEnabled;
        // The title follows live over preview. The active camera is copied into an optional when
        // there is one, and canWatchCamera decides watching from the same pointer, null included.
        _monitor->setConfig({.title = state.localLiveEnabled ? PanelTexts::live() : PanelTexts::preview(),
                             .icon = GlyphIcon::Kind::videocam,
                             .node = self,
                             .camera = active ? std::optional(*active) : std::nullopt,
                             .isLocal = true,
                             .highlighted = running,
                             .isProgram = state.localLiveEnabled,
                             .active = running,
                             .canWatch = canWatchCamera(active),
                             .statusLabel = status,
                             .accent = statusColour,
                             .emptyText = PanelTexts::noCamerasConfigured()});
    } else {
        // Nothing is watched while no Main is paired: the monitor lets its camera go.
        _monitor->setConfig({});
    }
    // The identity card gets the same status and colour. An absent controller name becomes an
    // empty string, which the card shows as no Main connected.
    _identity->setValues({.status = status,
                          .statusColour = statusColour,
                          .micEnabled = state.localMicEnabled,
                          .isPaired = isPaired,
                          .pairingCode = QString::fromStdString(state.pairingCode),
                          .mainName = state.pairedControllerName ? QString::fromStdString(*state.pairedControllerName)
                                                                 : QString()});
}

}  // namespace vlm::app
