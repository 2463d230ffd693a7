#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <bitset>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vlm::app {

// The fields of the camera state, one per member of LocalCameraVmState, in its order.
enum class LocalCameraField {
    role,
    localNodeId,
    localNodeName,
    nodeNameConfigured,
    pairingCode,
    localCameras,
    localActiveCameraId,
    pairedControllerId,
    pairedControllerName,
    pairedControllerToken,
    localPreviewEnabled,
    localLiveEnabled,
    localCameraOff,
    localMicEnabled,
    remoteNodes,
    selectedNodeId,
    programNodeId,
    programCameraId,
    isTransportRunning,
    lastError,
    logs,
    pendingPairingNodeIds,
    quickPresets,
    activePresetId,
    savedPresets,
    programLayoutMode,
    programLayoutSlots,
    programFx,
    nowMs,
    transportReconnectInMs,
    localAddress,
    incomingPairRequest,
    joinToken,
    connectivityHintVisible,
    controllerSeenUnpaired,
    roleChosenThisLaunch,
    nodeCameraOff,
    joinTimedOut,
    pairingTimedOut,
    localNetworkDenied,
};

constexpr std::size_t kLocalCameraFieldCount = static_cast<std::size_t>(LocalCameraField::localNetworkDenied) + 1;

// A set of camera state fields: what a publication changed, or what a widget reads.
class LocalCameraFieldSet {
public:
    LocalCameraFieldSet() = default;
    LocalCameraFieldSet(std::initializer_list<LocalCameraField> fields);

    // The fields whose values differ between before and after.
    static LocalCameraFieldSet between(const LocalCameraVmState& before, const LocalCameraVmState& after);

    bool contains(LocalCameraField field) const { return _bits.test(static_cast<std::size_t>(field)); }
    bool intersects(const LocalCameraFieldSet& other) const { return (_bits & other._bits).any(); }
    bool isEmpty() const { return _bits.none(); }
    // Whether every field of this set is one of other's.
    bool isWithin(const LocalCameraFieldSet& other) const { return (_bits & ~other._bits).none(); }
    // The members' names, in the state's order.
    std::vector<std::string_view> names() const;

    bool operator==(const LocalCameraFieldSet&) const = default;

private:
    std::bitset<kLocalCameraFieldCount> _bits;
};

}  // namespace vlm::app
