/*
 * Builds the Quick switch card and keeps it in step with the camera view model. bindCameraSlice
 * gets the listed fields, quickCardView and a callback that reruns _apply with the current state.
 * _apply shows tiles only in main role, grows or shrinks the tile list to match the preset slots,
 * and refreshes the add button and status dot. Tile signals are routed by slot index to the
 * Actions callbacks, and assigning a camera goes through the preset picker first.
 */
#include "views/screens/live/parts/quick_switch/quick_preset_card.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "views/screens/live/parts/quick_switch/preset_notice.h"
#include "views/screens/live/parts/quick_switch/quick_preset_picker.h"
#include "views/screens/live/parts/quick_switch/quick_preset_tile.h"
#include "views/screens/live/parts/quick_switch/status_dot.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Only what the card draws from the state; the defaulted == compares role, transport and every
// slot view.
struct QuickCardView {
    bool isMain = false;
    bool isTransportRunning = false;
    std::vector<QuickSlotView> slotViews;

    bool operator==(const QuickCardView&) const = default;
};

QuickCardView quickCardView(const LocalCameraVmState& state)
{
    // slotViews stays empty outside main role, so _apply then removes every tile.
    QuickCardView view{state.role == LocalCameraRole::main, state.isTransportRunning, {}};
    if (view.isMain) {
        const std::size_t count = state.presetSlots().size();
        for (std::size_t index = 0; index < count; ++index)
            view.slotViews.push_back(quickSlotView(state, int(index)));
    }
    return view;
}

}  // namespace

// Wires each action straight to the view model; preview, live and cut start coroutines through
// launch without awaiting them. The lambdas hold a reference to camera, which must outlive their
// use.
QuickPresetCard::Actions QuickPresetCard::Actions::forCamera(LocalCameraViewModel& camera)
{
    Actions actions;
    actions.assign = [&camera](int index, std::string nodeId, std::string cameraId) {
        camera.setQuickPreset(index, std::move(nodeId), std::move(cameraId));
    };
    actions.clear = [&camera](int index) { camera.clearQuickPreset(index); };
    actions.addSlot = [&camera]() { camera.addQuickSlot(); };
    actions.removeSlot = [&camera](int index) { camera.removeQuickSlot(index); };
    actions.preview = [&camera](int index) { launch(camera.runQuickPresetPreview(index)); };
    actions.live = [&camera](int index) { launch(camera.runQuickPresetLive(index)); };
    actions.cut = [&camera](int index) { launch(camera.cutQuickPreset(index)); };
    return actions;
}

// Builds the header, tile column, add button and notice once; _apply sets their visibility and
// content.
QuickPresetCard::QuickPresetCard(LocalCameraViewModel& camera, Actions actions, QWidget* parent)
    : QWidget(parent), _camera(camera), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("quickPresetCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#quickPresetCard { background: white; border-radius: 16px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::dashboard, QColor::fromRgba(ViewStyle::kPurple), 22));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Quick switch"), QStringLiteral("สลับกล้องด่วน")), this);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    titles->addWidget(title);
    auto* subtitle = new QLabel(AppLocalizations::copy(QStringLiteral("Line up cameras, preview, then cut to Program."),
                                                       QStringLiteral("จัดกล้องไว้ พรีวิว แล้วตัดเข้า Program")),
                                this);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(ViewStyle::css(ViewStyle::kGrey)));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    _dot = new StatusDot(this);
    header->addWidget(_dot, 0, Qt::AlignTop);
    column->addLayout(header);

    _tileColumn = new QVBoxLayout;
    _tileColumn->setSpacing(12);
    column->addLayout(_tileColumn);
    _add = themeButton(ButtonKind::outlined, {}, this);
    _add->setObjectName(QStringLiteral("quickSlotAdd"));
    _add->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plus));
    connect(_add, &QPushButton::clicked, this, [this]() {
        // No addSlot call once kMaxSlots tiles exist or when the action is unset, matching the
        // disabled button.
        if (_actions.addSlot && _tiles.size() < kMaxSlots)
            _actions.addSlot();
    });
    column->addSpacing(4);
    column->addWidget(_add);
    _notice = new PresetNotice(AppLocalizations::copy(QStringLiteral("Switch to Main mode to line up cameras and recall presets."),
                                                      QStringLiteral("สลับไปโหมด Main เพื่อจัดกล้องและเรียกใช้ preset")),
                               this);
    column->addWidget(_notice);

    // The callback ignores the view and rereads _camera.state(), so _apply always works on the
    // whole state.
    bindCameraSlice(
        this, camera,
        LocalCameraFieldSet{LocalCameraField::role, LocalCameraField::quickPresets, LocalCameraField::isTransportRunning,
                            LocalCameraField::nowMs, LocalCameraField::programNodeId, LocalCameraField::programCameraId,
                            LocalCameraField::localPreviewEnabled, LocalCameraField::localLiveEnabled,
                            LocalCameraField::localNodeId, LocalCameraField::localCameras,
                            LocalCameraField::localActiveCameraId, LocalCameraField::remoteNodes,
                            LocalCameraField::selectedNodeId},
        quickCardView, [this](const QuickCardView&) { _apply(_camera.state()); });
}

