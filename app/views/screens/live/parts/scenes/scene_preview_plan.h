#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace vlm::app {

// What one cell of a scene's miniature shows.
enum class SceneCellKind { empty, image, camera };

struct ScenePreviewCell {
    SceneCellKind kind = SceneCellKind::empty;
    QString label;
    // Insets show no label.
    bool compact = false;
    QRectF box;

    bool operator==(const ScenePreviewCell&) const = default;
};

// A graphic of the scene, drawn over the cells as a plain shape.
struct ScenePreviewMark {
    enum class Kind { slateVeil, scoreboard, logo, lowerThird, ticker };
    Kind kind = Kind::slateVeil;
    QRectF box;

    bool operator==(const ScenePreviewMark&) const = default;
};

// A scene drawn as a 16:9 schematic: its layout's cells, then its graphics in paint order.
struct ScenePreviewPlan {
    std::vector<ScenePreviewCell> cells;
    std::vector<ScenePreviewMark> marks;
};

// The plan of the scene inside a frame of the given size (16:9).
ScenePreviewPlan scenePreviewPlan(const CameraPreset& scene, const LocalCameraVmState& state, QSizeF frame);

// The name a miniature gives a camera: the local camera's own name, a remote camera's name,
// else its node's; empty when unknown.
QString sceneCameraLabel(const LocalCameraVmState& state, const std::optional<std::string>& nodeId,
                         const std::optional<std::string>& cameraId);

// Draws the plan in the tint: empty cells faint, camera and image cells with their icon.
void paintScenePreview(QPainter& painter, const ScenePreviewPlan& plan, const QColor& tint);

}  // namespace vlm::app
