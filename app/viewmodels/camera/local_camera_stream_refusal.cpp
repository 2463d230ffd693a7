// A node's stream server that refuses this Main tells that the node lost its pairing.
#include "viewmodels/camera/local_camera_view_model.h"

#include <QUrl>

#include <algorithm>

namespace vlm::app {

// Connected in the constructor to the refusal signal. The URL is compared with each camera's
// trimmed stream URL, and the URL itself is not trimmed.
void LocalCameraViewModel::noteStreamRefused(const QString& url)
{
    const LocalCameraVmState& current = state();
    if (_disposed || current.role != LocalCameraRole::main)
        return;
    const std::string host = QUrl(url).host().toStdString();
    if (host.empty())
        return;
    // Copies are edited while current.remoteNodes is walked, so the loop's range stays unchanged
    // and a single state is published at the end.
    RemoteNodeMap nodes = current.remoteNodes;
    std::vector<std::string> names;
    std::optional<std::string> selectedNodeId = current.selectedNodeId;
    std::optional<std::string> programNodeId = current.programNodeId;
    std::optional<std::string> programCameraId = current.programCameraId;
    for (const LocalCameraNode& node : current.remoteNodes) {
        // Only the node's own server speaks for its pairing; a camera elsewhere may refuse anyone.
        if (!node.isPaired || current.isLocalMainNodeId(node.id) || node.address != host)
            continue;
        const bool servesIt = std::any_of(node.cameras.begin(), node.cameras.end(), [&url](const LocalCameraSource& camera) {
            return QString::fromStdString(camera.streamUrl).trimmed() == url;
        });
        if (!servesIt)
            continue;
        // Cannot miss, since nodes is a copy of the list being walked. A node that is no longer
        // paired is no longer owed the switch-off notice.
        nodes.findMutable(node.id)->forgetPairing();
        _untoldSwitchOffs.erase(node.id);
        if (selectedNodeId == node.id)
            selectedNodeId.reset();
        // The program camera is cleared together with its node, so no camera is left pointing at a
        // node that is out of program.
        if (programNodeId == node.id) {
            programNodeId.reset();
            programCameraId.reset();
        }
        names.push_back(node.name);
    }
    // When no paired node on that host serves the URL, the refusal is ignored and nothing is saved
    // or logged.
    if (names.empty())
        return;
    _publish(current.copyWith({
        .remoteNodes = nodes,
        .selectedNodeId = selectedNodeId,
        .programNodeId = programNodeId,
        .programCameraId = programCameraId,
    }));
    _persist();
    for (const std::string& name : names)
        _log(name + " refused this Main's stream: it no longer holds this Main's pairing. Pair it again.");
}

}  // namespace vlm::app
