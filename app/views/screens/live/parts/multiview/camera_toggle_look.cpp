/*
 * Chooses how a tile's camera toggle looks and what a tap does, based on the node's switched-off,
 * preview and live flags.
 */
#include "views/screens/live/parts/multiview/camera_toggle_look.h"

#include "l10n/app_localizations.h"

namespace vlm::app {

CameraToggleLook cameraToggleLook(const LocalCameraNode& node, bool isLocal)
{
    CameraToggleLook look;
    // A remote node switched off on the device gets an explanation on tap instead of a toggle. It
    // keeps the default off icon.
    if (node.cameraOff && !isLocal) {
        // Only the device itself may switch its camera back on.
        look.tooltip = AppLocalizations::copy(QStringLiteral("Camera off on the device"),
                                              QStringLiteral("กล้องถูกปิดที่ตัวเครื่อง"));
        look.tap = CameraToggleLook::Tap::explainSwitchedOff;
        return look;
    }
    // The camera counts as on when it is not switched off and either preview or live is enabled.
    // Any other case falls through to the default off look with a start tooltip.
    if (!node.cameraOff && (node.previewEnabled || node.liveEnabled)) {
        look.icon = GlyphIcon::Kind::videocam;
        look.isOn = true;
        look.tooltip = AppLocalizations::copy(QStringLiteral("Stop this camera"), QStringLiteral("ปิดกล้องนี้"));
        return look;
    }
    look.tooltip = AppLocalizations::copy(QStringLiteral("Start this camera"), QStringLiteral("เปิดกล้องนี้"));
    return look;
}

}  // namespace vlm::app
