/*
 * Keeps the scene grid in step with the camera view model. bindCameraSlice is given sceneBarView
 * as the projection of the listed fields and _apply as its handler. _apply reuses, creates,
 * reorders and retires tiles keyed by scene id, and keeps the add tile last. Tile taps go to the
 * applyScene callback and holds open the actions-sheet coroutine. Badge clicks go to
 * setPresetCameraOff. quickSave and the sheet's actions only call the view model; the grid itself
 * is rebuilt in _apply.
 */
#include "views/screens/live/parts/scenes/scene_quick_bar.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "views/screens/live/parts/quick_switch/preset_name_prompt.h"
#include "views/screens/live/parts/scenes/add_scene_tile.h"
#include "views/screens/live/parts/scenes/scene_actions_sheet.h"
#include "views/screens/live/parts/scenes/scene_tile.h"
#include "views/widgets/bottom_sheet.h"
#include "views/screens/live/parts/sources/section_header.h"
#include "views/widgets/max_extent_grid.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QPointer>
#include <QVBoxLayout>

#include <tuple>

namespace vlm::app {
namespace {

// What the bar draws from: the scenes, the active one, and the names its labels come from.
struct SceneBarView {
    std::vector<CameraPreset> scenes;
    std::optional<std::string> activeId;
    LocalCameraRole role = LocalCameraRole::off;
    std::string localNodeId;
    std::vector<LocalCameraSource> localCameras;
    // Each remote node is copied as id, name and cameras, so a change in any of them changes the
    // view.
    std::vector<std::tuple<std::string, std::string, std::vector<LocalCameraSource>>> nodeNames;

