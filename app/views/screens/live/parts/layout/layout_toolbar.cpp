/*
 * Builds the layout sheet: a header naming the current mode, the nine mode cards in a flow layout,
 * and a panel of option rows. bindCameraSlice watches the listed state fields and maps the state
 * to the current mode plus the rows from layoutOptionRows. Its result refreshes the header, the
 * card selection and the rows. Card taps set the mode, and row taps, switches and clear buttons go
 * to the view model. The resulting state comes back through the same binding. Card width is
 * recomputed on every resize.
 */
#include "views/screens/live/parts/layout/layout_toolbar.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "views/screens/live/parts/layout/layout_mode_card.h"
#include "views/screens/live/parts/layout/layout_modes.h"
#include "views/screens/live/parts/layout/layout_option_row_view.h"
#include "views/screens/live/parts/layout/layout_sheet_changes.h"
#include "views/screens/live/parts/pickers/assign_layout_slot.h"
#include "views/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

LayoutToolbar::LayoutToolbar(LocalCameraViewModel& camera, ImageChoice chooseImage, QWidget* parent)
    : QWidget(parent), _camera(camera), _chooseImage(std::move(chooseImage))
{
    setObjectName(QStringLiteral("layoutToolbar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::dashboard, QColor::fromRgba(ViewStyle::kPurple), 20));
    header->addWidget(icon);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Layout"), QStringLiteral("เลย์เอาต์")), this);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: 700; font-size: 16px;"));
    header->addWidget(title);
    header->addStretch(1);
    _modeLabel = new QLabel(this);
    _modeLabel->setObjectName(QStringLiteral("layoutCurrentMode"));
    _modeLabel->setStyleSheet(QStringLiteral("color: #9AA0A6; font-weight: 700;"));
    header->addWidget(_modeLabel);
    column->addLayout(header);

    _cardsHost = new QWidget(this);
    auto* flow = new FlowLayout(_cardsHost, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const CameraPresetLayoutMode mode : layoutModeOrder()) {
        // A card tap only asks the view model for the mode. The card's selection changes when the
        // new state comes back through the binding.
        auto* card = new LayoutModeCard(mode, [this, mode]() { _camera.setProgramLayoutMode(mode); }, _cardsHost);
        card->setObjectName(QStringLiteral("layoutMode:") + layoutModeLabel(mode));
        flow->addWidget(card);
        _cards.push_back(card);
    }
    column->addWidget(_cardsHost);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("layoutOptionPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#layoutOptionPanel { background: rgba(255,255,255,8);"
                                        " border: 1px solid rgba(255,255,255,20); border-radius: 12px; }"));
    // The panel's layout holds nothing but row widgets, which _applyRows and rowViews both rely
    // on.
    _rows = new QVBoxLayout(panel);
    _rows->setContentsMargins(6, 6, 6, 6);
    _rows->setSpacing(4);
    column->addWidget(panel);
    column->addStretch(1);

    // A change to any field in this set reruns the mapping to the mode and rows.
    bindCameraSlice(
        this, camera,
        LocalCameraFieldSet{LocalCameraField::programLayoutMode, LocalCameraField::programFx,
                            LocalCameraField::programLayoutSlots, LocalCameraField::localCameras,
                            LocalCameraField::remoteNodes, LocalCameraField::role, LocalCameraField::localNodeId},
        [](const LocalCameraVmState& state) { return std::make_pair(state.programLayoutMode, layoutOptionRows(state)); },
        [this](const std::pair<CameraPresetLayoutMode, std::vector<LayoutOptionRow>>& shown) {
            _modeLabel->setText(layoutModeLabel(shown.first));
            for (LayoutModeCard* card : _cards)
                card->setSelected(card->mode() == shown.first);
            _applyRows(shown.second);
        });
}

int LayoutToolbar::cardWidthFor(int width)
{
    // The 24 is three 8 px flow gaps between four cards; for example, width 420 gives (420 − 24) /
    // 4 = 99. Narrow widths are clamped at 0.
    return std::max(0, (width - 24) / 4);
}

void LayoutToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _sizeCards();
}

void LayoutToolbar::_sizeCards()
{
    // Before the card host is laid out its width is 0, so the toolbar's own width is used instead.
    const int cardWidth = cardWidthFor(_cardsHost->width() > 0 ? _cardsHost->width() : width());
    for (LayoutModeCard* card : _cards)
        card->setCardWidth(cardWidth);
}

std::vector<LayoutOptionRowView*> LayoutToolbar::rowViews() const
{
    std::vector<LayoutOptionRowView*> views;
    for (int index = 0; index < _rows->count(); ++index) {
        // qobject_cast skips any item that is not a row view.
        if (auto* view = qobject_cast<LayoutOptionRowView*>(_rows->itemAt(index)->widget()))
            views.push_back(view);
    }
    return views;
}

void LayoutToolbar::_applyRows(const std::vector<LayoutOptionRow>& rows)
{
    // Rows are remade only when what they show changed. The old ones go later: the change may
    // come from inside one of their own handlers.
    while (QLayoutItem* item = _rows->takeAt(0)) {
        // Hiding takes the old row out of sight at once. Deleting the QLayoutItem frees only the
        // layout's wrapper, not the widget.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (const LayoutOptionRow& row : rows) {
        auto* view = new LayoutOptionRowView(row, _rows->parentWidget());
        // Each lambda captures its own copy of the row value, so a handler still sees the row as
        // it was built after the list is replaced.
        connect(view, &LayoutOptionRowView::tapped, this, [this, row]() { _onRowTapped(row); });
        connect(view, &LayoutOptionRowView::switched, this, [this, row](bool on) { _onSwitched(row, on); });
        connect(view, &LayoutOptionRowView::clearRequested, this,
                [this, row]() { _camera.clearProgramLayoutSlot(row.slotIndex); });
        _rows->addWidget(view);
    }
}

void LayoutToolbar::_onRowTapped(const LayoutOptionRow& row)
{
    using Kind = LayoutOptionRow::Kind;
    switch (row.kind) {
    case Kind::slot:
        // Assigning a slot starts with the current state and the image chooser, and the returned
        // task is handed to launch.
        launch(assignLayoutSlot(this, _camera, _camera.state(), row.slotIndex, _chooseImage));
        return;
    case Kind::swap:
        launch(_camera.swapProgramWithLayoutSlot());
        return;
    case Kind::orientation:
    case Kind::splitRatio:
    case Kind::gridArrangement:
        applyLayoutOptionTap(_camera, row.kind);
        return;
    case Kind::frameless:
    // Switch rows act only through their switch, so a tap on the row body does nothing.
    case Kind::roundedCorners:
        return;
    }
}

void LayoutToolbar::_onSwitched(const LayoutOptionRow& row, bool on)
{
    applyLayoutSwitch(_camera, row.kind, on);
}

}  // namespace vlm::app
