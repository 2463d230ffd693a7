// Changes to the program look, its layout mode and layout cells; look and layout changes flow
// into the active scene through the autosave, the graphics lists and pictures do not.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"
#include "models/camera/scene_library_rules.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// Accepts only 0 to kCellCount-1. The negative check runs before the cast, so -1 is refused
// instead of wrapping to a huge size_t.
bool isCellIndex(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < ProgramLayoutSlot::kCellCount;
}

}  // namespace

// Every program change is published and persisted. Only a change with isLookChange set also
// schedules the scene autosave.
void LocalCameraViewModel::_publishProgramChange(const LocalCameraVmState& next, bool isLookChange)
{
    _publish(next);
    _persist();
    if (isLookChange)
        _scheduleSceneAutoSave();
}

// Replaces the whole program look. An equal value returns early, which avoids a persist and an
// autosave.
void LocalCameraViewModel::setProgramFx(ProgramFx fx)
{
    _afterLoad([this, fx]() {
        if (fx == state().programFx)
            return;
        _publishProgramChange(state().copyWith({.programFx = fx}), true);
    });
}

// Applies partial changes on top of the current look, and returns early when nothing differs.
void LocalCameraViewModel::changeProgramFx(ProgramFxChanges changes)
{
    _afterLoad([this, changes]() {
        ProgramFx fx = state().programFx.copyWith(changes);
        if (fx == state().programFx)
            return;
        _publishProgramChange(state().copyWith({.programFx = std::move(fx)}), true);
    });
}

// The capture target is saved but does not count as a look change, so the scene autosave is not
// scheduled.
void LocalCameraViewModel::setCaptureTarget(ProgramCaptureTarget target)
{
    _afterLoad([this, target]() {
        const ProgramFx& fx = state().programFx;
        if (fx.captureTarget == target)
            return;
        _publishProgramChange(state().copyWith({.programFx = fx.copyWith({.captureTarget = target})}), false);
    });
}

// Appends as given, with no check on duplicate ids. A repeated id gives two entries, and the by-id
// calls below then act on both.
void LocalCameraViewModel::addLowerThird(ProgramLowerThird lowerThird)
{
    _afterLoad([this, lowerThird]() {
        std::vector<ProgramLowerThird> list = state().programFx.lowerThirds;
        list.push_back(lowerThird);
        _publishProgramChange(state().copyWith({.programFx = state().programFx.copyWith({.lowerThirds = list})}), false);
    });
}

// Sets shown on every entry with this id. An unknown id leaves the list unchanged, but it is still
// published and persisted.
void LocalCameraViewModel::updateLowerThird(std::string id, bool shown)
{
    _afterLoad([this, id, shown]() {
        std::vector<ProgramLowerThird> list = state().programFx.lowerThirds;
        for (ProgramLowerThird& item : list) {
            if (item.id == id)
                item = item.copyWith({.shown = shown});
        }
        _publishProgramChange(state().copyWith({.programFx = state().programFx.copyWith({.lowerThirds = list})}), false);
    });
}

void LocalCameraViewModel::replaceLowerThird(ProgramLowerThird lowerThird)
{
    _afterLoad([this, lowerThird]() {
        std::vector<ProgramLowerThird> list = state().programFx.lowerThirds;
        // Replaces every entry with the same id. When none matches, the lower third is not added.
        std::replace_if(list.begin(), list.end(), [&](const auto& item) { return item.id == lowerThird.id; }, lowerThird);
        _publishProgramChange(state().copyWith({.programFx = state().programFx.copyWith({.lowerThirds = list})}), false);
    });
}

void LocalCameraViewModel::removeLowerThird(std::string id)
{
    _afterLoad([this, id]() {
        std::vector<ProgramLowerThird> list = state().programFx.lowerThirds;
        std::erase_if(list, [&id](const auto& item) { return item.id == id; });
        _publishProgramChange(state().copyWith({.programFx = state().programFx.copyWith({.lowerThirds = list})}), false);
    });
}

