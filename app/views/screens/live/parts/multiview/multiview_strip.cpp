#include "views/screens/live/parts/multiview/multiview_strip.h"

#include "l10n/app_localizations.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_fields.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/parts/multiview/add_source_tile.h"
#include "views/screens/live/parts/multiview/confirm_unpair.h"
#include "views/screens/live/parts/sources/section_header.h"
#include "views/widgets/max_extent_grid.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <utility>

namespace vlm::app {
namespace {

// A wall of at most this many tiles is brought up to date at once; a larger one a turn at a
// time, each turn changing at least one tile and stopping once it has run kTurnBudgetMs.
constexpr std::size_t kTilesAtOnce = 16;
constexpr qint64 kTurnBudgetMs = 8;
constexpr int kTurnPauseMs = 4;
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
    _readTimer.setSingleShot(true);
    connect(&_readTimer, &QTimer::timeout, this, &MultiviewStrip::_read);
    // A wall that outlives the view model must not read it from a timer.
    connect(&camera, &QObject::destroyed, &_readTimer, &QTimer::stop);
    _stepTimer.setSingleShot(true);
    _stepTimer.setInterval(kTurnPauseMs);
    connect(&_stepTimer, &QTimer::timeout, this, &MultiviewStrip::_applyStep);
    _read();
}

void MultiviewStrip::_scheduleRead()
{
    // Read in a turn of its own, never inside the publication that announced it.
    if (!_readTimer.isActive())
        _readTimer.start(int(std::max<qint64>(0, kReadIntervalMs - _sinceRead.elapsed())));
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
    for (const LocalCameraNode& node : state.visibleNodes()) {
        // A tile needs its node's own fields, not its camera list: a copy of every list for
        // every tile would grow with the square of the wall.
        LocalCameraNode bare = node;
        bare.cameras.clear();
        // Its age moves with every hello; the tile reads only what its flags make of it.
        bare.lastSeenMs = 0;
        for (const LocalCameraSource& camera : node.cameras) {
            MultiviewTile::Model model;
            model.flags = multiviewTileFlags(state, context, node, camera, ++cell);
            model.node = bare;
            model.camera = camera;
            const bool canControl = model.flags.canControl;
            model.canTap = canControl;
            model.canLongPress = canControl && camera.canProduceVideo();
            model.hasMicToggle = canControl;
            model.hasCameraToggle = canControl;
            model.canUnpair = node.isPaired && !model.flags.isLocal;
            models.push_back(std::move(model));
        }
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
    QElapsedTimer turn;
    turn.start();
    std::set<QString> wanted;
    for (const MultiviewTile::Model& model : _models)
        wanted.insert(multiviewTileKey(model.node.id, model.camera.id));
    // A tile whose camera left keeps its cell until a new camera takes it over, so a node that
    // announces other cameras changes what its tiles show, not the grid.
    std::set<MultiviewTile*> vacant = std::move(_vacant);
    _vacant.clear();
    for (auto it = _tiles.begin(); it != _tiles.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        vacant.insert(it->second);
        it = _tiles.erase(it);
    }
    const std::vector<MultiviewTile*> before = tiles();
    // Each tile shown or hidden would lay the whole grid out again: it is laid out once, at the end.
    _grid->setEnabled(false);
    const auto vacantAt = [&](std::size_t index) -> MultiviewTile* {
        MultiviewTile* there = index < before.size() ? before[index] : nullptr;
        return there && vacant.erase(there) ? there : nullptr;
    };

    std::map<QString, MultiviewTile*> kept;
    std::vector<MultiviewTile*> order;
    int changed = 0;
    bool isDone = true;
    for (const MultiviewTile::Model& model : _models) {
        const std::size_t index = order.size();
        const QString key = multiviewTileKey(model.node.id, model.camera.id);
        const auto found = _tiles.find(key);
        MultiviewTile* tile = found == _tiles.end() ? nullptr : found->second;
        const bool changes = !tile || !(tile->model() == model);
        if (changes && _models.size() > kTilesAtOnce && changed > 0 && turn.elapsed() >= kTurnBudgetMs) {
            // The rest waits for the next turn; a tile keeps its cell meanwhile.
            isDone = false;
            if (tile) {
                kept.emplace(key, tile);
                order.push_back(tile);
            } else if (MultiviewTile* there = vacantAt(index)) {
                _vacant.insert(there);
                order.push_back(there);
            }
            continue;
        }
        if (!tile) {
            tile = vacantAt(index);
            if (!tile)
                tile = _takeTile();
            tile->setObjectName(QStringLiteral("multiviewTile:") + key);
        }
        if (changes) {
            tile->setModel(model);
            ++changed;
        }
        kept.emplace(key, tile);
        order.push_back(tile);
    }
    _tiles = std::move(kept);

    bool isRearranged = false;
    for (MultiviewTile* tile : vacant) {
        _grid->removeWidget(tile);
        tile->hide();
        _spares.push_back(tile);
        isRearranged = true;
    }
    // The connect cell comes first.
    for (std::size_t index = 0; index < order.size(); ++index)
        isRearranged = _grid->moveWidget(order[index], int(index) + 1) || isRearranged;
    if (isDone) {
        _stepTimer.stop();
        for (MultiviewTile* tile : std::exchange(_spares, {}))
            tile->deleteLater();
    } else {
        // One timer, restarted: a read during a long change must not start a second chain of
        // turns. A timer, not a call posted for the next turn: posted calls go before every
        // timer of the window, so a chain of them would hold the program picture up.
        _stepTimer.start();
    }
    _grid->setEnabled(true);
    if (isRearranged || _grid->count() != int(before.size()) + 1) {
        _grid->invalidate();
        _gridHost->updateGeometry();
    }
}

MultiviewTile* MultiviewStrip::_takeTile()
{
    MultiviewTile* tile = nullptr;
    if (_spares.empty()) {
        tile = _makeTile();
    } else {
        tile = _spares.back();
        _spares.pop_back();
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
