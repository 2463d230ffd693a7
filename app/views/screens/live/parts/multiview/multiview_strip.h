#pragma once

#include "views/screens/live/parts/multiview/multiview_tile.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace vlm::app {

class LocalCameraViewModel;
class MaxExtentGrid;

// The console's camera wall: "Cameras" with its hint, then a grid of the connect cell and one
// tile per camera of the visible nodes in cut-list order. A tap previews, a hold puts live, the
// toggles switch a node's camera and microphone. Tiles are kept by node and camera, so a
// publication never restarts a picture; a tile whose camera left serves a new one. A large
// change is applied over several event-loop turns, so a flood of nodes never stalls the window.
class MultiviewStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCellWidth = 190;
    static constexpr double kCellRatio = 1.3;

    MultiviewStrip(LocalCameraViewModel& camera, std::function<void()> onConnectCamera, QWidget* parent = nullptr);

    // The tiles in grid order.
    std::vector<MultiviewTile*> tiles() const;
    MultiviewTile* tileFor(const std::string& nodeId, const std::string& cameraId) const;

    // The models of the state's tiles, in grid order.
    static std::vector<MultiviewTile::Model> tileModels(const LocalCameraVmState& state);

private:
    void _scheduleRead();
    void _read();
    void _apply(std::vector<MultiviewTile::Model> models);
    void _applyStep();
    MultiviewTile* _takeTile();
    MultiviewTile* _makeTile();
    QCoro::Task<> _preview(MultiviewTile::Model model);
    QCoro::Task<> _goLive(MultiviewTile::Model model);
    QCoro::Task<> _toggleCamera(MultiviewTile::Model model);
    QCoro::Task<> _select(std::string nodeId, std::string cameraId);

    LocalCameraViewModel& _camera;
    MaxExtentGrid* _grid = nullptr;
    QWidget* _gridHost = nullptr;
    std::map<QString, MultiviewTile*> _tiles;
    // The newest models, which the tiles reach within a few turns.
    std::vector<MultiviewTile::Model> _models;
    // Tiles in the grid whose camera left, kept in their cells while a change is under way.
    std::set<MultiviewTile*> _vacant;
    // Tiles out of the grid, kept to serve cameras not yet shown.
    std::vector<MultiviewTile*> _spares;
    QTimer _stepTimer;
    QElapsedTimer _sinceRead;
    QTimer _readTimer;
};

}  // namespace vlm::app
