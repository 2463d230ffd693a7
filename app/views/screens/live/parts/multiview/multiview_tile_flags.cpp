/*
 * Derives a tile's state flags from the published camera state. The state-wide lookups are done
 * once in MultiviewTileContext::of and shared by every call to multiviewTileFlags.
 */
#include "views/screens/live/parts/multiview/multiview_tile_flags.h"

#include "theme/view_style.h"
#include "views/screens/live/parts/multiview/can_control.h"

namespace vlm::app {

QColor MultiviewTileFlags::stateColour() const
{
    // The checks run in priority order, so a camera that is both live and selected is red.
    if (isLive)
        return QColor::fromRgba(ViewStyle::kRed);
    if (isPreview)
        return QColor::fromRgba(ViewStyle::kGreen);
    if (isSelected)
        return QColor::fromRgba(ViewStyle::kPurple);
    return QColor::fromRgba(ViewStyle::kGrey);
}

MultiviewTileContext MultiviewTileContext::of(const LocalCameraVmState& state)
{
    MultiviewTileContext context;
    // Each id is set only when its lookup finds something; the preview node also needs
    // previewEnabled.
    if (const std::optional<LocalCameraSource> programCamera = state.programCamera())
        context.programCameraId = programCamera->id;
    const std::optional<LocalCameraNode> previewNode = state.previewNode();
    if (previewNode && previewNode->previewEnabled)
        context.previewNodeId = previewNode->id;
    return context;
}

MultiviewTileFlags multiviewTileFlags(const LocalCameraVmState& state, const MultiviewTileContext& context,
                                      const LocalCameraNode& node, const LocalCameraSource& camera, int cellNumber)
{
    MultiviewTileFlags flags;
    const LocalCameraSource* active = node.activeCamera();
    const bool isActiveCamera = active && active->id == camera.id;
    if (state.programNodeId == node.id && node.liveEnabled) {
        // With no program camera in the context, the node's active camera is used instead.
        const std::string programCameraId =
            context.programCameraId ? *context.programCameraId : (active ? active->id : std::string());
        flags.isLive = programCameraId == camera.id;
    }
    // Preview is marked only on nodes that are not live-enabled, and only on their active camera,
    // so a live-enabled node's tile never shows green.
    if (!node.liveEnabled)
        flags.isPreview = context.previewNodeId == node.id && isActiveCamera;
    flags.isSelected = state.selectedNodeId == node.id && isActiveCamera;
    flags.canControl = canControl(state, node);
    flags.isLocal = state.isLocalMainNodeId(node.id);
    // Only cells 1 to 9 get a key; a tenth camera and beyond get no badge.
    if (cellNumber >= 1 && cellNumber <= 9)
        flags.hotkey = cellNumber;
    return flags;
}

}  // namespace vlm::app
