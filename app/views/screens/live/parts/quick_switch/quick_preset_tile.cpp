/*
 * Renders one quick-switch slot and turns its buttons, menu and picture taps into signals. setView
 * stores the QuickSlotView and rebuilds every visible piece from it: which thumbnail layer shows,
 * the signal surface settings, the index chip, the status pill, the label, and the text, icon and
 * enabled state of both buttons. The click handlers and the tap layer read the stored view again,
 * so they act on the state from the last setView. resizeEvent keeps the thumbnail at 16:9 and
 * repositions the badges that float on it.
 */
#include "views/screens/live/parts/quick_switch/quick_preset_tile.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/quick_switch/empty_slot_surface.h"
#include "views/screens/live/parts/quick_switch/slot_index_chip.h"
#include "views/widgets/camera/device_camera_signal_surface.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/popup_menu.h"
#include "views/widgets/theme_button.h"
#include "views/widgets/isolated_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// These text helpers are shared by _openMenu and menuEntries, so the offered menu and the reported
// entries use the same text.
QString clearCameraText()
{
    return AppLocalizations::copy(QStringLiteral("Clear camera"), QStringLiteral("ล้างกล้อง"));
}

QString removeSlotText()
{
    return AppLocalizations::copy(QStringLiteral("Remove slot"), QStringLiteral("ลบช่อง"));
}

// The signal surface of a slot's camera; a tap on it previews when the slot can.
class SlotSignalTap : public QWidget {
public:
    // With no system background the tap layer stays see-through over the signal surface it shares
    // the stack with.
    SlotSignalTap(QuickPresetTile* tile, QWidget* parent) : QWidget(parent), _tile(tile)
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The signal fires only on a left release inside the widget, so dragging off cancels the
        // tap. It also fires only while the slot is usable, the same guard as the primary button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _tile->view().isUsable)
            emit _tile->previewRequested();
    }
    // Accepting the press makes this widget receive the matching release instead of the widgets
    // beneath.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    QuickPresetTile* _tile;
};

}  // namespace