    // Defaulted equality covers every field, labels included. Two views are equal only when every
    // input the tiles show matches.
    bool operator==(const SceneBarView&) const = default;
};

SceneBarView sceneBarView(const LocalCameraVmState& state)
{
    // nodeNames starts empty here and is filled from remoteNodes just below.
    SceneBarView view{state.savedPresets, state.activePresetId, state.role, state.localNodeId, state.localCameras, {}};
    for (const LocalCameraNode& node : state.remoteNodes)
        view.nodeNames.emplace_back(node.id, node.name, node.cameras);
    return view;
}

}  // namespace

SceneQuickBar::SceneQuickBar(LocalCameraViewModel& camera, std::function<void(const std::string&)> applyScene,
                             QWidget* parent)
    : QWidget(parent), _camera(camera), _applyScene(std::move(applyScene))
{
    setObjectName(QStringLiteral("sceneQuickBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(sectionHeader(this, GlyphIcon::Kind::dashboard, QColor::fromRgba(ViewStyle::kPurple),
                                  AppLocalizations::copy(QStringLiteral("Scenes"), QStringLiteral("ฉาก")),
                                  AppLocalizations::copy(QStringLiteral("Tap = cut · hold = edit"),
                                                         QStringLiteral("แตะ = สลับ · กดค้าง = แก้ไข"))));

    _gridHost = new QWidget(this);
    _grid = new MaxExtentGrid(_gridHost, kMaxCellWidth, kCellRatio);
    // The add tile is added first here; every _apply moves it after the scene tiles.
    _addTile = new AddSceneTile([this]() { quickSave(); }, _gridHost);
    _grid->addWidget(_addTile);
    column->addWidget(_gridHost);

    bindCameraSlice(
        this, camera,
        LocalCameraFieldSet{LocalCameraField::savedPresets, LocalCameraField::activePresetId, LocalCameraField::role,
                            LocalCameraField::localNodeId, LocalCameraField::localCameras,
                            LocalCameraField::remoteNodes},
        sceneBarView, [this](const SceneBarView&) { _apply(); });
}

std::vector<SceneTile*> SceneQuickBar::tiles() const
{
    std::vector<SceneTile*> ordered;
    for (int index = 0; index < _grid->count(); ++index) {
        // The type filter skips the add tile and any other widget. The result follows grid order,
        // which _apply keeps equal to stored scene order.
        if (auto* tile = qobject_cast<SceneTile*>(_grid->itemAt(index)->widget()))
            ordered.push_back(tile);
    }
    return ordered;
}

SceneTile* SceneQuickBar::tileFor(const std::string& sceneId) const
{
    const auto found = _tiles.find(sceneId);
    return found == _tiles.end() ? nullptr : found->second;
}

// Matched tiles are taken out of _tiles as the loop runs. Whatever remains afterwards belongs to
// scenes no longer saved.
void SceneQuickBar::_apply()
{
    const LocalCameraVmState& state = _camera.state();
    std::map<std::string, SceneTile*> kept;
    int index = 0;
    for (const CameraPreset& scene : state.savedPresets) {
        // The first of several scenes with one id is the one the view model acts on.
        if (kept.count(scene.id))
            continue;
        SceneTile* tile = nullptr;
        if (auto found = _tiles.find(scene.id); found != _tiles.end()) {
            tile = found->second;
            _tiles.erase(found);
        } else {
            tile = _makeTile();
            tile->setObjectName(QStringLiteral("sceneTile:") + QString::fromStdString(scene.id));
            _grid->addWidget(tile);
        }
        // setScene runs on reused tiles too, so renames, the active flag and camera-off changes
        // reach them.
        tile->setScene(scene, state, state.activePresetId == scene.id);
        // index counts only kept scenes, so skipped duplicates leave no gap. For example, ids a,
        // b, a put tiles at 0 and 1 and the add tile at 2.
        _grid->moveWidget(tile, index++);
        kept.emplace(scene.id, tile);
    }
    for (auto& [id, tile] : _tiles)
        _grid->retireWidget(tile);
    // The new map holds exactly one tile per distinct saved scene id.
    _tiles = std::move(kept);
    _grid->moveWidget(_addTile, index);
    _gridHost->updateGeometry();
}

SceneTile* SceneQuickBar::_makeTile()
{
    auto* tile = new SceneTile(_gridHost);
    // Each lambda reads tile->scene() when the signal fires, so it sees the scene from the latest
    // _apply, not the one at creation.
    connect(tile, &TapTarget::tapped, this, [this, tile]() {
        if (_applyScene)
            _applyScene(tile->scene().id);
    });
    connect(tile, &TapTarget::longPressed, this, [this, tile]() {
        launch(_sceneActions(tile->scene().id, QString::fromStdString(tile->scene().name)));
    });
    connect(tile, &SceneTile::cameraToggled, this,
            [this, tile]() { _camera.setPresetCameraOff(tile->scene().id, !tile->scene().cameraOff); });
    return tile;
}

void SceneQuickBar::quickSave()
{
    // The number is the saved count plus one: with 3 scenes saved, the name is "Scene 4".
    const QString name = QStringLiteral("Scene %1").arg(_camera.state().savedPresets.size() + 1);
    // savePreset's result picks the message. Success tells how to rename, and failure asks for a
    // source, layout or graphic first.
    const bool saved = _camera.savePreset(name.toStdString());
    const QString quoted = QStringLiteral("\"%1\"").arg(name);
    const QString text =
        saved ? AppLocalizations::copy(QStringLiteral("Saved ") + quoted + QStringLiteral(" · long-press it to rename"),
                                       QStringLiteral("บันทึก ") + quoted + QStringLiteral(" · กดค้างที่ฉากเพื่อเปลี่ยนชื่อ"))
              : AppLocalizations::copy(QStringLiteral("Nothing to save yet — add a source, layout, or graphic first"),
                                       QStringLiteral("ยังไม่มีอะไรให้บันทึก — เพิ่มกล้อง เลย์เอาต์ หรือกราฟิกก่อน"));
    SnackMessenger::of(this)->show(SnackMessage::timed(nullptr, text));
}

QCoro::Task<> SceneQuickBar::_sceneActions(std::string sceneId, QString sceneName)
{
    // The QPointer lets the code after co_await notice that the bar was destroyed while the sheet
    // was open.
    QPointer<SceneQuickBar> self(this);
    // Taken before the wait: the bar may be gone when the sheet closes, the window not.
    QPointer<SnackMessenger> messenger(SnackMessenger::of(this));
    auto* content = new SceneActionsSheet(sceneName);
    auto* sheet = new BottomSheet(this, content);
    // The sheet settles with the word of the row picked; the result reaches this coroutine through
    // awaitAnswer.
    connect(content, &SceneActionsSheet::chosen, sheet, [sheet](const QString& word) { sheet->settle(word); });
    const std::optional<QString> word = co_await awaitAnswer<QString>(sheet);
    // Stop when no word came back or the bar is gone. The branches below use _camera, a reference
    // held by the bar.
    if (!word || !self)
        co_return;
    if (*word == QLatin1String("update")) {
        // A scene deleted meanwhile was not updated: no success to report.
        if (_camera.updatePreset(sceneId) && messenger)
            messenger->show(SnackMessage::timed(nullptr, AppLocalizations::copy(QStringLiteral("Scene updated to the current setup"),
                                                                                QStringLiteral("อัปเดตฉากเป็นค่าปัจจุบันแล้ว"))));
    } else if (*word == QLatin1String("rename")) {
        // sceneName is the name captured when the tile was held, and it seeds the rename prompt.
        co_await _renameScene(sceneId, sceneName);
    } else if (*word == QLatin1String("delete")) {
        // Unlike update, the delete message is shown without checking a result.
        _camera.deletePreset(sceneId);
        if (messenger)
            messenger->show(SnackMessage::timed(nullptr, AppLocalizations::copy(QStringLiteral("Scene deleted"),
                                                                                QStringLiteral("ลบฉากแล้ว"))));
    }
}

QCoro::Task<> SceneQuickBar::_renameScene(std::string sceneId, QString currentName)
{
    // Same guard as _sceneActions: _camera is only touched if the bar still exists after the
    // prompt.
    QPointer<SceneQuickBar> self(this);
    const std::optional<QString> name =
        co_await promptPresetName(this, AppLocalizations::copy(QStringLiteral("Rename"), QStringLiteral("เปลี่ยนชื่อ")),
                                  currentName,
                                  AppLocalizations::copy(QStringLiteral("Rename scene"), QStringLiteral("เปลี่ยนชื่อฉาก")));
    // A cancelled prompt gives no name and leaves the scene unchanged.
    if (name && self)
        _camera.renamePreset(sceneId, name->toStdString());
}

}  // namespace vlm::app
