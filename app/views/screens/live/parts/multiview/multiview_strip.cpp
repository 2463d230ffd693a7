#include "views/screens/live/parts/multiview/multiview_strip.h"

#include "l10n/app_localizations.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_fields.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/parts/multiview/add_source_tile.h"
#include "views/screens/live/parts/multiview/confirm_unpair.h"
#include "views/screens/live/parts/pickers/source_candidates.h"
#include "views/screens/live/parts/sources/section_header.h"
#include "views/widgets/max_extent_grid.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <set>

namespace vlm::app {
namespace {

// A turn changes at least this many tiles, then stops once it has run this long.
constexpr int kMinimumChangesPerTurn = 16;
constexpr qint64 kTurnBudgetMs = 20;
constexpr qint64 kReadIntervalMs = 100;

QString multiviewTileKey(const std::string& nodeId, const std::string& cameraId)
{
    return QString::fromStdString(nodeId + ":" + cameraId);
}

}  // namespace

MultiviewStrip::MultiviewStrip(LocalCameraViewModel& camera, std::function<void()> onConnectCamera, QWidget* parent)
    : QWidget(parent), _camera(camera)
{
    setObjectName(QStringLiteral("multiviewStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(sectionHeader(this, GlyphIcon::Kind::videocam, QColor(0xE6, 0xE8, 0xEA),
                                  AppLocalizations::copy(QStringLiteral("Cameras"), QStringLiteral("กล้อง")),
                                  AppLocalizations::copy(QStringLiteral("Tap = preview · Hold = live · keys 1–9 = on air"),
                                                         QStringLiteral("แตะ = พรีวิว · กดค้าง = ออกอากาศ · เลข 1–9 = ขึ้นจอ"))));

    _gridHost = new QWidget(this);
    _grid = new MaxExtentGrid(_gridHost, kMaxCellWidth, kCellRatio);
    _grid->addWidget(new AddSourceTile(std::move(onConnectCamera), _gridHost));
    column->addWidget(_gridHost);

    // The wall reads the whole cut list. What the operator changes shows at once; what nodes
    // announce is read at most every kReadIntervalMs, so a stream of hellos cannot keep the
    // window busy.
    const LocalCameraFieldSet announced{LocalCameraField::remoteNodes, LocalCameraField::nowMs};
    const LocalCameraFieldSet chosen{LocalCameraField::role, LocalCameraField::localNodeId, LocalCameraField::localNodeName,
                                     LocalCameraField::localCameras, LocalCameraField::localActiveCameraId,
                                     LocalCameraField::localPreviewEnabled, LocalCameraField::localLiveEnabled,
                                     LocalCameraField::localCameraOff, LocalCameraField::localMicEnabled,
                                     LocalCameraField::selectedNodeId, LocalCameraField::programNodeId,
                                     LocalCameraField::programCameraId, LocalCameraField::isTransportRunning};
    connect(&camera, &StateNotifierBase::changed, this, [this, announced, chosen]() {
        if (_camera.changedFields().intersects(chosen))
            _read();
        else if (_camera.changedFields().intersects(announced))
            _scheduleRead();
    });
    _read();
}

void MultiviewStrip::_scheduleRead()
{
    if (_isReadQueued)
        return;
    const qint64 wait = kReadIntervalMs - _sinceRead.elapsed();
    if (wait <= 0) {
        _read();
        return;
    }
    _isReadQueued = true;
    QTimer::singleShot(int(wait), this, [this]() {
        _isReadQueued = false;
        _read();
    });
}

void MultiviewStrip::_read()
{
    _sinceRead.start();
    std::vector<MultiviewTile::Model> models = tileModels(_camera.state());
    if (models != _models)
        _apply(std::move(models));
}

std::vector<MultiviewTile::Model> MultiviewStrip::tileModels(const LocalCameraVmState& state)
{
    std::vector<MultiviewTile::Model> models;
    int cell = 0;
    const MultiviewTileContext context = MultiviewTileContext::of(state);
    for (const SourceCandidate& candidate : sourceCandidates(state)) {
        MultiviewTile::Model model;
        model.node = candidate.node;
        // Its age moves with every hello; the tile reads only what its flags make of it.
        model.node.lastSeenMs = 0;
        model.camera = candidate.camera;
        model.flags = multiviewTileFlags(state, context, candidate.node, candidate.camera, ++cell);
        const bool canControl = model.flags.canControl;
        model.canTap = canControl;
        model.canLongPress = canControl && candidate.camera.canProduceVideo();
        model.hasMicToggle = canControl;
        model.hasCameraToggle = canControl;
        model.canUnpair = candidate.node.isPaired && !model.flags.isLocal;
        models.push_back(std::move(model));
    }
    return models;
}

std::vector<MultiviewTile*> MultiviewStrip::tiles() const
{
    std::vector<MultiviewTile*> ordered;
    for (int index = 0; index < _grid->count(); ++index) {
        if (auto* tile = qobject_cast<MultiviewTile*>(_grid->itemAt(index)->widget()))
            ordered.push_back(tile);
    }
    return ordered;
}

MultiviewTile* MultiviewStrip::tileFor(const std::string& nodeId, const std::string& cameraId) const
{
    const auto found = _tiles.find(multiviewTileKey(nodeId, cameraId));
    return found == _tiles.end() ? nullptr : found->second;
}

void MultiviewStrip::_apply(std::vector<MultiviewTile::Model> models)
{
    _models = std::move(models);
    _applyStep();
}

void MultiviewStrip::_applyStep()
{
    _isStepQueued = false;
    QElapsedTimer turn;
    turn.start();
    // Each tile shown or hidden would lay the whole grid out again: it is laid out once, at the end.
    _grid->setEnabled(false);
    std::set<QString> wanted;
    for (const MultiviewTile::Model& model : _models)
        wanted.insert(multiviewTileKey(model.node.id, model.camera.id));
    std::vector<MultiviewTile*> spares = std::move(_spares);
    _spares.clear();
    for (auto it = _tiles.begin(); it != _tiles.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        _grid->removeWidget(it->second);
        it->second->hide();
        spares.push_back(it->second);
        it = _tiles.erase(it);
    }

    std::map<QString, MultiviewTile*> kept;
    int cell = 1;
    int changed = 0;
    bool isDone = true;
    for (const MultiviewTile::Model& model : _models) {
        const QString key = multiviewTileKey(model.node.id, model.camera.id);
        const auto found = _tiles.find(key);
        MultiviewTile* tile = found == _tiles.end() ? nullptr : found->second;
        const bool changes = !tile || !(tile->model() == model);
        if (changes && changed >= kMinimumChangesPerTurn && turn.elapsed() >= kTurnBudgetMs) {
            // The rest waits for the next turn; a shown tile keeps its place meanwhile.
            isDone = false;
            if (tile) {
                _grid->moveWidget(tile, cell++);
                kept.emplace(key, tile);
            }
            continue;
        }
        if (!tile) {
            tile = _takeTile(spares);
            tile->setObjectName(QStringLiteral("multiviewTile:") + key);
        }
        if (changes) {
            tile->setModel(model);
            ++changed;
        }
        _grid->moveWidget(tile, cell++);
        kept.emplace(key, tile);
    }
    _tiles = std::move(kept);
    if (isDone) {
        for (MultiviewTile* tile : spares)
            tile->deleteLater();
    } else {
        _spares = std::move(spares);
        _isStepQueued = true;
        QTimer::singleShot(0, this, [this]() {
            if (_isStepQueued)
                _applyStep();
        });
    }
    _grid->setEnabled(true);
    _grid->invalidate();
    _gridHost->updateGeometry();
}

MultiviewTile* MultiviewStrip::_takeTile(std::vector<MultiviewTile*>& spares)
{
    MultiviewTile* tile = nullptr;
    if (spares.empty()) {
        tile = _makeTile();
    } else {
        tile = spares.back();
        spares.pop_back();
    }
    _grid->addWidget(tile);
    tile->show();
    return tile;
}

MultiviewTile* MultiviewStrip::_makeTile()
{
    auto* tile = new MultiviewTile(_gridHost);
    // Each action reads the tile's model when it runs: the newest publication, not an old copy.
    connect(tile, &MultiviewTile::previewRequested, this, [this, tile]() { launch(_preview(tile->model())); });
    connect(tile, &MultiviewTile::liveRequested, this, [this, tile]() { launch(_goLive(tile->model())); });
    connect(tile, &MultiviewTile::micToggled, this, [this, tile]() {
        launch(_camera.setRemoteMic(tile->model().node.id, !tile->model().node.micEnabled));
    });
    connect(tile, &MultiviewTile::cameraToggled, this, [this, tile]() { launch(_toggleCamera(tile->model())); });
    connect(tile, &MultiviewTile::unpairRequested, this,
            [this, tile]() { launch(confirmUnpair(this, _camera, tile->model().node)); });
    return tile;
}

QCoro::Task<> MultiviewStrip::_select(std::string nodeId, std::string cameraId)
{
    _camera.selectRemoteNode(nodeId);
    co_await _camera.selectRemoteCamera(nodeId, cameraId);
}

QCoro::Task<> MultiviewStrip::_preview(MultiviewTile::Model model)
{
    co_await _select(model.node.id, model.camera.id);
    if (!model.node.liveEnabled)
        co_await _camera.setRemotePreview(model.node.id, !model.flags.isPreview);
}

QCoro::Task<> MultiviewStrip::_goLive(MultiviewTile::Model model)
{
    co_await _select(model.node.id, model.camera.id);
    if (!model.flags.isLive)
        co_await _camera.setRemoteLive(model.node.id, true);
}

QCoro::Task<> MultiviewStrip::_toggleCamera(MultiviewTile::Model model)
{
    const LocalCameraNode& node = model.node;
    if (model.flags.isLocal) {
        _camera.setLocalMainCameraOff(!node.cameraOff);
        co_return;
    }
    if (!node.previewEnabled && !node.liveEnabled) {
        co_await _camera.setRemotePreview(node.id, true);
        co_return;
    }
    if (node.liveEnabled)
        co_await _camera.setRemoteLive(node.id, false);
    if (node.previewEnabled)
        co_await _camera.setRemotePreview(node.id, false);
    co_await _camera.setRemoteCameraOff(node.id);
}

}  // namespace vlm::app
