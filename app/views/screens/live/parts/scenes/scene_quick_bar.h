#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vlm::app {

class LocalCameraViewModel;
class MaxExtentGrid;
class SceneTile;

// The saved scenes of the console: "Scenes" with its hint, one tile per scene in stored order
// and "New scene" last. A tap cuts a scene (through applyScene), a hold offers update, rename
// and delete; tiles are kept by scene id.
class SceneQuickBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCellWidth = 160;
    static constexpr double kCellRatio = 1.15;

    SceneQuickBar(LocalCameraViewModel& camera, std::function<void(const std::string&)> applyScene,
                  QWidget* parent = nullptr);

    std::vector<SceneTile*> tiles() const;
    SceneTile* tileFor(const std::string& sceneId) const;

    // "Scene " and the number after the saved ones; saves and reports.
    void quickSave();

private:
    void _apply();
    SceneTile* _makeTile();
    QCoro::Task<> _sceneActions(std::string sceneId, QString sceneName);
    QCoro::Task<> _renameScene(std::string sceneId, QString currentName);

    LocalCameraViewModel& _camera;
    std::function<void(const std::string&)> _applyScene;
    MaxExtentGrid* _grid = nullptr;
    QWidget* _gridHost = nullptr;
    QWidget* _addTile = nullptr;
    std::map<std::string, SceneTile*> _tiles;
};

}  // namespace vlm::app
