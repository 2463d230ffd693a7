#pragma once

#include "views/screens/live/parts/assets/asset_editors.h"
#include "views/screens/live/parts/assets/asset_spec.h"
#include "views/screens/live/parts/pickers/image_choice.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <map>
#include <vector>

namespace vlm::app {

class AssetTile;
class LocalCameraViewModel;
class MaxExtentGrid;
class PictureCache;

// The console's graphics: "Add", then every lower third and picture, the scoreboard, the logo,
// the slate and the ticker. A tap puts one on air or takes it off; its menu resizes (or edits)
// and removes it. Tiles are kept by graphic.
class AssetsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCellWidth = 130;
    static constexpr double kCellRatio = 1.1;

    AssetsSection(LocalCameraViewModel& camera, AssetEditors editors, ImageChoice chooseImage = chooseStashedImage,
                  QWidget* parent = nullptr);
    ~AssetsSection() override;

    std::vector<AssetTile*> tiles() const;

    // "Add to program" and what its choice leads to.
    QCoro::Task<> showAddMenu();

private:
    void _apply(const std::vector<AssetSpec>& specs);
    AssetTile* _makeTile();
    void _refreshThumbnail(AssetTile* tile);
    QCoro::Task<> _showMenu(AssetSpec spec);

    LocalCameraViewModel& _camera;
    AssetEditors _editors;
    ImageChoice _chooseImage;
    MaxExtentGrid* _grid = nullptr;
    QWidget* _gridHost = nullptr;
    QWidget* _addTile = nullptr;
    PictureCache* _thumbnails = nullptr;
    std::map<QString, AssetTile*> _tiles;
};

// The layout sheet of the assets: the layout toolbar on the dark sheet, following the camera
// state while open. Completes when it closes.
QCoro::Task<> showAssetLayoutSheet(QWidget* context, LocalCameraViewModel& camera);

}  // namespace vlm::app
