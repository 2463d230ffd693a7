/*
 * Assembles the sources pane once, in a fixed order, and afterwards only shows and hides its
 * parts. A camera-slice binding watches the role, the local node id, the local cameras, the remote
 * nodes and the transport flag. It reduces these to the role, the number of cameras on visible
 * nodes, and whether transport is running. Its handler updates the LAN pill and calls `_showFor`.
 * Any callback in `Actions` may be empty, and each wrapper checks it before calling. A music card,
 * if one is passed, is reparented into the pane as its last part.
 */
#include "views/screens/live/parts/sources/sources_pane.h"

#include "l10n/app_localizations.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "views/screens/live/parts/assets/assets_section.h"
#include "views/screens/live/parts/multiview/empty_source_state.h"
#include "views/screens/live/parts/multiview/multiview_strip.h"
#include "views/screens/live/parts/scenes/scene_quick_bar.h"
#include "views/screens/live/parts/sources/lan_status_pill.h"
#include "views/screens/live/parts/sources/manage_cameras_panel.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Makes an auto-raised icon button with an accessible name and a widened hit area. A click runs
// `action` only when it is set, so an empty `std::function` in `Actions` leaves the button inert
// instead of throwing `bad_function_call`.
QToolButton* paneHeaderButton(GlyphIcon::Kind icon, const QString& tooltip, const QString& name,
                          const std::function<void()>& action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(GlyphIcon::icon(icon, QColor(0xE6, 0xE8, 0xEA)));
    button->setAutoRaise(true);
    IconControl::setName(button, tooltip);
    IconControl::fitHitArea(button);
    button->setCursor(Qt::PointingHandCursor);
    // The connection's context is `parent`, so the connection is dropped when the pane is
    // destroyed.
    QObject::connect(button, &QToolButton::clicked, parent, [action]() {
        if (action)
            action();
    });
    return button;
}

// Counts cameras, not nodes, across every visible node. For example, two visible nodes with 3 and
// 0 cameras give 3, so the camera wall shows. Visible nodes with no cameras at all give 0, so the
// empty state shows instead.
int paneCameraCount(const LocalCameraVmState& state)
{
    int count = 0;
    for (const LocalCameraNode& node : state.visibleNodes())
        count += int(node.cameras.size());
    return count;
}

}  // namespace

SourcesPane::SourcesPane(LocalCameraViewModel& camera, Actions actions, QWidget* musicCard, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sourcesPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(paneHeaderButton(GlyphIcon::Kind::dashboard,
                                   AppLocalizations::copy(QStringLiteral("Scenes & recordings"), QStringLiteral("ฉาก & การอัด")),
                                   QStringLiteral("sourcesMenu"), actions.openMenu, this));
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Sources / Assets"), QStringLiteral("แหล่งภาพ / แอสเซ็ต")), this);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: 700; font-size: 15px;"));
    header->addWidget(title);
    header->addStretch(1);
    _lan = new LanStatusPill(this);
    header->addWidget(_lan);
    header->addWidget(paneHeaderButton(GlyphIcon::Kind::refresh,
                                   AppLocalizations::copy(QStringLiteral("Refresh sources"), QStringLiteral("รีเฟรชแหล่งภาพ")),
                                   QStringLiteral("sourcesRefresh"), actions.refresh, this));
    header->addWidget(paneHeaderButton(GlyphIcon::Kind::videocam,
                                   AppLocalizations::copy(QStringLiteral("Add / manage cameras"), QStringLiteral("เพิ่ม/จัดการกล้อง")),
                                   QStringLiteral("sourcesCameras"), actions.openCameraManager, this));
    column->addLayout(header);

    _scenes = new SceneQuickBar(camera, actions.startScene, this);
    column->addWidget(_scenes);
    _offHint = new QLabel(AppLocalizations::copy(QStringLiteral("Pick a mode on the Live panel to add sources."),
                                                 QStringLiteral("เลือกโหมดที่แผง Live เพื่อเพิ่มแหล่งภาพ")),
                          this);
    _offHint->setObjectName(QStringLiteral("sourcesOffHint"));
    _offHint->setAlignment(Qt::AlignCenter);
    _offHint->setWordWrap(true);
    _offHint->setStyleSheet(QStringLiteral("color: #9AA0A6; padding: 16px;"));
    column->addWidget(_offHint);
    // Adapts `connectCamera` into a no-argument callback for the child widgets. It always passes
    // the pane itself as the widget argument, and does nothing when the action is unset.
    const auto connectCamera = [this, open = actions.connectCamera]() {
        if (open)
            open(this);
    };
    _multiview = new MultiviewStrip(camera, connectCamera, this);
    column->addWidget(_multiview);
    _empty = new EmptySourceState(connectCamera, this);
    column->addWidget(_empty);
    _manage = new ManageCamerasPanel(camera, actions.cameraDialog, this);
    column->addWidget(_manage);
    // Works on a copy of the asset editors. When the copy has no camera connector of its own, it
    // borrows the pane's, so the assets section reaches the same camera flow.
    AssetEditors editors = actions.assetEditors;
    if (!editors.connectCamera)
        editors.connectCamera = actions.connectCamera;
    _assets = new AssetsSection(camera, editors, chooseStashedImage, this);
    column->addWidget(_assets);
    // The music card is added after the assets and before the final stretch, which keeps it last
    // and keeps every part packed toward the top.
    if (musicCard) {
        musicCard->setParent(this);
        column->addWidget(musicCard);
    }
    column->addStretch(1);

    // The projection turns the watched fields into a tuple of role, camera count and transport
    // flag. The handler receives that tuple and reads it by position: 0 is the role, 1 is the
    // count, 2 is the running flag.
    bindCameraSlice(
        this, camera,
        LocalCameraFieldSet{LocalCameraField::role, LocalCameraField::localNodeId, LocalCameraField::localCameras,
                            LocalCameraField::remoteNodes, LocalCameraField::isTransportRunning},
        [](const LocalCameraVmState& state) {
            return std::make_tuple(state.role, paneCameraCount(state), state.isTransportRunning);
        },
        [this](const std::tuple<LocalCameraRole, int, bool>& shown) {
            _lan->setRunning(std::get<2>(shown));
            _showFor(std::get<0>(shown), std::get<1>(shown));
        });
}

// Decides which parts are visible. `main` shows the scene bar and the assets. `off` shows only the
// hint. Every role other than `off` shows the manage panel, plus either the camera wall (count
// above 0) or the empty state (count 0), never both. For example, `main` with 0 cameras shows the
// scenes, the empty state, the manage panel and the assets; `off` with 5 cameras shows just the
// hint.
void SourcesPane::_showFor(LocalCameraRole role, int cameras)
{
    const bool isMain = role == LocalCameraRole::main;
    const bool isOff = role == LocalCameraRole::off;
    _scenes->setVisible(isMain);
    _offHint->setVisible(isOff);
    _multiview->setVisible(!isOff && cameras > 0);
    _empty->setVisible(!isOff && cameras == 0);
    _manage->setVisible(!isOff);
    _assets->setVisible(isMain);
}

}  // namespace vlm::app
