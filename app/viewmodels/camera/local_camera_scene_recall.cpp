// Recalling a saved scene: applying its setup, starting it live or on preview, stopping what
// its slots show, and switching the studio camera off or on for it.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/scene_look.h"
#include "viewmodels/camera/quick_preset_rules.h"

#include <QPointer>

#include <algorithm>

namespace vlm::app {

namespace {

// Linear search of savedPresets by id, returning a pointer into the current state's list or
// nullptr; callers that await or publish afterwards copy the preset first, as _startPreset and
// stopAllInPreset do.
const CameraPreset* findPreset(const LocalCameraVmState& state, const std::string& presetId)
{
    const auto found = std::find_if(state.savedPresets.begin(), state.savedPresets.end(),
                                    [&presetId](const auto& preset) { return preset.id == presetId; });
    return found == state.savedPresets.end() ? nullptr : &*found;
}

// True only when both ids are present and non-empty; stopAllInPreset skips every other slot, so a
// half-filled slot is never stopped.
bool namesNodeAndCamera(const CameraPresetSlot& slot)
{
    return slot.nodeId && !slot.nodeId->empty() && slot.cameraId && !slot.cameraId->empty();
}

}  // namespace

// Turns a saved scene into the live quick-preset slots and marks it active, in one publish
// followed by a persist; an unknown id changes nothing. With restoreLook, the scene's layout and
// fx replace the program look, but only if the scene has an fx of its own.
void LocalCameraViewModel::_applyPresetQuickly(const std::string& presetId, bool aspectLocked, bool restoreLook)
{
    const LocalCameraVmState& current = state();
    const CameraPreset* preset = findPreset(current, presetId);
    if (!preset)
        return;
    std::vector<LocalCameraQuickPreset> slotList;
    for (const CameraPresetSlot& slot : preset->sceneSlots)
        slotList.push_back(LocalCameraQuickPreset{static_cast<int>(slotList.size()), slot.nodeId, slot.cameraId});
    // A scene with no slots still gives one empty slot 0, so the quick-preset list handed to
    // sanitizeQuickPresets is never empty.
    if (slotList.empty())
        slotList.push_back(LocalCameraQuickPreset{0, {}, {}});
    LocalCameraVmStateChanges changes{
        .quickPresets = sanitizeQuickPresets(current.localCameras, current.localNodeId, _now(), slotList,
                                             current.remoteNodes),
        .activePresetId = std::optional<std::string>(preset->id),
    };
    // Layout mode and cells are only restored together with the fx; a scene without fx leaves the
    // current layout as it is.
    if (restoreLook && preset->fx) {
        changes.programLayoutMode = preset->layoutMode;
        if (preset->layoutSlots) {
            // Cells start empty and take saved cells by position up to the fixed cell count: a
            // shorter saved list leaves the tail empty, and a longer one is cut.
            ProgramLayoutSlot::Cells cells{};
            for (std::size_t i = 0; i < cells.size() && i < preset->layoutSlots->size(); ++i)
                cells[i] = (*preset->layoutSlots)[i];
            changes.programLayoutSlots = cells;
        }
        changes.programFx = sceneFxRestore(current.programFx, *preset->fx, aspectLocked);
    }
    _publish(current.copyWith(changes));
    _persist();
}

// Takes the preset by value because the coroutine keeps running across awaits and its caller
// passes an element of the state list. A scene with the camera on just switches the local main
// camera back on if it is off. A scene with the camera off first stops a live remote program node,
// then turns the local main camera off.
QCoro::Task<> LocalCameraViewModel::_applyPresetCameraState(CameraPreset preset)
{
    if (!preset.cameraOff) {
        if (state().localCameraOff)
            setLocalMainCameraOff(false);
        co_return;
    }
    const std::optional<std::string> programNodeId = state().programNodeId;
    if (programNodeId && !state().isLocalMainNodeId(programNodeId)) {
        const LocalCameraNode* node = state().remoteNodes.find(*programNodeId);
        if (node && node->liveEnabled) {
            // The QPointer and _disposed check after the await stop the coroutine from touching a
            // destroyed or disposed view model.
            QPointer<LocalCameraViewModel> self(this);
            co_await setRemoteLive(*programNodeId, false);
            if (!self || _disposed)
                co_return;
        }
    }
    setLocalMainCameraOff(true);
}

// Puts one scene source on air. The local main node takes the camera as its active camera, becomes
// the selected node and goes live. A remote node must be paired and fresh; its camera is selected
// before live is set, and the disposal check sits between the two awaits. Missing ids end the task
// silently, while an unusable node is logged.
QCoro::Task<> LocalCameraViewModel::_cutPresetSourceLive(CameraPresetSlot source)
{
    if (!source.nodeId || source.nodeId->empty() || !source.cameraId)
        co_return;
    const std::string nodeId = *source.nodeId;
    const std::string cameraId = *source.cameraId;
    if (state().isLocalMainNodeId(nodeId)) {
        _publish(state().copyWith({.localActiveCameraId = cameraId, .selectedNodeId = state().localNodeId}));
        co_await _setLocalMainLive(true);
        co_return;
    }
    const LocalCameraNode* node = state().remoteNodes.find(nodeId);
    if (!node || !node->isPaired) {
        _log("Scene source: node unavailable.");
        co_return;
    }
    if (!_isFresh(*node)) {
        _log("Scene source: " + node->name + " is stale.");
        co_return;
    }
    QPointer<LocalCameraViewModel> self(this);
    co_await selectRemoteCamera(nodeId, cameraId);
    if (!self || _disposed)
        co_return;
    co_await setRemoteLive(nodeId, true);
}

// Preview counterpart of _cutPresetSourceLive with the same order of steps, except that an
// unpaired or stale remote node is skipped without a log line.
QCoro::Task<> LocalCameraViewModel::_previewPresetSource(CameraPresetSlot source)
{
    if (!source.nodeId || source.nodeId->empty() || !source.cameraId)
        co_return;
    const std::string nodeId = *source.nodeId;
    const std::string cameraId = *source.cameraId;
    if (state().isLocalMainNodeId(nodeId)) {
        _publish(state().copyWith({.localActiveCameraId = cameraId, .selectedNodeId = state().localNodeId}));
        co_await _setLocalMainPreview(true);
        co_return;
    }
    const LocalCameraNode* node = state().remoteNodes.find(nodeId);
    if (!node || !node->isPaired || !_isFresh(*node))
        co_return;
    QPointer<LocalCameraViewModel> self(this);
    co_await selectRemoteCamera(nodeId, cameraId);
    if (!self || _disposed)
        co_return;
    co_await setRemotePreview(nodeId, true);
}

// Once loading is done, pending autosave is flushed so look changes still go to the previously
// active scene before the switch. The camera-state task is not awaited here. Autosave is armed
// afterwards, so later look changes are carried into this scene.
void LocalCameraViewModel::applyPreset(std::string presetId, bool aspectLocked)
{
    _afterLoad([this, presetId, aspectLocked]() {
        _flushSceneAutoSave();
        _applyPresetQuickly(presetId, aspectLocked, true);
        if (const CameraPreset* preset = findPreset(state(), presetId))
            _applyPresetCameraState(*preset);
        _sceneAutoSaveArmed = true;
    });
}

QCoro::Task<> LocalCameraViewModel::startPresetLive(std::string presetId, bool aspectLocked)
{
    co_await _startPreset(std::move(presetId), aspectLocked, true);
}

QCoro::Task<> LocalCameraViewModel::startPresetPreview(std::string presetId, bool aspectLocked)
{
    co_await _startPreset(std::move(presetId), aspectLocked, false);
}

// In Main role only, and serialized with other recalls and stopAllInPreset by _recallTurns. The
// scene is applied and its camera state settled first. A scene with the camera off starts nothing
// further. A configured program source wins over the slots: only that source is cut or previewed.
// Otherwise each configured slot runs in order, each awaited before the next.
QCoro::Task<> LocalCameraViewModel::_startPreset(std::string presetId, bool aspectLocked, bool isLive)
{
    QPointer<LocalCameraViewModel> self(this);
    // Two recalls must not interleave their commands: each waits for the one before.
    TurnQueue::Turn turn = co_await _recallTurns.waitTurn();
    if (!self || _disposed)
        co_return;
    if (state().role != LocalCameraRole::main) {
        _log("Preset actions are available in Main mode only.");
        co_return;
    }
    const CameraPreset* found = findPreset(state(), presetId);
    if (!found) {
        _log(isLive ? "Cannot start preset live: not found." : "Cannot start preset preview: not found.");
        co_return;
    }
    // Copied because the awaits below publish new states, and the pointer into the old list cannot
    // be relied on across them.
    const CameraPreset preset = *found;
    _flushSceneAutoSave();
    _applyPresetQuickly(presetId, aspectLocked, true);
    _sceneAutoSaveArmed = true;
    co_await _applyPresetCameraState(preset);
    if (!self || _disposed || preset.cameraOff)
        co_return;
    if (preset.programSource && preset.programSource->isConfigured()) {
        if (isLive)
            co_await _cutPresetSourceLive(*preset.programSource);
        else
            co_await _previewPresetSource(*preset.programSource);
        co_return;
    }
    // The index passed is the slot's position in sceneSlots, the same numbering
    // _applyPresetQuickly gave the quick presets; unconfigured slots are skipped but keep their
    // numbers.
    for (std::size_t i = 0; i < preset.sceneSlots.size(); ++i) {
        if (!preset.sceneSlots[i].isConfigured())
            continue;
        if (isLive)
            co_await runQuickPresetLive(static_cast<int>(i));
        else
            co_await runQuickPresetPreview(static_cast<int>(i));
        if (!self || _disposed)
            co_return;
    }
}

// Takes a turn in the same queue as recalls, applies the scene's slots without its look, then
// stops live and preview on every node the slots name. Freshness of every remote node is judged
// against one start time taken before the loop. Quick presets are sanitized again and persisted at
// the end.
QCoro::Task<> LocalCameraViewModel::stopAllInPreset(std::string presetId)
{
    QPointer<LocalCameraViewModel> self(this);
    TurnQueue::Turn turn = co_await _recallTurns.waitTurn();
    if (!self || _disposed)
        co_return;
    if (state().role != LocalCameraRole::main) {
        _log("Preset actions are available in Main mode only.");
        co_return;
    }
    const CameraPreset* found = findPreset(state(), presetId);
    if (!found) {
        _log("Cannot stop preset: not found.");
        co_return;
    }
    const CameraPreset preset = *found;
    _applyPresetQuickly(presetId, false, false);
    const std::int64_t startedMs = _now();
    for (const CameraPresetSlot& slot : preset.sceneSlots) {
        if (!namesNodeAndCamera(slot))
            continue;
        const std::string nodeId = *slot.nodeId;
        // Role and local node id are read again on each pass because the awaits of earlier slots
        // may have published a new state.
        if (state().role == LocalCameraRole::main && nodeId == state().localNodeId) {
            if (state().localLiveEnabled)
                co_await _setLocalMainLive(false);
            if (!self || _disposed)
                co_return;
            if (state().localPreviewEnabled)
                co_await _setLocalMainPreview(false);
            if (!self || _disposed)
                co_return;
            continue;
        }
        const LocalCameraNode* remote = state().remoteNodes.find(nodeId);
        // Remote nodes that are unpaired, not fresh at the start time, or without a pair token are
        // skipped rather than sent commands.
        if (!remote || !remote->isPaired || !isNodeFresh(*remote, startedMs) || !remote->hasPairToken())
            continue;
        // Copied so the flags and the node passed to both commands stay those seen before the
        // first await.
        const LocalCameraNode node = *remote;
        if (node.liveEnabled)
            co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setLive, "stop live on", node, std::string(), false);
        if (!self || _disposed)
            co_return;
        if (node.previewEnabled)
            co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setPreview, "stop preview on", node, std::string(),
                                            false);
        if (!self || _disposed)
            co_return;
    }
    _applySanitizedQuickPresetsToState();
    _persist();
    _log("Stopped all in preset \"" + preset.name + "\".");
}