// The path is trimmed, and an empty path is ignored. The new overlay gets a fresh random id, the
// value from nextImageOverlayOffset for the current list in two fields, 0.3, and true.
void LocalCameraViewModel::addImageOverlay(std::string path)
{
    _afterLoad([this, path]() {
        const std::string picture = trimmed(path);
        if (picture.empty())
            return;
        std::vector<ProgramImageOverlay> list = state().programFx.imageOverlays;
        const double offset = nextImageOverlayOffset(list);
        list.push_back(ProgramImageOverlay{QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(), picture,
                                           offset, offset, 0.3, true});
        _publishProgramChange(state().copyWith({.programFx = state().programFx.copyWith({.imageOverlays = list})}),
                              false);
    });
}

void LocalCameraViewModel::setImageOverlayShown(std::string id, bool shown)
{
    _afterLoad([this, id, shown]() {
        std::vector<ProgramImageOverlay> list = state().programFx.imageOverlays;
        for (ProgramImageOverlay& item : list) {
            if (item.id == id)
                item.shown = shown;
        }
        _publishProgramChange(state().copyWith({.programFx = state().programFx.copyWith({.imageOverlays = list})}),
                              false);
    });
}

void LocalCameraViewModel::setImageOverlayScale(std::string id, double scale)
{
    // A scale that is not a number would be saved as null and make the saved look unreadable.
    if (!std::isfinite(scale))
        return;
    _afterLoad([this, id, scale]() {
        std::vector<ProgramImageOverlay> list = state().programFx.imageOverlays;
        for (ProgramImageOverlay& item : list) {
            if (item.id == id)
                item.scale = std::clamp(scale, 0.1, 0.95);
        }
        _publishProgramChange(state().copyWith({.programFx = state().programFx.copyWith({.imageOverlays = list})}),
                              false);
    });
}

void LocalCameraViewModel::removeImageOverlay(std::string id)
{
    _afterLoad([this, id]() {
        std::vector<ProgramImageOverlay> list = state().programFx.imageOverlays;
        std::erase_if(list, [&id](const auto& item) { return item.id == id; });
        _publishProgramChange(state().copyWith({.programFx = state().programFx.copyWith({.imageOverlays = list})}),
                              false);
    });
}

// An empty or blank path is ignored, so removing the picture goes through clearProgramImage.
void LocalCameraViewModel::setProgramImage(std::string path)
{
    _afterLoad([this, path]() {
        const std::string picture = trimmed(path);
        if (picture.empty())
            return;
        _publishProgramChange(state().copyWith({.programFx = state().programFx.copyWith({.programImagePath = picture})}),
                              false);
    });
}

// When no program image is set, nothing is published or persisted.
void LocalCameraViewModel::clearProgramImage()
{
    _afterLoad([this]() {
        if (state().programFx.programImagePath.empty())
            return;
        _publishProgramChange(
            state().copyWith({.programFx = state().programFx.copyWith({.programImagePath = std::string()})}), false);
    });
}

void LocalCameraViewModel::setProgramLayoutMode(CameraPresetLayoutMode mode)
{
    _afterLoad([this, mode]() {
        if (state().programLayoutMode == mode)
            return;
        _publishProgramChange(state().copyWith({.programLayoutMode = mode}), true);
    });
}

// An invalid index is ignored. The cell gets this node and camera with an empty picture path,
// which replaces any picture in it. Whether the node or camera exists is not checked.
void LocalCameraViewModel::setProgramLayoutSlot(int index, std::string nodeId, std::string cameraId)
{
    _afterLoad([this, index, nodeId, cameraId]() {
        if (!isCellIndex(index))
            return;
        ProgramLayoutSlot::Cells cells = state().programLayoutSlots;
        cells[static_cast<std::size_t>(index)] = ProgramLayoutSlot{nodeId, cameraId, std::string()};
        _publishProgramChange(state().copyWith({.programLayoutSlots = cells}), true);
    });
}

