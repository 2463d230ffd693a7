#pragma once

#include "views/screens/live/parts/assets/asset_editors.h"
#include "views/screens/live/parts/sources/camera_dialog_result.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace vlm::app {

class AssetsSection;
class EmptySourceState;
class LanStatusPill;
class LocalCameraViewModel;
class ManageCamerasPanel;
class MultiviewStrip;
class SceneQuickBar;

// The console's sources: a header (menu, "Sources / Assets", the LAN pill, refresh, cameras),
// then by role the scene bar, the camera wall (or its empty state, or in Off a hint), the
// camera manager panel, the assets and, always last, the music card. Its parts stay in place
// as the state changes; the role only shows and hides them.
class SourcesPane : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openMenu;
        std::function<void()> openCameraManager;
        std::function<void()> refresh;
        std::function<void(const std::string&)> startScene;
        std::function<void(QWidget*)> connectCamera;
        CameraDialog cameraDialog;
        AssetEditors assetEditors;
    };

    // Takes the music card the console made, if any, as its last part.
    SourcesPane(LocalCameraViewModel& camera, Actions actions, QWidget* musicCard = nullptr, QWidget* parent = nullptr);

    SceneQuickBar* sceneBar() const { return _scenes; }
    MultiviewStrip* multiview() const { return _multiview; }
    EmptySourceState* emptyState() const { return _empty; }
    QLabel* offHint() const { return _offHint; }
    ManageCamerasPanel* managePanel() const { return _manage; }
    AssetsSection* assets() const { return _assets; }
    LanStatusPill* lanPill() const { return _lan; }

private:
    void _showFor(LocalCameraRole role, int cameraCount);

    LanStatusPill* _lan = nullptr;
    SceneQuickBar* _scenes = nullptr;
    QLabel* _offHint = nullptr;
    MultiviewStrip* _multiview = nullptr;
    EmptySourceState* _empty = nullptr;
    ManageCamerasPanel* _manage = nullptr;
    AssetsSection* _assets = nullptr;
};

}  // namespace vlm::app