QuickPresetTile::QuickPresetTile(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("quickPresetTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 10);
    column->setSpacing(8);

    _thumbnail = new QWidget(this);
    // In StackAll mode every layer can be shown at once, so setView hides the layers that do not
    // apply itself.
    _thumbnailStack = new QStackedLayout(_thumbnail);
    _thumbnailStack->setStackingMode(QStackedLayout::StackAll);
    _signal = new DeviceCameraSignalSurface({}, _thumbnail);
    // An empty slot's surface asks for an assignment directly.
    _empty = new EmptySlotSurface([this]() { emit assignRequested(); }, _thumbnail);
    auto* tap = new SlotSignalTap(this, _thumbnail);
    _thumbnailStack->addWidget(_empty);
    _thumbnailStack->addWidget(_signal);
    _thumbnailStack->addWidget(tap);
    // The chip and the pill are children of the thumbnail but outside the stack; _placeBadges
    // positions them by hand, and setView raises them over the layers.
    _chip = new SlotIndexChip(_thumbnail);
    _pill = new QLabel(_thumbnail);
    _pill->setObjectName(QStringLiteral("quickSlotStatus"));
    // The pill lets clicks pass through to the picture beneath it.
    _pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(_thumbnail);

    auto* textRow = new QHBoxLayout;
    textRow->setContentsMargins(4, 0, 0, 0);
    _label = new ElidedLabel(this);
    _label->setObjectName(QStringLiteral("quickSlotLabel"));
    _label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    textRow->addWidget(_label, 1);
    _reassign = new QToolButton(this);
    _reassign->setObjectName(QStringLiteral("quickSlotReassign"));
    _reassign->setIcon(GlyphIcon::icon(GlyphIcon::Kind::pencil));
    _reassign->setAutoRaise(true);
    _reassign->setToolTip(AppLocalizations::copy(QStringLiteral("Reassign"), QStringLiteral("เปลี่ยนกล้อง")));
    connect(_reassign, &QToolButton::clicked, this, &QuickPresetTile::assignRequested);
    textRow->addWidget(_reassign);
    _menu = new QToolButton(this);
    _menu->setObjectName(QStringLiteral("quickSlotMenu"));
    _menu->setIcon(GlyphIcon::icon(GlyphIcon::Kind::more));
    _menu->setAutoRaise(true);
    connect(_menu, &QToolButton::clicked, this, &QuickPresetTile::_openMenu);
    textRow->addWidget(_menu);
    column->addLayout(textRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Text and icons are left empty here; setView fills them.
    _primary = themeButton(ButtonKind::outlined, {}, this);
    _primary->setObjectName(QStringLiteral("quickSlotPrimary"));
    connect(_primary, &QPushButton::clicked, this, &QuickPresetTile::_onPrimary);
    buttons->addWidget(_primary, 1);
    _secondary = themeButton(ButtonKind::outlined, {}, this);
    _secondary->setObjectName(QStringLiteral("quickSlotSecondary"));
    connect(_secondary, &QPushButton::clicked, this, &QuickPresetTile::_onSecondary);
    buttons->addWidget(_secondary, 1);
    column->addLayout(buttons);
}

void QuickPresetTile::setView(const QuickSlotView& view)
{
    // The view is stored first because statusText, labelText, the click handlers and paintEvent
    // all read _view, not the argument.
    _view = view;
    const bool configured = view.isConfigured;
    _thumbnailStack->setCurrentWidget(configured ? static_cast<QWidget*>(_signal) : _empty);
    // Visibility is set on each layer because StackAll would otherwise show them all: the empty
    // surface only when unconfigured, the signal and tap layers only when configured.
    for (int index = 0; index < _thumbnailStack->count(); ++index) {
        QWidget* layer = _thumbnailStack->widget(index);
        layer->setVisible(layer == _empty ? !configured : configured);
    }
    if (configured) {
        DeviceCameraSignalSurface::Settings settings;
        // view.camera is dereferenced only in this branch; quickSlotView sets isConfigured only
        // when both node and camera are present.
        settings.title = QString::fromStdString(view.camera->name);
        settings.status = view.nodeLabel;
        settings.active = view.isPreviewing || view.isLive;
        // Live wins over preview: a camera that is both previewing and on program gets the red
        // accent. The pill colour follows the same order.
        settings.accent = view.isLive ? QColor::fromRgba(ViewStyle::kRed)
                          : view.isPreviewing ? QColor::fromRgba(ViewStyle::kPurple)
                                              : QColor::fromRgba(ViewStyle::kGrey);
        settings.showTitle = true;
        _signal->setSettings(settings);
    }
    _chip->setSlot(view.index, view.isLocal);
    // The chip is raised on every update so it stays above whichever layer setCurrentWidget just
    // brought forward.
    _chip->raise();
    _pill->setVisible(configured);
    const QString pillColour = view.isLive ? ViewStyle::css(ViewStyle::kRed)
                               : view.isPreviewing ? ViewStyle::css(ViewStyle::kPurple)
                                                   : ViewStyle::css(ViewStyle::kGrey);
    _pill->setText(statusText());
    _pill->setStyleSheet(QStringLiteral("QLabel { background: white; color: %1; border-radius: 9px; font-size: 10px;"
                                        " font-weight: 700; padding: 2px 8px; }")
                             .arg(pillColour));
    // The pill is resized to fit its new text first, because _placeBadges reads that width.
    _pill->adjustSize();
    // A longer text ("On Program" after "Preview") grows the badge to the right: it is placed
    // again, or its end is cut by the picture's edge.
    _placeBadges();
    _pill->raise();

    _label->setFullText(labelText());
    // Reassign is shown only for a configured slot; an empty slot uses the Assign button instead.
    _reassign->setVisible(configured);
    // The menu button shows whenever the menu would have an entry, under the same conditions as
    // menuEntries.
    _menu->setVisible(configured || view.isRemovable);

    // An empty slot always allows Assign, even outside the Main role, and hides the second button.
    if (!configured) {
        _primary->setText(AppLocalizations::copy(QStringLiteral("Assign"), QStringLiteral("กำหนดกล้อง")));
        _primary->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plusCircle));
        _primary->setEnabled(true);
        _secondary->hide();
    } else {
        _primary->setText(view.isPreviewing ? AppLocalizations::copy(QStringLiteral("Stop"), QStringLiteral("หยุด"))
                                            : AppLocalizations::copy(QStringLiteral("Preview"), QStringLiteral("พรีวิว")));
        _primary->setIcon(GlyphIcon::icon(view.isPreviewing ? GlyphIcon::Kind::eyeOff : GlyphIcon::Kind::eye));
        // Preview is enabled only when the slot is usable; for a remote node that also needs the
        // transport running and the node paired and fresh.
        _primary->setEnabled(view.isUsable);
        _secondary->show();
        // Cut replaces Live while the slot may be cut to. It is styled filled red and enabled
        // without a further check, because canCut already requires isUsable.
        if (view.canCut) {
            _secondary->setText(AppLocalizations::copy(QStringLiteral("Cut"), QStringLiteral("ตัดเข้า")));
            _secondary->setIcon(GlyphIcon::icon(GlyphIcon::Kind::compareArrows, Qt::white));
            _secondary->setProperty("variant", QStringLiteral("filled"));
            _secondary->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(ViewStyle::css(ViewStyle::kRed)));
            _secondary->setEnabled(true);
        } else {
            _secondary->setText(view.isLive ? AppLocalizations::copy(QStringLiteral("Stop Live"), QStringLiteral("หยุด"))
                                            : AppLocalizations::copy(QStringLiteral("Live"), QStringLiteral("ออกอากาศ")));
            _secondary->setIcon(GlyphIcon::icon(view.isLive ? GlyphIcon::Kind::stop : GlyphIcon::Kind::broadcast));
            // Resetting the variant and the style sheet undoes the Cut styling when the same
            // button goes back to Live.
            _secondary->setProperty("variant", QStringLiteral("outlined"));
            _secondary->setStyleSheet({});
            _secondary->setEnabled(view.canGoLive);
        }
    }
    update();
}

