/*
 * Builds the assets panel: a header, then a grid whose first cell is the Add tile, followed by one
 * tile per graphic. A camera-slice binding on the program look produces the specs, and _apply
 * reconciles the tiles by key: it reuses, creates, reorders and retires them, then trims the
 * picture cache to the paths still shown. Cache updates repaint only the tiles that show that
 * picture. Taps, tile menus and the Add menu each launch a coroutine that acts on the camera
 * model. The two menus check that the section still exists once their sheet closes.
 */
#include "views/screens/live/parts/assets/assets_section.h"

#include "l10n/app_localizations.h"
#include "services/video/picture_cache.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "views/screens/live/parts/assets/add_asset_menu.h"
#include "views/screens/live/parts/assets/add_asset_tile.h"
#include "views/screens/live/parts/assets/asset_actions.h"
#include "views/screens/live/parts/assets/asset_tile.h"
#include "views/screens/live/parts/layout/layout_toolbar.h"
#include "views/screens/sound_pads/sheet_row.h"
#include "views/widgets/bottom_sheet.h"
#include "views/screens/live/parts/sources/section_header.h"
#include "views/widgets/max_extent_grid.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vlm::app {

AssetsSection::AssetsSection(LocalCameraViewModel& camera, AssetEditors editors, ImageChoice chooseImage, QWidget* parent)
    : QWidget(parent), _camera(camera), _editors(std::move(editors)), _chooseImage(std::move(chooseImage))
{
    setObjectName(QStringLiteral("assetsSection"));
    _thumbnails = new PictureCache(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(sectionHeader(this, GlyphIcon::Kind::palette, QColor(0xE6, 0xE8, 0xEA),
                                  AppLocalizations::copy(QStringLiteral("Assets"), QStringLiteral("กราฟิก")),
                                  AppLocalizations::copy(QStringLiteral("Tap = on / off on air"), QStringLiteral("แตะ = เปิด/ปิดบนจอ"))));

    _gridHost = new QWidget(this);
    _grid = new MaxExtentGrid(_gridHost, kMaxCellWidth, kCellRatio);
    // The Add tile takes cell 0, which is why _apply places graphic tiles from cell 1 on.
    _addTile = new AddAssetTile([this]() { launch(showAddMenu()); }, _gridHost);
    _grid->addWidget(_addTile);
    column->addWidget(_gridHost);

    // When the cache reports a picture, only tiles whose spec shows that path fetch it again.
    connect(_thumbnails, &PictureCache::pictureChanged, this, [this](const QString& path) {
        for (auto& [key, tile] : _tiles) {
            if (tile->spec().thumbnailPath == path)
                _refreshThumbnail(tile);
        }
    });
    // The binding watches only the programFx field and maps that state to specs; _apply receives
    // the resulting list.
    bindCameraSlice(
        this, camera, LocalCameraFieldSet{LocalCameraField::programFx},
        [](const LocalCameraVmState& state) { return assetSpecs(state.programFx); },
        [this](const std::vector<AssetSpec>& specs) { _apply(specs); });
}

AssetsSection::~AssetsSection() = default;

std::vector<AssetTile*> AssetsSection::tiles() const
{
    std::vector<AssetTile*> ordered;
    // Walks the grid in display order and skips items that are not asset tiles, such as the Add
    // tile, so the result follows what the operator sees.
    for (int index = 0; index < _grid->count(); ++index) {
        if (auto* tile = qobject_cast<AssetTile*>(_grid->itemAt(index)->widget()))
            ordered.push_back(tile);
    }
    return ordered;
}

void AssetsSection::_apply(const std::vector<AssetSpec>& specs)
{
    // Tiles whose key appears in the new specs are taken out of _tiles as the loop meets them;
    // whatever is left afterwards belongs to graphics gone from the look. For example, if the look
    // held pictures A and B and now holds only B, tile "1:B" is reused and tile "1:A" is retired.
    std::map<QString, AssetTile*> kept;
    QSet<QString> paths;
    int cell = 1;
    for (const AssetSpec& spec : specs) {
        AssetTile* tile = nullptr;
        if (auto found = _tiles.find(spec.key()); found != _tiles.end()) {
            tile = found->second;
            _tiles.erase(found);
        } else {
            tile = _makeTile();
            // The object name includes the key, which a reused tile never changes, so the name set
            // here stays correct.
            tile->setObjectName(QStringLiteral("assetTile:") + spec.key());
            _grid->addWidget(tile);
        }
        tile->setSpec(spec);
        // Runs after setSpec, because the refresh reads the path from the tile's new spec.
        _refreshThumbnail(tile);
        if (!spec.thumbnailPath.isEmpty())
            paths.insert(spec.thumbnailPath);
        // Every kept or new tile is moved to its place in spec order, cells 1 to n, so a change in
        // the look's order reorders the grid.
        _grid->moveWidget(tile, cell++);
        kept.emplace(spec.key(), tile);
    }
    for (auto& [key, tile] : _tiles)
        _grid->retireWidget(tile);
    _tiles = std::move(kept);
    // The cache keeps only pictures that some tile still shows.
    _thumbnails->keepOnly(paths);
    // The number of tiles may have changed, so the host's size hint is asked for again.
    _gridHost->updateGeometry();
}

void AssetsSection::_refreshThumbnail(AssetTile* tile)
{
    const QString path = tile->spec().thumbnailPath;
    if (path.isEmpty())
        return;
    // The picture is requested in device pixels: 38 at ratio 2 gives 76×76, and ratio 1.5 gives
    // 57.
    const int side = int(AssetTile::kThumbnailSize * devicePixelRatioF());
    tile->setThumbnail(_thumbnails->picture(path, QSize(side, side)));
}

AssetTile* AssetsSection::_makeTile()
{
    auto* tile = new AssetTile(_gridHost);
    // The spec is read from the tile at tap time, so toggleAsset gets the tile's latest graphic
    // rather than the one it was created with.
    connect(tile, &TapTarget::tapped, this,
            [this, tile]() { launch(toggleAsset(this, _camera, tile->spec(), _editors)); });
    connect(tile, &AssetTile::menuRequested, this, [this, tile]() { launch(_showMenu(tile->spec())); });
    return tile;
}

QCoro::Task<> AssetsSection::_showMenu(AssetSpec spec)
{
    // The section may be destroyed while the sheet is open; self turns null in that case and is
    // checked before members are used.
    QPointer<AssetsSection> self(this);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("assetMenu"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sheetHandle(content), 0, Qt::AlignHCenter);
    auto* heading = new QLabel(spec.label, content);
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px; padding: 4px 16px 8px 16px;"));
    column->addWidget(heading);
    auto* sheet = new BottomSheet(this, content);
    if (spec.canResize) {
        auto* resize = new SheetRow(GlyphIcon::Kind::openInFull, 0xFF6C5CE7,
                                    AppLocalizations::copy(QStringLiteral("Resize"), QStringLiteral("ปรับขนาด")), {}, content);
        resize->setObjectName(QStringLiteral("assetMenuResize"));
        // Each row settles the sheet with a key string that is read back once the await returns.
        connect(resize, &SheetRow::chosen, sheet, [sheet]() { sheet->settle(QStringLiteral("resize")); });
        column->addWidget(resize);
    }
    auto* remove = new SheetRow(GlyphIcon::Kind::close, 0xFFFF4757,
                                AppLocalizations::copy(QStringLiteral("Remove"), QStringLiteral("เอาออก")), {}, content);
    remove->setObjectName(QStringLiteral("assetMenuRemove"));
    connect(remove, &SheetRow::chosen, sheet, [sheet]() { sheet->settle(QStringLiteral("remove")); });
    column->addWidget(remove);
    const std::optional<QString> choice = co_await awaitAnswer<QString>(sheet);
    // A closed sheet with no choice, or a section that is gone, does nothing.
    if (!choice || !self)
        co_return;
    // spec is the copy taken when the menu opened; canResize is checked again, so a "resize"
    // answer for a tile that cannot resize is ignored.
    if (*choice == QLatin1String("resize") && spec.canResize)
        co_await resizeAsset(this, _camera, spec, _editors);
    else if (*choice == QLatin1String("remove"))
        removeAsset(_camera, spec);
}

QCoro::Task<> AssetsSection::showAddMenu()
{
    QPointer<AssetsSection> self(this);
    // Keys from the Add menu are compared as strings; an unknown key falls through every branch
    // and does nothing.
    const std::optional<QString> key = co_await showAddAssetMenu(this);
    if (!key || !self)
        co_return;
    if (*key == QLatin1String("camera")) {
        // Connecting a camera is optional; without a handler the choice does nothing.
        if (_editors.connectCamera)
            _editors.connectCamera(this);
    } else if (*key == QLatin1String("layout")) {
        co_await showAssetLayoutSheet(this, _camera);
    } else if (*key == QLatin1String("image")) {
        co_await addAssetImage(this, _camera, _chooseImage);
    } else if (*key == QLatin1String("lt")) {
        co_await addAssetLowerThird(this, _camera, _editors);
    } else if (*key == QLatin1String("score")) {
        // Scoreboard and slate need no editor: the look is read at this moment and written back
        // with only that field set in copyWith. A new slate starts as "starting soon".
        _camera.setProgramFx(_camera.state().programFx.copyWith({.scoreboardEnabled = true}));
    } else if (*key == QLatin1String("slate")) {
        _camera.setProgramFx(_camera.state().programFx.copyWith({.slate = ProgramSlate::startingSoon}));
    } else if (*key == QLatin1String("ticker")) {
        co_await editAssetTicker(this, _camera, _editors);
    }
}

QCoro::Task<> showAssetLayoutSheet(QWidget* context, LocalCameraViewModel& camera)
{
    auto* content = new QScrollArea;
    content->setObjectName(QStringLiteral("assetLayoutSheet"));
    content->setWidgetResizable(true);
    content->setFrameShape(QFrame::NoFrame);
    // Paints both the scroll area and the widget inside its viewport dark, so no lighter
    // background shows around the toolbar.
    content->setStyleSheet(QStringLiteral("QScrollArea#assetLayoutSheet, QScrollArea#assetLayoutSheet > QWidget > QWidget"
                                          " { background: #1A1C1E; }"));
    auto* toolbar = new LayoutToolbar(camera);
    toolbar->setContentsMargins(16, 4, 16, 24);
    content->setWidget(toolbar);
    auto* sheet = new BottomSheet(context, content);
    // The answer is ignored; the task completes when the sheet closes.
    co_await awaitAnswer<QString>(sheet);
}

}  // namespace vlm::app