void QuickPresetCard::_apply(const LocalCameraVmState& state)
{
    const QuickCardView view = quickCardView(state);
    // The dot lights only in main role with transport running.
    _dot->setOn(view.isMain && view.isTransportRunning);
    _notice->setVisible(!view.isMain);
    _add->setVisible(view.isMain);
    // Extra tiles come off the end, so surviving tiles keep their index and the slot their signals
    // are bound to.
    while (_tiles.size() > view.slotViews.size()) {
        QuickPresetTile* gone = _tiles.back();
        _tiles.pop_back();
        _tileColumn->removeWidget(gone);
        // Later: the change may come from inside the tile's own menu.
        gone->hide();
        gone->deleteLater();
    }
    // New tiles take the next index: growing from 2 to 4 slots makes tiles 2 and 3, bound to those
    // slots.
    while (_tiles.size() < view.slotViews.size()) {
        _tiles.push_back(_makeTile(int(_tiles.size())));
        _tileColumn->addWidget(_tiles.back());
    }
    for (std::size_t index = 0; index < view.slotViews.size(); ++index)
        _tiles[index]->setView(view.slotViews[index]);
    // Full at kMaxSlots or more; the button then reads "Max slots" and is disabled.
    const bool isFull = view.slotViews.size() >= std::size_t(kMaxSlots);
    _add->setText(isFull ? AppLocalizations::copy(QStringLiteral("Max slots"), QStringLiteral("ครบจำนวน"))
                         : AppLocalizations::copy(QStringLiteral("Add slot"), QStringLiteral("เพิ่มช่อง")));
    _add->setEnabled(!isFull);
}

// Each connection captures index, so a tile always acts on the slot it was made for; run skips
// actions left unset.
QuickPresetTile* QuickPresetCard::_makeTile(int index)
{
    auto* tile = new QuickPresetTile(this);
    tile->setObjectName(QStringLiteral("quickPresetTile:%1").arg(index));
    const auto run = [](const std::function<void(int)>& action, int slot) {
        if (action)
            action(slot);
    };
    // Assign goes through the picker coroutine, launched and not awaited.
    connect(tile, &QuickPresetTile::assignRequested, this, [this, index]() { launch(_assign(index)); });
    connect(tile, &QuickPresetTile::clearRequested, this, [this, run, index]() { run(_actions.clear, index); });
    connect(tile, &QuickPresetTile::removeRequested, this, [this, run, index]() { run(_actions.removeSlot, index); });
    connect(tile, &QuickPresetTile::previewRequested, this, [this, run, index]() { run(_actions.preview, index); });
    connect(tile, &QuickPresetTile::liveRequested, this, [this, run, index]() { run(_actions.live, index); });
    connect(tile, &QuickPresetTile::cutRequested, this, [this, run, index]() { run(_actions.cut, index); });
    return tile;
}

// Opens the quick preset picker with the state at this moment; self guards against the card being
// destroyed while the picker is open.
QCoro::Task<> QuickPresetCard::_assign(int index)
{
    QPointer<QuickPresetCard> self(this);
    const std::optional<QuickPresetSelection> choice = co_await openQuickPresetPicker(this, _camera.state(), index);
    if (!choice || !self)
        co_return;
    // A clear choice goes to the clear action, and any other answer assigns its node and camera
    // ids; each call is skipped when its action is unset.
    if (choice->clear) {
        if (_actions.clear)
            _actions.clear(index);
    } else if (_actions.assign) {
        _actions.assign(index, choice->nodeId, choice->cameraId);
    }
}

}  // namespace vlm::app
