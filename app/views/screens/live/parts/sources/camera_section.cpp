/*
 * Builds the camera section as a column that is emptied and refilled from the view model's state.
 * It holds a divider and the local camera list, then, when other nodes are visible, a count
 * divider and one card per node. Row and card actions are closures that capture an id or camera
 * and call the view model, or call one of the three coroutines here, which first ask the operator
 * through a dialog. Rebuilds follow the bound slice of state fields and wait while the section is
 * hidden; showEvent runs the pending one.
 */
#include "views/screens/live/parts/sources/camera_section.h"

#include "l10n/app_localizations.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "viewmodels/camera/quick_preset_rules.h"
#include "views/screens/live/parts/multiview/confirm_unpair.h"
#include "views/screens/live/parts/sources/compact_local_cameras.h"
#include "views/screens/live/parts/sources/compact_remote_node.h"
#include "views/screens/live/parts/sources/pair_code_dialog.h"
#include "views/screens/live/parts/sources/section_divider.h"
#include "views/widgets/confirm_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

#include <tuple>

namespace vlm::app {
namespace {

// The nodes the section lists: every visible node but this device's own.
std::vector<LocalCameraNode> listedNodes(const LocalCameraVmState& state)
{
    // Keeps the order of visibleNodes, so cards appear in that order.
    std::vector<LocalCameraNode> nodes;
    for (const LocalCameraNode& node : state.visibleNodes()) {
        if (node.id != state.localNodeId)
            nodes.push_back(node);
    }
    return nodes;
}

}  // namespace

CameraSection::CameraSection(LocalCameraViewModel& camera, CameraDialog cameraDialog, QWidget* parent)
    : QWidget(parent), _camera(camera), _cameraDialog(std::move(cameraDialog))
{
    setObjectName(QStringLiteral("cameraSection"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(6);
    // The projection picks the nine fields the rows depend on. nowMs is among them, so last-seen
    // ages and the freshness-dependent controls are remade as the clock moves on.
    bindCameraSlice(
        this, camera,
        LocalCameraFieldSet{LocalCameraField::role, LocalCameraField::localNodeId, LocalCameraField::localCameras,
                            LocalCameraField::localActiveCameraId, LocalCameraField::remoteNodes,
                            LocalCameraField::selectedNodeId, LocalCameraField::programNodeId,
                            LocalCameraField::isTransportRunning, LocalCameraField::nowMs},
        [](const LocalCameraVmState& state) {
            return std::make_tuple(state.role, state.localNodeId, state.localCameras, state.localActiveCameraId,
                                   state.remoteNodes, state.selectedNodeId, state.programNodeId,
                                   state.isTransportRunning, state.nowMs);
        },
        [this](const auto&) { _refresh(); });
}

void CameraSection::_refresh()
{
    // A folded section would remake its rows for every hello it cannot show: it catches up when shown.
    _isStale = !isVisible();
    // When visible, the flag was just cleared, so a later showEvent will not rebuild a second
    // time.
    if (!_isStale)
        _rebuild(_camera.state());
}

void CameraSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a change missed while hidden causes work here. _refresh checks visibility again and
    // clears the flag when it rebuilds.
    if (_isStale)
        _refresh();
}

bool CameraSection::offersPair(const LocalCameraVmState& state, const LocalCameraNode& node)
{
    // All three conditions must hold. Because isTransportRunning and nowMs are in the bound slice,
    // a stopped transport or a node going quiet removes Pair at the next rebuild.
    return state.isTransportRunning && isNodeFresh(node, state.nowMs) && !node.isPaired;
}

void CameraSection::_rebuild(const LocalCameraVmState& state)
{
    // The old rows go later: the change may come from inside one of their handlers.
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hiding takes the old row off screen at once. deleteLater only frees it once control
            // returns to the event loop.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item over, so it is deleted here; the widget is left to
        // deleteLater.
        delete item;
    }
    // The local part is always added, even with no cameras; CompactLocalCameras then shows its own
    // empty hint.
    _column->addWidget(new SectionDivider(AppLocalizations::copy(QStringLiteral("This device"), QStringLiteral("เครื่องนี้")), this));
    CompactLocalCameras::Actions local;
    local.select = [this](std::string id) { _camera.selectLocalCamera(std::move(id)); };
    // Add and edit share editCamera: nullopt means a new camera, a source means editing that one.
    local.add = [this]() { launch(editCamera(std::nullopt)); };
    local.edit = [this](LocalCameraSource source) { launch(editCamera(std::move(source))); };
    local.remove = [this](LocalCameraSource source) { launch(removeCamera(std::move(source))); };
    _column->addWidget(new CompactLocalCameras(state.localCameras, state.localActiveCameraId, local, this));

    const std::vector<LocalCameraNode> nodes = listedNodes(state);
    // With no other nodes, neither the count divider nor any card is added.
    if (nodes.empty())
        return;
    // One node uses its own singular text. Two nodes give the plural text with 2 filled in.
    const QString count = nodes.size() == 1
                              ? AppLocalizations::copy(QStringLiteral("1 node"), QStringLiteral("พบ 1 Node"))
                              : AppLocalizations::copy(QStringLiteral("%1 nodes"), QStringLiteral("พบ %1 Node")).arg(nodes.size());
    _column->addWidget(new SectionDivider(count, this));
    for (const LocalCameraNode& node : nodes) {
        // Each closure below captures its own copy of the id, so none of them refers back into
        // state.
        const std::string id = node.id;
        CompactRemoteNode::Actions actions;
        actions.select = [this, id]() { _camera.selectRemoteNode(id); };
        actions.selectCamera = [this, id](std::string cameraId) { launch(_camera.selectRemoteCamera(id, std::move(cameraId))); };
        actions.setPreview = [this, id](bool on) { launch(_camera.setRemotePreview(id, on)); };
        actions.setLive = [this, id](bool on) { launch(_camera.setRemoteLive(id, on)); };
        actions.setMic = [this, id](bool on) { launch(_camera.setRemoteMic(id, on)); };
        // When offersPair fails, actions.pair stays empty and the card shows no Pair button.
        if (offersPair(state, node))
            actions.pair = [this, id]() { launch(pairNode(id)); };
        // Unpair exists only for paired nodes other than this device. It captures the whole node
        // because confirmUnpair takes it.
        if (node.isPaired && node.id != state.localNodeId)
            actions.unpair = [this, node]() { launch(confirmUnpair(this, _camera, node)); };
        const bool isSelected = state.selectedNodeId == node.id;
        // A node counts as on program only if it is the program node and its live flag is on. The
        // card then paints its stripe red, ahead of the selection colour.
        const bool isOnProgram = state.programNodeId == node.id && node.liveEnabled;
        _column->addWidget(new CompactRemoteNode(node, state.nowMs, isSelected, isOnProgram, actions, this));
    }
}

QCoro::Task<> CameraSection::pairNode(std::string nodeId)
{
    // The QPointer notices if the section is destroyed while the dialog is awaited. The check
    // after co_await stops the coroutine from reaching _camera through a dead this.
    QPointer<CameraSection> self(this);
    const std::optional<QString> code = co_await askPairingCode(this);
    // A cancelled dialog, or a code of only spaces, ends here without calling pairWithNode. The
    // code passed on is the untrimmed text.
    if (!code || code->trimmed().isEmpty() || !self)
        co_return;
    co_await _camera.pairWithNode(nodeId, code->toStdString());
}

QCoro::Task<> CameraSection::removeCamera(LocalCameraSource camera)
{
    QPointer<CameraSection> self(this);
    const bool confirmed = co_await ConfirmDialog::ask(
        this, AppLocalizations::copy(QStringLiteral("Remove camera"), QStringLiteral("ลบกล้อง")),
        QString::fromStdString(camera.name), AppLocalizations::copy(QStringLiteral("Delete"), QStringLiteral("ลบ")),
        QStringLiteral("removeCameraDialog"));
    // Removal needs both a confirmed dialog and a section that still exists.
    if (confirmed && self)
        _camera.removeLocalCamera(camera.id);
}

QCoro::Task<> CameraSection::editCamera(std::optional<LocalCameraSource> camera)
{
    QPointer<CameraSection> self(this);
    // Without a dialog function, both add and edit do nothing.
    if (!_cameraDialog)
        co_return;
    const std::optional<CameraDialogResult> result = co_await _cameraDialog(this, camera);
    // The manager's dialog refuses a blank name; one that slipped through changes nothing.
    if (!result || !self || result->name.trimmed().isEmpty())
        co_return;
    // toFields gets the edited camera's id, or nullopt when adding, so the view model can tell an
    // update from a new camera.
    _camera.addOrUpdateLocalCamera(result->toFields(camera ? std::optional(camera->id) : std::nullopt));
}

}  // namespace vlm::app
