// The scene library: save, update, rename, duplicate, delete and reorder saved scenes, and the
// autosave that carries later look changes into the active scene while it is bound to it.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"
#include "models/camera/scene_library_rules.h"
#include "models/camera/scene_look.h"

#include <QUuid>

#include <algorithm>

namespace vlm::app {

namespace {

// A fresh random UUID as text without braces, so scene ids do not collide with existing ones.
std::string newSceneId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Index of the scene with this id, or nullopt when absent; the index is only meaningful for the
// list it was taken from.
std::optional<std::size_t> presetPosition(const std::vector<CameraPreset>& presets, const std::string& id)
{
    const auto found = std::find_if(presets.begin(), presets.end(), [&id](const auto& preset) { return preset.id == id; });
    if (found == presets.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - presets.begin());
}

// A scene is worth saving if it has any configured slot, a program source, a layout cell holding
// an image or camera, a non-single layout, the camera off, or an fx with content. A default,
// untouched state yields false, and savePreset refuses it.
bool hasAnythingToSave(const CameraPreset& preset)
{
    const bool hasProgramSource = preset.programSource && preset.programSource->isConfigured();
    const bool hasFilledCell = preset.layoutSlots
        && std::any_of(preset.layoutSlots->begin(), preset.layoutSlots->end(),
                       [](const auto& cell) { return cell && (cell->isImage() || cell->isCamera()); });
    return preset.hasAnyConfigured() || hasProgramSource || hasFilledCell
        || preset.layoutMode != CameraPresetLayoutMode::single || preset.cameraOff
        || (preset.fx && sceneFxHasContent(*preset.fx));
}

// Quotes the name and ends the sentence for log lines: Intro becomes "Intro".
std::string quotedName(const std::string& name)
{
    return "\"" + name + "\".";
}

}  // namespace

// Snapshots the current program into a scene. A program source is kept only when the program node
// id is non-empty and a program camera resolves. The fx and all layout cells are always set, so
// every scene built here has a look of its own.
CameraPreset LocalCameraViewModel::_presetFromState(std::string id, std::string name) const
{
    const LocalCameraVmState& current = state();
    CameraPreset preset;
    preset.id = std::move(id);
    preset.name = std::move(name);
    for (const LocalCameraQuickPreset& slot : current.presetSlots())
        preset.sceneSlots.push_back(CameraPresetSlot{slot.nodeId, slot.cameraId});
    preset.layoutMode = current.programLayoutMode;
    const std::optional<LocalCameraSource> programCamera = current.programCamera();
    if (current.programNodeId && !current.programNodeId->empty() && programCamera)
        preset.programSource = CameraPresetSlot{current.programNodeId, programCamera->id};
    preset.fx = sceneFxSnapshot(current.programFx);
    preset.layoutSlots.emplace(current.programLayoutSlots.begin(), current.programLayoutSlots.end());
    preset.cameraOff = current.localCameraOff;
    return preset;
}

bool LocalCameraViewModel::savePreset(std::string name)
{
    std::string presetName = trimmed(name);
    if (presetName.empty())
        presetName = "Preset " + std::to_string(state().savedPresets.size() + 1);
    // The snapshot is taken now from the current state, although it is added to the list only
    // after loading.
    const CameraPreset preset = _presetFromState(newSceneId(), presetName);
    if (!hasAnythingToSave(preset)) {
        _log("Cannot save preset: nothing to save.");
        return false;
    }
    // true is returned before the scene is stored; the scene becomes active with autosave
    // disarmed.
    _afterLoad([this, preset]() {
        _flushSceneAutoSave();
        std::vector<CameraPreset> presets = state().savedPresets;
        presets.push_back(preset);
        _publish(state().copyWith({.activePresetId = preset.id, .savedPresets = std::move(presets)}));
        _sceneAutoSaveArmed = false;
        _persist();
        _log("Saved preset " + quotedName(preset.name));
    });
    return true;
}

// Overwrites a scene with the current program look while keeping its id and name, then makes it
// active with autosave armed. The snapshot is taken now, but it is written only after load.
bool LocalCameraViewModel::updatePreset(std::string presetId)
{
    const std::optional<std::size_t> position = presetPosition(state().savedPresets, presetId);
    if (!position)
        return false;
    const CameraPreset& stored = state().savedPresets[*position];
    const CameraPreset replacement = _presetFromState(stored.id, stored.name);
    _afterLoad([this, replacement]() {
        _flushSceneAutoSave();
        // The position is looked up again inside the callback because the list may have changed
        // before it runs; a scene deleted meanwhile is left deleted.
        const std::optional<std::size_t> now = presetPosition(state().savedPresets, replacement.id);
        if (!now)
            return;
        std::vector<CameraPreset> presets = state().savedPresets;
        presets[*now] = replacement;
        _publish(state().copyWith({.activePresetId = replacement.id, .savedPresets = std::move(presets)}));
        _sceneAutoSaveArmed = true;
        _persist();
        _log("Updated preset " + quotedName(replacement.name));
    });
    return true;
}

void LocalCameraViewModel::renamePreset(std::string presetId, std::string name)
{
    // A name that is blank after trimming, or an unknown id, leaves the list unchanged.
    _afterLoad([this, presetId, name]() {
        const std::string newName = trimmed(name);
        if (newName.empty() || !presetPosition(state().savedPresets, presetId))
            return;
        std::vector<CameraPreset> presets = state().savedPresets;
        for (CameraPreset& preset : presets) {
            if (preset.id == presetId)
                preset = preset.copyWith({.name = newName});
        }
        _publish(state().copyWith({.savedPresets = std::move(presets)}));
        _persist();
        _log("Renamed preset to " + quotedName(newName));
    });
}

// The copy goes right after its source with a fresh id, a name made unique by uniquePresetName,
// and the camera on. It becomes the active scene with autosave disarmed. The flush comes first, so
// pending look changes land in the previous active scene.
void LocalCameraViewModel::duplicatePreset(std::string presetId)
{
    _afterLoad([this, presetId]() {
        _flushSceneAutoSave();
        const std::optional<std::size_t> position = presetPosition(state().savedPresets, presetId);
        if (!position)
            return;
        std::vector<CameraPreset> presets = state().savedPresets;
        const CameraPreset source = presets[*position];
        CameraPreset copy = source;
        copy.id = newSceneId();
        copy.name = uniquePresetName(presets, source.name + " copy");
        copy.cameraOff = false;
        presets.insert(presets.begin() + static_cast<std::ptrdiff_t>(*position) + 1, copy);
        _publish(state().copyWith({.activePresetId = copy.id, .savedPresets = std::move(presets)}));
        _sceneAutoSaveArmed = false;
        _persist();
        _log("Duplicated preset " + quotedName(source.name));
    });
}

void LocalCameraViewModel::deletePreset(std::string presetId)
{
    _afterLoad([this, presetId]() {
        const LocalCameraVmState& current = state();
        if (!presetPosition(current.savedPresets, presetId))
            return;
        std::vector<CameraPreset> presets = current.savedPresets;
        std::erase_if(presets, [&presetId](const auto& preset) { return preset.id == presetId; });
        // Deleting the active scene clears activePresetId, so autosave has no target until another
        // scene is applied or saved.
        const bool wasActive = current.activePresetId == presetId;
        LocalCameraVmStateChanges changes{.savedPresets = std::move(presets)};
        if (wasActive)
            changes.activePresetId = std::optional<std::string>();
        _publish(current.copyWith(changes));
        _persist();
        _log("Deleted preset.");
    });
}

void LocalCameraViewModel::reorderSavedPreset(int oldIndex, int newIndex)
{
    _afterLoad([this, oldIndex, newIndex]() {
        std::vector<CameraPreset> presets = state().savedPresets;
        // reorderTarget decides whether the move is valid and where the scene lands after it has
        // been erased; nullopt leaves the order as it is.
        const std::optional<std::size_t> target = reorderTarget(oldIndex, newIndex, presets.size());
        if (!target)
            return;
        CameraPreset moved = presets[static_cast<std::size_t>(oldIndex)];
        presets.erase(presets.begin() + oldIndex);
        presets.insert(presets.begin() + static_cast<std::ptrdiff_t>(*target), std::move(moved));
        _publish(state().copyWith({.savedPresets = std::move(presets)}));
        _persist();
    });
}

// Autosave is only scheduled when it is armed and the active id still names a saved scene; each
// call starts the timer again with kSceneAutoSaveDelay.
void LocalCameraViewModel::_scheduleSceneAutoSave()
{
    const LocalCameraVmState& current = state();
    if (!_sceneAutoSaveArmed || !current.activePresetId || !presetPosition(current.savedPresets, *current.activePresetId))
        return;
    _sceneAutoSaveTimer.start(kSceneAutoSaveDelay);
}

// Runs a pending autosave at once instead of waiting for the timer. Callers flush before changing
// the active scene, so the pending look lands in the scene it was made in. With no timer running,
// nothing happens.
void LocalCameraViewModel::_flushSceneAutoSave()
{
    if (!_sceneAutoSaveTimer.isActive())
        return;
    _sceneAutoSaveTimer.stop();
    const std::optional<std::string> active = state().activePresetId;
    if (active && presetPosition(state().savedPresets, *active))
        _autoSaveSceneLook(*active);
}

// Writes the current layout mode, layout cells and fx into the scene. Slots, name, program source
// and camera flag are left untouched.
void LocalCameraViewModel::_autoSaveSceneLook(const std::string& presetId)
{
    const LocalCameraVmState& current = state();
    const std::optional<std::size_t> position = presetPosition(current.savedPresets, presetId);
    if (!position)
        return;
    std::vector<CameraPreset> presets = current.savedPresets;
    const CameraPreset& stored = presets[*position];
    ProgramFx look = sceneFxSnapshot(current.programFx);
    // Output settings belong to the scene once it has a look of its own.
    if (stored.fx)
        look = look.copyWith({.videoOutEnabled = stored.fx->videoOutEnabled,
                              .aspect = stored.fx->aspect,
                              .captureTarget = stored.fx->captureTarget});
    presets[*position] = stored.copyWith({
        .layoutMode = current.programLayoutMode,
        .fx = look,
        .layoutSlots = std::vector<std::optional<ProgramLayoutSlot>>(current.programLayoutSlots.begin(),
                                                                     current.programLayoutSlots.end()),
    });
    _publish(current.copyWith({.savedPresets = std::move(presets)}));
    _persist();
}

}  // namespace vlm::app