// Nothing happens when the index is invalid or the cell is already empty.
void LocalCameraViewModel::clearProgramLayoutSlot(int index)
{
    _afterLoad([this, index]() {
        if (!isCellIndex(index) || !state().programLayoutSlots[static_cast<std::size_t>(index)])
            return;
        ProgramLayoutSlot::Cells cells = state().programLayoutSlots;
        cells[static_cast<std::size_t>(index)].reset();
        _publishProgramChange(state().copyWith({.programLayoutSlots = cells}), true);
    });
}

// A picture cell has empty node and camera ids, which replaces any camera in that cell.
void LocalCameraViewModel::setProgramLayoutImage(int index, std::string path)
{
    _afterLoad([this, index, path]() {
        const std::string picture = trimmed(path);
        if (!isCellIndex(index) || picture.empty())
            return;
        ProgramLayoutSlot::Cells cells = state().programLayoutSlots;
        cells[static_cast<std::size_t>(index)] = ProgramLayoutSlot{std::string(), std::string(), picture};
        _publishProgramChange(state().copyWith({.programLayoutSlots = cells}), true);
    });
}

// Swaps the program source with layout cell 0. Cell 0 must resolve to a camera that is a device
// camera or has a stream URL, and it must differ from the program. The method selects that node
// and camera, takes it live, then puts the former program into cell 0. For example, program A/cam1
// with cell 0 B/cam2 becomes program B/cam2 with cell 0 A/cam1.
QCoro::Task<> LocalCameraViewModel::swapProgramWithLayoutSlot()
{
    if (!_loaded || _disposed)
        co_return;
    const LocalCameraVmState& current = state();
    const std::optional<ProgramLayoutSlot> slot = current.programLayoutSlot(0);
    const std::optional<LocalCameraSource> camera = current.layoutSlotCamera(0);
    if (!slot || !camera)
        co_return;
    if (camera->kind != LocalCameraSourceKind::deviceCamera && isBlank(camera->streamUrl))
        co_return;
    const std::optional<std::string> formerNodeId = current.programNodeId;
    const std::optional<LocalCameraSource> formerCamera = current.programCamera();
    const std::optional<std::string> formerCameraId =
        formerCamera ? std::optional<std::string>(formerCamera->id) : std::nullopt;
    if (formerNodeId == slot->nodeId && formerCameraId == slot->cameraId)
        co_return;
    const std::string nodeId = slot->nodeId;
    const std::string cameraId = slot->cameraId;
    // The view model may be destroyed during the awaits below, so self is checked after each one.
    QPointer<LocalCameraViewModel> self(this);
    selectRemoteNode(nodeId);
    co_await selectRemoteCamera(nodeId, cameraId);
    if (!self || _disposed)
        co_return;
    co_await setRemoteLive(nodeId, true);
    // If the program is no longer the chosen node after going live, cell 0 is left as it was.
    if (!self || _disposed || state().programNodeId != nodeId)
        co_return;
    // state() is read again here instead of current, which was taken before the awaits.
    ProgramLayoutSlot::Cells cells = state().programLayoutSlots;
    // With no former program, cell 0 is emptied. The swap is persisted but does not schedule the
    // scene autosave.
    if (formerNodeId && formerCameraId)
        cells[0] = ProgramLayoutSlot{*formerNodeId, *formerCameraId, std::string()};
    else
        cells[0].reset();
    _publish(state().copyWith({.programLayoutSlots = cells}));
    _persist();
}

// A trimmed, non-empty emoji goes to the burst stream only. It is neither stored in state nor
// persisted, and it does not wait for load.
void LocalCameraViewModel::triggerEmojiBurst(std::string emoji)
{
    if (_disposed)
        return;
    const std::string burst = trimmed(emoji);
    if (!burst.empty())
        _emojiBursts.publish(burst);
}

// Logs only. The "3 s" in the text is fixed and is not measured here.
void LocalCameraViewModel::reportProgramPictures(const std::string& cameraName, bool arePicturesBack)
{
    _log(arePicturesBack ? "Pictures from " + cameraName + " again." : "No picture from " + cameraName + " for 3 s.");
}

}  // namespace vlm::app
