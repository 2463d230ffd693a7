// The Main's quick switch slots: assigning, adding and removing them, and one-press preview,
// live and cut of the camera a slot names.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"
#include "viewmodels/camera/quick_preset_rules.h"

#include <QPointer>

#include <algorithm>

namespace vlm::app {

namespace {

// Upper bound on the slot count that addQuickSlot enforces: with 6 slots present, a further add
// only logs and returns.
constexpr std::size_t kQuickSlotLimit = 6;

// True when any entry in the list has exactly this id; an empty list gives false. Used to check
// that a slot's camera exists on the chosen node.
bool nodeHasCamera(const std::vector<LocalCameraSource>& cameras, const std::string& cameraId)
{
    return std::any_of(cameras.begin(), cameras.end(), [&](const auto& camera) { return camera.id == cameraId; });
}

// Turns the zero-based slot index into the one-based number shown in log text, so index 0 reads
// "1".
std::string slotNumber(int index)
{
    return std::to_string(index + 1);
}

}  // namespace

// Runs the edited slot list through sanitizeQuickPresets against the current cameras, local node
// id, remote nodes and clock, then publishes and persists the result. Each slot edit in this file
// ends here.
void LocalCameraViewModel::_publishQuickPresets(const std::vector<LocalCameraQuickPreset>& slotList)
{
    const LocalCameraVmState& current = state();
    _publish(current.copyWith(
        {.quickPresets = sanitizeQuickPresets(current.localCameras, current.localNodeId, _now(), slotList, current.remoteNodes)}));
    _persist();
}

// Re-sanitizes the presets already in state and publishes them. Unlike _publishQuickPresets, it
// takes the time from the stored nowMs rather than _now() and does not persist, so callers call
// _persist themselves.
void LocalCameraViewModel::_applySanitizedQuickPresetsToState()
{
    const LocalCameraVmState& current = state();
    _publish(current.copyWith({.quickPresets = sanitizeQuickPresets(current.localCameras, current.localNodeId, current.nowMs,
                                                                     current.quickPresets, current.remoteNodes)}));
}

// The work runs inside the lambda handed to _afterLoad, which captures the index and both ids by
// value.
void LocalCameraViewModel::setQuickPreset(int index, std::optional<std::string> nodeId, std::optional<std::string> cameraId)
{
    _afterLoad([this, index, nodeId, cameraId]() {
        const LocalCameraVmState& current = state();
        // Edits a copy of the slot list; nothing reaches state unless every check passes and
        // _publishQuickPresets runs.
        std::vector<LocalCameraQuickPreset> slotList = current.presetSlots();
        if (index < 0 || static_cast<std::size_t>(index) >= slotList.size()) {
            _log("Invalid quick preset slot.");
            return;
        }
        auto& slot = slotList[static_cast<std::size_t>(index)];
        // If either id is missing, the slot is emptied but keeps its index; clearQuickPreset
        // relies on this path.
        if (!nodeId || !cameraId) {
            slot = LocalCameraQuickPreset{index, {}, {}};
        } else {
            const std::string node = trimmed(*nodeId);
            const std::string camera = trimmed(*cameraId);
            // Only a non-empty id equal to the local node id is checked against local cameras. Any
            // other id, including an empty one, goes through remote lookup.
            if (node == current.localNodeId && !node.empty()) {
                if (!nodeHasCamera(current.localCameras, camera)) {
                    _log("Cannot assign quick preset: camera not found on this device.");
                    return;
                }
            } else {
                const LocalCameraNode* remote = current.remoteNodes.find(node);
                if (!remote) {
                    _log("Cannot assign quick preset: node not found.");
                    return;
                }
                // A remote node must be known, fresh and list the camera. Each failure logs its
                // own reason and leaves every slot unchanged.
                if (!_isFresh(*remote)) {
                    _log("Cannot assign quick preset: selected node is stale.");
                    return;
                }
                if (!nodeHasCamera(remote->cameras, camera)) {
                    _log("Cannot assign quick preset: selected camera not found.");
                    return;
                }
            }
            // Stores the trimmed ids, so later comparisons with node and camera ids are not thrown
            // off by surrounding whitespace.
            slot = LocalCameraQuickPreset{index, node, camera};
        }
        _publishQuickPresets(slotList);
    });
}

void LocalCameraViewModel::clearQuickPreset(int index)
{
    setQuickPreset(index, std::nullopt, std::nullopt);
}

void LocalCameraViewModel::addQuickSlot()
{
    // New slots are always appended empty, and their index is the old size: with slots 0 to 2
    // present, the new one gets index 3.
    _afterLoad([this]() {
        std::vector<LocalCameraQuickPreset> slotList = state().presetSlots();
        if (slotList.size() >= kQuickSlotLimit) {
            _log("Quick slot limit reached.");
            return;
        }
        slotList.push_back(LocalCameraQuickPreset{static_cast<int>(slotList.size()), {}, {}});
        _publishQuickPresets(slotList);
    });
}

void LocalCameraViewModel::removeQuickSlot(int index)
{
    _afterLoad([this, index]() {
        std::vector<LocalCameraQuickPreset> slotList = state().presetSlots();
        // The last slot is never removed. The count check runs before the index check, so with one
        // slot even a bad index logs this message; with more slots, an out-of-range index returns
        // without a log.
        if (slotList.size() <= 1) {
            _log("At least one quick slot is required.");
            return;
        }
        if (index < 0 || static_cast<std::size_t>(index) >= slotList.size())
            return;
        slotList.erase(slotList.begin() + index);
        _publishQuickPresets(slotList);
    });
}

// Resolves a slot to its node and camera for the one-press actions, or returns nullopt after
// logging. An out-of-range index returns silently, before the role check.
std::optional<LocalCameraViewModel::QuickPresetTarget> LocalCameraViewModel::_quickPresetTarget(int index)
{
    const LocalCameraVmState& current = state();
    if (index < 0 || static_cast<std::size_t>(index) >= current.presetSlots().size())
        return std::nullopt;
    if (current.role != LocalCameraRole::main) {
        _log("Quick preset actions are available in Main mode only.");
        return std::nullopt;
    }
    const LocalCameraQuickPreset slot = current.presetSlot(index);
    if (!slot.isConfigured()) {
        _log("Quick preset " + slotNumber(index) + " is not configured.");
        return std::nullopt;
    }
    const std::string nodeId = trimmed(*slot.nodeId);
    std::optional<LocalCameraNode> node;
    // The local node is matched by plain id equality; remote nodes are matched by map lookup.
    if (nodeId == current.localNodeId) {
        node = current.localMainNode();
    } else if (const LocalCameraNode* remote = current.remoteNodes.find(nodeId)) {
        node = *remote;
    }
    // If a slot points at a node or camera that no longer exists, presets are re-sanitized and
    // persisted before the call refuses, so state catches up with the missing target.
    if (!node) {
        _log("Quick preset " + slotNumber(index) + ": node not found.");
        _applySanitizedQuickPresetsToState();
        _persist();
        return std::nullopt;
    }
    const std::string cameraId = trimmed(*slot.cameraId);
    // For the local main node, the camera is looked up in localCameras rather than in the node
    // value built by localMainNode.
    const std::vector<LocalCameraSource>& cameras = current.isLocalMainNodeId(nodeId) ? current.localCameras : node->cameras;
    const auto camera = std::find_if(cameras.begin(), cameras.end(), [&](const auto& item) { return item.id == cameraId; });
    if (camera == cameras.end()) {
        _log("Quick preset " + slotNumber(index) + ": camera not found.");
        _applySanitizedQuickPresetsToState();
        _persist();
        return std::nullopt;
    }
    return QuickPresetTarget{slot, *node, *camera};
}

// Counts as live only when the program node id and the program camera id both match this target.
bool LocalCameraViewModel::_isQuickPresetCurrentlyLive(const LocalCameraNode& node, const LocalCameraSource& camera) const
{
    const LocalCameraVmState& current = state();
    const std::optional<LocalCameraSource> programCamera = current.programCamera();
    return current.programNodeId == node.id && programCamera && programCamera->id == camera.id;
}

// For the local node, this needs preview on, local live off and a matching active camera. For a
// remote node, the preview node and its camera must match, that node must have preview on, and the
// target node must not be live.
bool LocalCameraViewModel::_isQuickPresetCurrentlyPreviewing(const LocalCameraNode& node,
                                                             const LocalCameraSource& camera) const
{
    const LocalCameraVmState& current = state();
    if (current.isLocalMainNodeId(node.id)) {
        const LocalCameraSource* active = current.localActiveCamera();
        return current.localPreviewEnabled && !current.localLiveEnabled && active && active->id == camera.id;
    }
    const std::optional<LocalCameraNode> previewing = current.previewNode();
    const std::optional<LocalCameraSource> previewCamera = current.previewCamera();
    return previewing && previewing->id == node.id && previewing->previewEnabled && !node.liveEnabled && previewCamera
        && previewCamera->id == camera.id;
}

// Toggles preview: if the slot's camera is already previewing, request becomes false and the
// preview is stopped.
QCoro::Task<> LocalCameraViewModel::runQuickPresetPreview(int index)
{
    const std::optional<QuickPresetTarget> target = _quickPresetTarget(index);
    if (!target)
        co_return;
    const LocalCameraNode node = target->node;
    const std::string cameraId = target->camera.id;
    const bool request = !_isQuickPresetCurrentlyPreviewing(node, target->camera);
    // For the local node, the slot's camera becomes active and the own node is selected before
    // preview is switched.
    if (state().isLocalMainNodeId(node.id)) {
        _publish(state().copyWith({.localActiveCameraId = cameraId, .selectedNodeId = state().localNodeId}));
        co_await _setLocalMainPreview(request);
        co_return;
    }
    if (!node.isPaired) {
        _log("Cannot start preview on " + node.name + ": not paired.");
        co_return;
    }
    if (!_isFresh(node)) {
        _log("Cannot start preview on " + node.name + ": node is stale.");
        co_return;
    }
    // The guard catches the view model being destroyed during the camera switch. The preview
    // command is sent only after the selection has completed.
    QPointer<LocalCameraViewModel> self(this);
    co_await selectRemoteCamera(node.id, cameraId);
    if (!self || _disposed)
        co_return;
    co_await setRemotePreview(node.id, request);
}

// Toggles live the same way: a second press on the camera already on program stops it.
QCoro::Task<> LocalCameraViewModel::runQuickPresetLive(int index)
{
    const std::optional<QuickPresetTarget> target = _quickPresetTarget(index);
    if (!target)
        co_return;
    const LocalCameraNode node = target->node;
    const std::string cameraId = target->camera.id;
    // Device cameras pass without a URL; every other kind needs a non-blank streamUrl.
    if (target->camera.kind != LocalCameraSourceKind::deviceCamera && isBlank(target->camera.streamUrl)) {
        _log("Cannot start live for " + node.name + ": selected camera has no stream source.");
        co_return;
    }
    const bool request = !_isQuickPresetCurrentlyLive(node, target->camera);
    if (state().isLocalMainNodeId(node.id)) {
        _publish(state().copyWith({.localActiveCameraId = cameraId, .selectedNodeId = state().localNodeId}));
        co_await _setLocalMainLive(request);
        co_return;
    }
    if (!node.isPaired) {
        _log("Cannot start live on " + node.name + ": not paired.");
        co_return;
    }
    if (!_isFresh(node)) {
        _log("Cannot start live on " + node.name + ": node is stale.");
        co_return;
    }
    QPointer<LocalCameraViewModel> self(this);
    co_await selectRemoteCamera(node.id, cameraId);
    if (!self || _disposed)
        co_return;
    co_await setRemoteLive(node.id, request);
}

// A cut needs the slot's camera to be the one previewing; it then hands the slot's node to
// cutToProgram.
QCoro::Task<> LocalCameraViewModel::cutQuickPreset(int index)
{
    const std::optional<QuickPresetTarget> target = _quickPresetTarget(index);
    if (!target)
        co_return;
    if (!_isQuickPresetCurrentlyPreviewing(target->node, target->camera)) {
        _log("Cannot cut quick preset " + slotNumber(index) + ": preview is not running.");
        co_return;
    }
    co_await cutToProgram(target->node.id);
}

// Promotes a previewing node to live. Unknown or unpaired remote nodes, and a missing local node,
// return without a log; a node without preview logs and returns.
QCoro::Task<> LocalCameraViewModel::cutToProgram(std::string nodeId)
{
    const LocalCameraVmState& current = state();
    if (current.isLocalMainNodeId(nodeId)) {
        const std::optional<LocalCameraNode> own = current.localMainNode();
        if (!own)
            co_return;
        if (!own->previewEnabled) {
            _log("Cannot cut to program for " + own->name + ": preview is not running.");
            co_return;
        }
        co_await _setLocalMainLive(true);
        co_return;
    }
    const LocalCameraNode* node = current.remoteNodes.find(nodeId);
    if (!node || !node->isPaired)
        co_return;
    if (!node->previewEnabled) {
        _log("Cannot cut to program for " + node->name + ": preview is not running.");
        co_return;
    }
    co_await setRemoteLive(nodeId, true);
}

}  // namespace vlm::app
