// The role of this device and its own camera list.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "viewmodels/camera/quick_preset_rules.h"

#include <QHostAddress>
#include <QUuid>

#include <algorithm>

namespace vlm::app {

// Returns at once after disposal. Before load, the call is handed to _afterLoad as a lambda and
// this run returns.
QCoro::Task<> LocalCameraViewModel::setRole(LocalCameraRole role)
{
    if (_disposed)
        co_return;
    if (!_loaded) {
        _afterLoad([this, role]() { setRole(role); });
        co_return;
    }
    // Any role other than main drops controller-side pairing state and pending switch-offs. Main
    // and off clear the local pairing context, so only the node role keeps a paired controller.
    if (role != LocalCameraRole::main) {
        _clearPairingState();
        _untoldSwitchOffs.clear();
    }
    if (role == LocalCameraRole::main || role == LocalCameraRole::off)
        _clearLocalPairingContext();

    const LocalCameraVmState& current = state();
    const bool isMain = role == LocalCameraRole::main;
    // Only main keeps remote nodes, selection and program; the other roles get an empty map and
    // none of these.
    RemoteNodeMap nodes = isMain ? current.remoteNodes : RemoteNodeMap{};
    std::optional<std::string> selection;
    if (isMain) {
        selection = current.selectedNodeId;
        // A main with no selection but at least one local camera selects its own node.
        if (!selection && !current.localCameras.empty())
            selection = current.localNodeId;
    }
    // Presets are sanitized against the new node map, which is empty for non-main roles. lastError
    // and pending pairings are cleared in the same publish.
    _publish(current.copyWith({
        .role = role,
        .remoteNodes = nodes,
        .selectedNodeId = selection,
        .programNodeId = isMain ? current.programNodeId : std::nullopt,
        .programCameraId = isMain ? current.programCameraId : std::nullopt,
        .lastError = std::optional<std::string>(),
        .pendingPairingNodeIds = std::set<std::string>(),
        .quickPresets = _sanitized(current, _now(), nodes),
        .roleChosenThisLaunch = true,
    }));
    // Peer timing is reset and state persisted; the transport restart comes last, so it starts
    // from the published role.
    _noPeerSinceMs.reset();
    _lastControllerSeenMs.reset();
    _persist();
    co_await _restartTransport();
}

// Stores the endpoint and gives the address to the publisher as a QHostAddress, or nothing when no
// address is set.
void LocalCameraViewModel::_setControllerEndpoint(std::optional<QString> address, quint16 port)
{
    _controllerAddress = std::move(address);
    _controllerPort = port;
    _publisher->setPairedControllerAddress(_controllerAddress ? std::optional<QHostAddress>(QHostAddress(*_controllerAddress))
                                                              : std::nullopt);
}

void LocalCameraViewModel::_clearLocalPairingContext(bool disconnected)
{
    const LocalCameraVmState& current = state();
    // Read before clearing, so the log appears only when some controller detail was actually set.
    const bool wasSet = current.pairedControllerId || current.pairedControllerName || current.pairedControllerToken;
    const bool wasMicEnabled = current.localMicEnabled;
    _dropGrantedController();
    // Clearing the pairing also turns local preview, live and mic off; the mic change is reported
    // against the value read before the publish.
    _publish(current.copyWith({
        .pairedControllerId = std::optional<std::string>(),
        .pairedControllerName = std::optional<std::string>(),
        .pairedControllerToken = std::optional<std::string>(),
        .localPreviewEnabled = false,
        .localLiveEnabled = false,
        .localMicEnabled = false,
    }));
    _notifyLocalMicIfChanged(wasMicEnabled);
    _setControllerEndpoint(std::nullopt, 0);
    _persist();
    if (wasSet)
        _log(disconnected ? "Main controller disconnected." : "Main controller pairing context cleared.");
    // The transport snapshot is synced here only in the node role.
    if (state().role == LocalCameraRole::node)
        _syncTransportSnapshot();
}

// Unknown ids are ignored. In the main role the own node becomes selected, and when the own node
// is on program the program camera follows the new selection.
void LocalCameraViewModel::selectLocalCamera(std::string cameraId)
{
    _afterLoad([this, cameraId]() {
        const LocalCameraVmState& current = state();
        const bool isKnown = std::any_of(current.localCameras.begin(), current.localCameras.end(),
                                         [&](const auto& camera) { return camera.id == cameraId; });
        if (!isKnown)
            return;
        const bool isMain = current.role == LocalCameraRole::main;
        _publish(current.copyWith({
            .localActiveCameraId = cameraId,
            .selectedNodeId = isMain ? std::optional<std::string>(current.localNodeId) : current.selectedNodeId,
            .programCameraId =
                _isLocalMainNodeId(current.programNodeId) ? std::optional<std::string>(cameraId) : current.programCameraId,
        }));
        _persist();
        _syncTransportSnapshot();
    });
}

void LocalCameraViewModel::addOrUpdateLocalCamera(LocalCameraFields fields)
{
    _afterLoad([this, fields]() {
        const std::string name = trimmed(fields.name);
        if (name.empty())
            return;
        LocalCameraSource camera;
        // An existing id updates that camera in place; without an id, a new UUID string without
        // braces is created.
        camera.id = fields.id ? *fields.id : QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        camera.name = name;
        camera.kind = fields.kind;
        // Device cameras never keep a stream URL.
        camera.streamUrl = fields.kind == LocalCameraSourceKind::deviceCamera ? std::string() : trimmed(fields.streamUrl);
        const std::string resolution = trimmed(fields.resolution);
        // A blank resolution becomes "1080p", and fps is clamped to 1..120: 0 becomes 1 and 240
        // becomes 120.
        camera.resolution = resolution.empty() ? "1080p" : resolution;
        camera.fps = std::clamp(fields.fps, 1, 120);
        camera.deviceId = trimmed(fields.deviceId);

        const LocalCameraVmState& current = state();
        std::vector<LocalCameraSource> cameras = current.localCameras;
        const auto same = std::find_if(cameras.begin(), cameras.end(), [&](const auto& known) { return known.id == camera.id; });
        if (same != cameras.end())
            *same = camera;
        else
            cameras.push_back(camera);
        // A main with no selection selects its own node, and the added camera becomes active when
        // no camera is active yet.
        const bool selectsOwnNode = current.role == LocalCameraRole::main && !current.selectedNodeId;
        LocalCameraVmState next = current.copyWith({
            .localCameras = cameras,
            .localActiveCameraId = current.localActiveCameraId ? current.localActiveCameraId : camera.id,
            .selectedNodeId = selectsOwnNode ? std::optional<std::string>(current.localNodeId) : current.selectedNodeId,
        });
        // Presets are re-sanitized against the new camera list before publishing.
        next.quickPresets = _sanitized(next, next.nowMs, next.remoteNodes);
        _publish(std::move(next));
        _persist();
        _syncTransportSnapshot();
    });
}

void LocalCameraViewModel::removeLocalCamera(std::string cameraId)
{
    _afterLoad([this, cameraId]() {
        const LocalCameraVmState& current = state();
        std::vector<LocalCameraSource> cameras = current.localCameras;
        std::erase_if(cameras, [&](const auto& camera) { return camera.id == cameraId; });
        std::optional<std::string> active = current.localActiveCameraId;
        // Removing the active camera falls back to the first remaining one: with A and B, removing
        // active A makes B active. Removing the last camera leaves none active.
        if (active == cameraId)
            active = cameras.empty() ? std::nullopt : std::optional<std::string>(cameras.front().id);
        // With no active camera left, local preview and live go off and an own program is dropped.
        // While the own node is on program, the program camera follows the new active camera.
        const bool isProgramOwn = _isLocalMainNodeId(current.programNodeId);
        LocalCameraVmState next = current.copyWith({
            .localCameras = cameras,
            .localActiveCameraId = active,
            .localPreviewEnabled = active ? current.localPreviewEnabled : false,
            .localLiveEnabled = active ? current.localLiveEnabled : false,
            .programNodeId = !active && isProgramOwn ? std::nullopt : current.programNodeId,
            .programCameraId = isProgramOwn ? active : current.programCameraId,
        });
        next.quickPresets = _sanitized(next, next.nowMs, next.remoteNodes);
        _publish(std::move(next));
        _persist();
        _syncTransportSnapshot();
    });
}

}  // namespace vlm::app
