#pragma once

#include "models/camera/camera_enums.h"
#include "models/camera/camera_preset.h"
#include "models/camera/controller_join_ticket.h"
#include "models/camera/local_camera_node.h"
#include "models/camera/local_camera_pairing_ticket.h"
#include "models/camera/local_camera_quick_preset.h"
#include "models/camera/local_camera_source.h"
#include "models/camera/program_fx.h"
#include "models/camera/program_layout_slot.h"
#include "viewmodels/camera/camera_log_line.h"
#include "viewmodels/camera/remote_node_map.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vlm::app {

// A pair request waiting on a node for its user's approval, with where it came from.
struct IncomingPairRequest {
    std::string controllerId;
    std::string controllerName;
    std::string address;

    bool operator==(const IncomingPairRequest&) const = default;
};

// The fields a copy of the state may replace. An absent member keeps the field; for the ten
// nullable fields, a member holding an empty inner optional clears it.
struct LocalCameraVmStateChanges {
    std::optional<LocalCameraRole> role{};
    std::optional<std::string> localNodeId{};
    std::optional<std::string> localNodeName{};
    std::optional<bool> nodeNameConfigured{};
    std::optional<std::string> pairingCode{};
    std::optional<std::vector<LocalCameraSource>> localCameras{};
    std::optional<std::optional<std::string>> localActiveCameraId{};
    std::optional<std::optional<std::string>> pairedControllerId{};
    std::optional<std::optional<std::string>> pairedControllerName{};
    std::optional<std::optional<std::string>> pairedControllerToken{};
    std::optional<bool> localPreviewEnabled{};
    std::optional<bool> localLiveEnabled{};
    std::optional<bool> localCameraOff{};
    std::optional<bool> localMicEnabled{};
    std::optional<RemoteNodeMap> remoteNodes{};
    std::optional<std::optional<std::string>> selectedNodeId{};
    std::optional<std::optional<std::string>> programNodeId{};
    std::optional<std::optional<std::string>> programCameraId{};
    std::optional<bool> isTransportRunning{};
    std::optional<std::optional<std::string>> lastError{};
    std::optional<std::vector<CameraLogLine>> logs{};
    std::optional<std::set<std::string>> pendingPairingNodeIds{};
    std::optional<std::vector<LocalCameraQuickPreset>> quickPresets{};
    std::optional<std::optional<std::string>> activePresetId{};
    std::optional<std::vector<CameraPreset>> savedPresets{};
    std::optional<CameraPresetLayoutMode> programLayoutMode{};
    std::optional<ProgramLayoutSlot::Cells> programLayoutSlots{};
    std::optional<ProgramFx> programFx{};
    std::optional<std::int64_t> nowMs{};
    std::optional<std::int64_t> transportReconnectInMs{};
    std::optional<std::string> localAddress{};
    std::optional<std::optional<IncomingPairRequest>> incomingPairRequest{};
    std::optional<std::string> joinToken{};
    std::optional<bool> connectivityHintVisible{};
    std::optional<bool> controllerSeenUnpaired{};
    std::optional<bool> roleChosenThisLaunch{};
    std::optional<bool> nodeCameraOff{};
    std::optional<bool> joinTimedOut{};
    std::optional<bool> pairingTimedOut{};
};

// The camera network and program scene as the camera view model publishes it. Times
// (nowMs, the nodes' lastSeenMs) are on the view model's monotonic clock, so that only
// differences between them mean anything.
struct LocalCameraVmState {
    LocalCameraRole role = LocalCameraRole::off;
    std::string localNodeId;
    std::string localNodeName = "Studio node";
    bool nodeNameConfigured = false;
    std::string pairingCode;
    std::vector<LocalCameraSource> localCameras;
    std::optional<std::string> localActiveCameraId;
    std::optional<std::string> pairedControllerId;
    std::optional<std::string> pairedControllerName;
    std::optional<std::string> pairedControllerToken;
    bool localPreviewEnabled = false;
    bool localLiveEnabled = false;
    bool localCameraOff = false;
    bool localMicEnabled = false;
    RemoteNodeMap remoteNodes;
    std::optional<std::string> selectedNodeId;
    std::optional<std::string> programNodeId;
    std::optional<std::string> programCameraId;
    bool isTransportRunning = false;
    std::optional<std::string> lastError;
    std::vector<CameraLogLine> logs;
    std::set<std::string> pendingPairingNodeIds;
    std::vector<LocalCameraQuickPreset> quickPresets{{0, {}, {}}, {1, {}, {}}};
    std::optional<std::string> activePresetId;
    std::vector<CameraPreset> savedPresets;
    CameraPresetLayoutMode programLayoutMode = CameraPresetLayoutMode::single;
    ProgramLayoutSlot::Cells programLayoutSlots{};
    ProgramFx programFx{};
    std::int64_t nowMs = 0;
    std::int64_t transportReconnectInMs = 0;
    std::string localAddress;
    std::optional<IncomingPairRequest> incomingPairRequest;
    std::string joinToken;
    bool connectivityHintVisible = false;
    bool controllerSeenUnpaired = false;
    bool roleChosenThisLaunch = false;
    bool nodeCameraOff = false;
    bool joinTimedOut = false;
    // Node: a pairing it granted was never confirmed by its Main.
    bool pairingTimedOut = false;
    // No operation sets it; the camera screens pick their hint texts by it.
    bool localNetworkDenied = false;

    LocalCameraVmState copyWith(const LocalCameraVmStateChanges& changes) const;

    // quickPresets, or one empty slot numbered 0 when there are none.
    std::vector<LocalCameraQuickPreset> presetSlots() const;
    // The camera with localActiveCameraId, else the first local camera, else none.
    const LocalCameraSource* localActiveCamera() const;
    bool isPairingWithNode(const std::string& nodeId) const;

    // The Main's own cameras as a node: never stored and never sent.
    static constexpr const char* kLocalMainNodeToken = "local-main-node";
    bool isLocalMainNodeId(const std::optional<std::string>& id) const;
    std::optional<LocalCameraNode> localMainNode() const;
    std::optional<LocalCameraNode> selectedNode() const;
    std::optional<LocalCameraSource> selectedRemoteCamera() const;
    // By address, then id; the local main node first.
    std::vector<LocalCameraNode> visibleNodes() const;
    int pairedNodeCount() const;
    // This device as a node offers itself for pairing: none while no LAN address is known.
    std::optional<LocalCameraPairingTicket> localPairingTicket() const;
    // The Main's invitation to a camera application: only in the main role, with a LAN address
    // and a join token.
    std::optional<ControllerJoinTicket> controllerJoinTicket() const;

    // The quick slot at the index of presetSlots, or an empty slot with that index.
    LocalCameraQuickPreset presetSlot(int index) const;
    // The node on program: the local main node or a remote node, none when gone.
    std::optional<LocalCameraNode> programNode() const;
    // The program node's camera with programCameraId, else its active camera.
    std::optional<LocalCameraSource> programCamera() const;
    // The selected node when it previews and is not live, else the first such visible node,
    // else the selected node.
    std::optional<LocalCameraNode> previewNode() const;
    std::optional<LocalCameraSource> previewCamera() const;
    // Layout cells, counted from 0; none outside 0..2 or for an empty cell.
    std::optional<ProgramLayoutSlot> programLayoutSlot(int index) const;
    std::optional<LocalCameraNode> layoutSlotNode(int index) const;
    std::optional<LocalCameraSource> layoutSlotCamera(int index) const;
    // How many layout cells the program layout mode shows.
    int programLayoutExtraSlots() const;
};

}  // namespace vlm::app
