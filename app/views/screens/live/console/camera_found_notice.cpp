/*
 * Announces cameras that newly answer discovery and offers to pair with each one.
 * onRemoteNodesChanged asks takeNew for the nodes not yet shown, and takeNew records each of them
 * in _announcedNodeIds. It then shows a timed snack per node, whose Pair action runs _pair. _pair
 * launches pairAndReport, which awaits the pairing request and reports the result on the same
 * window's messenger.
 */
#include "camera_found_notice.h"

#include "l10n/app_localizations.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/isolated_text.h"

#include <QWidget>

namespace vlm::app {

namespace {

// Takes the context as a QPointer and the node id by value, so both can be checked or used after
// the await.
QCoro::Task<void> pairAndReport(QPointer<QWidget> context, LocalCameraViewModel& camera, std::string nodeId)
{
    // The window's messenger outlives the console; a gone console reports nothing.
    QPointer<SnackMessenger> messenger(SnackMessenger::of(context));
    const bool sent = co_await camera.pairWithDiscoveredNode(nodeId);
    // The console or the messenger may have been deleted while the request ran; then no result is
    // shown.
    if (!context || !messenger)
        co_return;
    messenger->show(SnackMessage::timed(
        context, sent ? AppLocalizations::copy(QStringLiteral("Pair request sent — approve it on the camera if asked."),
                                               QStringLiteral("ส่งคำขอจับคู่แล้ว — ถ้ากล้องถามให้กดยืนยันที่เครื่องกล้อง"))
                      : AppLocalizations::copy(QStringLiteral("Could not reach that camera. Try again or scan its QR."),
                                               QStringLiteral("ติดต่อกล้องไม่ได้ ลองใหม่หรือสแกน QR ของกล้องแทน"))));
}

}  // namespace

CameraFoundNotice::CameraFoundNotice(QWidget* context, LocalCameraViewModel& camera)
    : QObject(context), _context(context), _camera(camera)
{
}

std::vector<LocalCameraNode> CameraFoundNotice::takeNew(const LocalCameraVmState& state)
{
    std::vector<LocalCameraNode> found;
    // Only a main studio announces. Any other role gets an empty list and marks nothing, so those
    // nodes can still be announced once the role becomes main.
    if (state.role != LocalCameraRole::main)
        return found;
    for (const LocalCameraNode& node : state.remoteNodes) {
        // Skips this studio's own node, a node whose controller is this studio, a node with a
        // pairing answer pending, and one announced before.
        if (node.id == state.localNodeId || node.pairedControllerId == state.localNodeId ||
            state.pendingPairingNodeIds.contains(node.id) || _announcedNodeIds.contains(node.id))
            continue;
        // Recorded before returning, so a second call with the same state returns nothing.
        _announcedNodeIds.insert(node.id);
        found.push_back(node);
    }
    return found;
}

void CameraFoundNotice::onRemoteNodesChanged(const LocalCameraVmState& state)
{
    if (!_context)
        return;
    for (const LocalCameraNode& node : takeNew(state)) {
        // Timed, not kept: a kept notice would hold every later one behind it.
        SnackMessage message = SnackMessage::timed(
            _context, AppLocalizations::copy(QStringLiteral("Camera found: "), QStringLiteral("พบกล้อง ")) + QLatin1Char('"') +
                          isolatedText(node.name) + QLatin1Char('"'));
        message.durationMs = kShownForMs;
        message.actionLabel = AppLocalizations::copy(QStringLiteral("Pair"), QStringLiteral("จับคู่"));
        // Copied for the action, which runs after the returned vector and its nodes are gone.
        const std::string nodeId = node.id;
        message.onAction = [this, nodeId]() { _pair(nodeId); };
        SnackMessenger::of(_context)->show(std::move(message));
    }
}

void CameraFoundNotice::_pair(const std::string& nodeId)
{
    launch(pairAndReport(_context, _camera, nodeId));
}

}  // namespace vlm::app