// After load, the flag is changed on a copy of the list, published and persisted. Only when the
// scene is the active one does it act at once: off runs the scene's camera state, while on turns
// the local camera on and cuts a configured program source live. Neither task is awaited.
void LocalCameraViewModel::setPresetCameraOff(std::string presetId, bool off)
{
    _afterLoad([this, presetId, off]() {
        const LocalCameraVmState& current = state();
        const auto position = std::find_if(current.savedPresets.begin(), current.savedPresets.end(),
                                           [&presetId](const auto& preset) { return preset.id == presetId; });
        if (position == current.savedPresets.end())
            return;
        std::vector<CameraPreset> presets = current.savedPresets;
        CameraPreset& updated = presets[static_cast<std::size_t>(position - current.savedPresets.begin())];
        updated = updated.copyWith({.cameraOff = off});
        // Copied before publish, because `updated` refers into the vector that is moved into the
        // new state.
        const CameraPreset scene = updated;
        _publish(current.copyWith({.savedPresets = std::move(presets)}));
        _persist();
        _log("Scene \"" + scene.name + "\" camera turned " + (off ? "off." : "on."));
        if (state().activePresetId != scene.id)
            return;
        if (off) {
            _applyPresetCameraState(scene);
        } else {
            setLocalMainCameraOff(false);
            if (scene.programSource && scene.programSource->isConfigured())
                _cutPresetSourceLive(*scene.programSource);
        }
    });
}

}  // namespace vlm::app
