/*
 * Maps number keys to cameras and performs the cut. of flattens the visible nodes' cameras into
 * one list, indexOfKey turns a key into an index, and cutFast puts that entry on program.
 */
#include "cut_list.h"

#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/camera/output/camera_control_rules.h"
#include "views/screens/live/parts/multiview/can_control.h"

namespace vlm::app {

std::vector<CutEntry> CutList::of(const LocalCameraVmState& state)
{
    std::vector<CutEntry> entries;
    for (const LocalCameraNode& node : state.visibleNodes()) {
        for (const LocalCameraSource& camera : node.cameras)
            entries.push_back({node, camera});
    }
    return entries;
}

std::optional<int> CutList::indexOfKey(const QKeyEvent& event)
{
    if (event.modifiers() != Qt::NoModifier || event.key() < Qt::Key_1 || event.key() > Qt::Key_9)
        return std::nullopt;
    // Qt's digit key codes are consecutive, so 1 gives index 0 and 9 gives index 8.
    return event.key() - Qt::Key_1;
}

QCoro::Task<void> cutFast(LocalCameraViewModel& camera, LocalCameraVmState state, int index)
{
    const std::vector<CutEntry> entries = CutList::of(state);
    // The list is rebuilt from the given state, so the index is checked against the cameras that
    // state shows.
    if (index < 0 || index >= int(entries.size()))
        co_return;
    const CutEntry& entry = entries[std::size_t(index)];
    if (!canControl(state, entry.node) || !canWatchCamera(&entry.camera))
        co_return;
    const std::string nodeId = entry.node.id;
    const std::string cameraId = entry.camera.id;
    // Worked out from the state copy that was passed in, before either call below runs.
    const bool isLiveOnProgram = state.programNodeId == nodeId && entry.node.liveEnabled;
    camera.selectRemoteNode(nodeId);
    co_await camera.selectRemoteCamera(nodeId, cameraId);
    if (!isLiveOnProgram)
        co_await camera.setRemoteLive(nodeId, true);
}

}  // namespace vlm::app
