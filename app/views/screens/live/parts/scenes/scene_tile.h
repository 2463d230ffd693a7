#pragma once

#include "views/screens/live/parts/scenes/scene_preview_plan.h"
#include "views/widgets/tap_target.h"

class QAbstractButton;

namespace vlm::app {

class ElidedLabel;
class ScenePreview;
class SceneCameraBadge;

// One saved scene: its miniature, its name, the camera badge and, when active, a dot. A tap
// cuts it, a hold opens its actions; the badge takes its own presses and toggles the camera.
class SceneTile : public TapTarget {
    Q_OBJECT
public:
    explicit SceneTile(QWidget* parent = nullptr);

    void setScene(const CameraPreset& scene, const LocalCameraVmState& state, bool isActive);
    const CameraPreset& scene() const { return _scene; }
    bool isActive() const { return _isActive; }
    QAbstractButton* cameraBadge() const;
    ScenePreview* preview() const { return _preview; }

signals:
    void cameraToggled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CameraPreset _scene;
    bool _isActive = false;
    QWidget* _miniatureArea = nullptr;
    ScenePreview* _preview = nullptr;
    SceneCameraBadge* _badge = nullptr;
    ElidedLabel* _name = nullptr;
};

// A scene's miniature, 16:9, centred in its area.
class ScenePreview : public QWidget {
    Q_OBJECT
public:
    explicit ScenePreview(QWidget* parent = nullptr);

    void setScene(const CameraPreset& scene, const LocalCameraVmState& state, const QColor& tint);
    // The plan at the widget's current frame.
    const ScenePreviewPlan& plan() const { return _plan; }
    QRectF frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _replan();

    CameraPreset _scene;
    LocalCameraVmState _state;
    QColor _tint;
    ScenePreviewPlan _plan;
};

}  // namespace vlm::app
