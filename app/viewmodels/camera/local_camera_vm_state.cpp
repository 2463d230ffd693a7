/*
 * Builds changed copies of the state and answers small lookups on it. copyWith starts from a full
 * copy and overwrites only the fields for which the changes hold a value. The lookups read only
 * the state they are called on and never change it.
 */
#include "viewmodels/camera/local_camera_vm_state.h"

namespace vlm::app {

namespace {

// Replaces the field only when the change holds a value. For a nullable field, T is itself an
// optional, so a change holding an empty inner optional clears the field, while an absent change
// keeps it.
template <typename T>
void take(T& field, const std::optional<T>& change)
{
    if (change)
        field = *change;
}

}  // namespace

LocalCameraVmState LocalCameraVmState::copyWith(const LocalCameraVmStateChanges& changes) const
{
    // A field with no member in the changes, such as localNetworkDenied, is always carried over
    // from this copy unchanged.
    LocalCameraVmState next = *this;
    take(next.role, changes.role);
    take(next.localNodeId, changes.localNodeId);
    take(next.localNodeName, changes.localNodeName);
    take(next.nodeNameConfigured, changes.nodeNameConfigured);
    take(next.pairingCode, changes.pairingCode);
    take(next.localCameras, changes.localCameras);
    take(next.localActiveCameraId, changes.localActiveCameraId);
    take(next.pairedControllerId, changes.pairedControllerId);
    take(next.pairedControllerName, changes.pairedControllerName);
    take(next.pairedControllerToken, changes.pairedControllerToken);
    take(next.localPreviewEnabled, changes.localPreviewEnabled);
    take(next.localLiveEnabled, changes.localLiveEnabled);
    take(next.localCameraOff, changes.localCameraOff);
    take(next.localMicEnabled, changes.localMicEnabled);
    take(next.remoteNodes, changes.remoteNodes);
    take(next.selectedNodeId, changes.selectedNodeId);
    take(next.programNodeId, changes.programNodeId);
    take(next.programCameraId, changes.programCameraId);
    take(next.isTransportRunning, changes.isTransportRunning);
    take(next.lastError, changes.lastError);
    take(next.logs, changes.logs);
    take(next.pendingPairingNodeIds, changes.pendingPairingNodeIds);
    take(next.quickPresets, changes.quickPresets);
    take(next.activePresetId, changes.activePresetId);
    take(next.savedPresets, changes.savedPresets);
    take(next.programLayoutMode, changes.programLayoutMode);
    take(next.programLayoutSlots, changes.programLayoutSlots);
    take(next.programFx, changes.programFx);
    take(next.nowMs, changes.nowMs);
    take(next.transportReconnectInMs, changes.transportReconnectInMs);
    take(next.localAddress, changes.localAddress);
    take(next.incomingPairRequest, changes.incomingPairRequest);
    take(next.joinToken, changes.joinToken);
    take(next.connectivityHintVisible, changes.connectivityHintVisible);
    take(next.controllerSeenUnpaired, changes.controllerSeenUnpaired);
    take(next.roleChosenThisLaunch, changes.roleChosenThisLaunch);
    take(next.nodeCameraOff, changes.nodeCameraOff);
    take(next.joinTimedOut, changes.joinTimedOut);
    take(next.pairingTimedOut, changes.pairingTimedOut);
    return next;
}

std::vector<LocalCameraQuickPreset> LocalCameraVmState::presetSlots() const
{
    // The fallback slot is built on each call and not stored, so callers always get at least one
    // slot while quickPresets stays empty.
    if (!quickPresets.empty())
        return quickPresets;
    return {LocalCameraQuickPreset{0, {}, {}}};
}

const LocalCameraSource* LocalCameraVmState::localActiveCamera() const
{
    // An id that matches none of the cameras, for example one left behind after a camera was
    // removed, falls through to the first camera.
    if (localActiveCameraId) {
        for (const LocalCameraSource& camera : localCameras) {
            if (camera.id == *localActiveCameraId)
                return &camera;
        }
    }
    // The pointer points into localCameras, so it is valid only while that vector is unchanged. It
    // is null only when there are no local cameras.
    return localCameras.empty() ? nullptr : &localCameras.front();
}

bool LocalCameraVmState::isPairingWithNode(const std::string& nodeId) const
{
    // Only membership counts, because pendingPairingNodeIds is a set with no duplicates.
    return pendingPairingNodeIds.count(nodeId) > 0;
}

}  // namespace vlm::app