// The priority matches the colours: live, then preview, then idle. For example, a slot that is
// live and previewing reads On Program.
QString QuickPresetTile::statusText() const
{
    if (_view.isLive)
        return AppLocalizations::copy(QStringLiteral("On Program"), QStringLiteral("ออกอากาศ"));
    if (_view.isPreviewing)
        return AppLocalizations::copy(QStringLiteral("Preview"), QStringLiteral("พรีวิว"));
    return AppLocalizations::copy(QStringLiteral("Idle"), QStringLiteral("ว่าง"));
}

QString QuickPresetTile::labelText() const
{
    if (!_view.isConfigured)
        return AppLocalizations::copy(QStringLiteral("No camera assigned"), QStringLiteral("ยังไม่ได้เลือกกล้อง"));
    // camera is dereferenced only past the configured check above.
    return isolatedText(_view.nodeLabel) + QStringLiteral(" · ") + isolatedText(_view.camera->name);
}

QStringList QuickPresetTile::menuEntries() const
{
    // The conditions match _openMenu, so the list is the menu that would open now.
    QStringList entries;
    if (_view.isConfigured)
        entries << clearCameraText();
    if (_view.isRemovable)
        entries << removeSlotText();
    return entries;
}

void QuickPresetTile::_openMenu()
{
    // A new menu is built on each click from the current view.
    auto* menu = new PopupMenu(this);
    if (_view.isConfigured)
        connect(menu->addEntry(clearCameraText(), QStringLiteral("quickSlotClear")), &QAction::triggered, this,
                &QuickPresetTile::clearRequested);
    if (_view.isRemovable)
        connect(menu->addDangerEntry(removeSlotText(), QStringLiteral("quickSlotRemove")), &QAction::triggered, this,
                &QuickPresetTile::removeRequested);
    // Each menu deletes itself after it hides, so repeated clicks do not leave menus piling up on
    // the tile.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater, Qt::QueuedConnection);
    menu->popupBelow(_menu);
}

// The stored view is checked again instead of relying on the button's enabled state. An
// unconfigured slot asks to assign, and a usable configured slot emits previewRequested, the same
// signal for both Preview and Stop. In any other case nothing happens.
void QuickPresetTile::_onPrimary()
{
    if (!_view.isConfigured)
        emit assignRequested();
    else if (_view.isUsable)
        emit previewRequested();
}

// Cut takes priority when allowed. Otherwise it emits liveRequested, the same signal for both Live
// and Stop Live.
void QuickPresetTile::_onSecondary()
{
    if (_view.canCut)
        emit cutRequested();
    else if (_view.canGoLive)
        emit liveRequested();
}

void QuickPresetTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the first layout the thumbnail may have zero width, so the tile width minus its two 8
    // px side margins is used instead.
    const int width = _thumbnail->width() > 0 ? _thumbnail->width() : this->width() - 16;
    // The height uses integer 16:9; for example, a 320 px width gives a height of 180 px.
    _thumbnail->setFixedHeight(width * 9 / 16);
    _placeBadges();
}

void QuickPresetTile::_placeBadges()
{
    _chip->move(8, 8);
    // The pill is right-aligned with an 8 px inset; a 320 px picture and a 60 px pill put it at x
    // 252.
    _pill->move(_thumbnail->width() - 8 - _pill->width(), 8);
}

void QuickPresetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The default border is a faint grey. The states override it in the same order as the pill,
    // and only live thickens the pen.
    QColor border = QColor(0x6B, 0x6F, 0x84, 40);
    qreal width = 1.0;
    if (_view.isLive) {
        border = QColor::fromRgba(ViewStyle::kRed);
        width = 2.0;
    } else if (_view.isPreviewing) {
        border = QColor::fromRgba(ViewStyle::kPurple);
        border.setAlphaF(0.6);
    } else if (_view.isConfigured) {
        border = QColor::fromRgba(ViewStyle::kPurple);
        border.setAlphaF(0.3);
    }
    painter.setPen(QPen(border, width));
    painter.setBrush(Qt::white);
    // The rect is inset by half the pen width so the stroke stays inside the widget; the 2 px live
    // border is inset 1 px on each side.
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 12, 12);
}

}  // namespace vlm::app
