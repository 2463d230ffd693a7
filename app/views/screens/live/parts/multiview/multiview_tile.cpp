/*
 * Builds and updates one multiview tile: a rounded card holding a TileVideoSurface, with a hotkey
 * badge, two TileToggle buttons and a "More" button placed over the picture by hand, and caption
 * rows below it. setModel is the single way data comes in: it pushes the model into the surface,
 * toggles and captions, re-places the overlays and fades the dimming veil. Taps, holds, toggle
 * clicks and the menu entry only emit signals, gated by the current model, so the owner decides
 * what happens. Overlay positions are recomputed on every model change and on every resize of the
 * surface, which the tile watches through an event filter.
 */
#include "views/screens/live/parts/multiview/multiview_tile.h"

#include "l10n/app_localizations.h"
#include "views/screens/live/console/console_palette.h"
#include "views/screens/live/parts/multiview/camera_toggle_look.h"
#include "views/screens/live/parts/multiview/last_address_segment.h"
#include "views/screens/live/parts/multiview/tile_toggle.h"
#include "views/screens/live/parts/multiview/tile_video_surface.h"
#include "views/widgets/colour_dot.h"
#include "views/widgets/dim_veil.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/popup_menu.h"
#include "views/widgets/isolated_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vlm::app {
namespace {

constexpr QRgb kMultiviewTileBackground = 0xFF0B0D0F;
constexpr QRgb kTileCaption = 0xFFE6E8EA;
constexpr QRgb kTileNodeCaption = 0xFF9AA0A6;
// Veil opacity for a node the operator cannot control, and the length of the fade between that
// level and 1.0.
constexpr double kTileDimmedOpacity = 0.55;
constexpr int kTileOpacityMs = 150;
constexpr int kTileCorner = 8;
constexpr int kTileOverlayInset = 6;

// Alpha 28 of 255: the border and dot colour of a tile that is neither active nor selected.
QColor faintLine()
{
    return QColor(255, 255, 255, 28);
}

// Builds a caption label. The colour goes through a style sheet using QColor::name(), which writes
// only the RGB part, so any alpha in `colour` is dropped.
ElidedLabel* tileCaption(QWidget* parent, QRgb colour, int pixelSize, bool bold)
{
    auto* label = new ElidedLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(colour).name()));
    // The tile takes presses anywhere on it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

MultiviewTile::MultiviewTile(QWidget* parent) : TapTarget(parent)
{
    setObjectName(QStringLiteral("multiviewTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 6);
    column->setSpacing(4);
    _surface = new TileVideoSurface(this);
    // The overlays are children of the surface rather than items in the layout, so the tile
    // filters the surface's events to move them when it resizes.
    _surface->installEventFilter(this);
    column->addWidget(_surface, 1);

    // The badge, toggles and More button are parented to the surface so they float over the
    // picture; _placeOverlays positions each one.
    _hotkeyBadge = new QLabel(_surface);
    _hotkeyBadge->setObjectName(QStringLiteral("multiviewHotkey"));
    _hotkeyBadge->setAttribute(Qt::WA_TransparentForMouseEvents);
    _hotkeyBadge->setStyleSheet(QStringLiteral("QLabel { background: rgba(0,0,0,158); border: 1px solid rgba(255,255,255,71);"
                                               " border-radius: 5px; color: white; font-weight: 700; font-size: 11px;"
                                               " padding: 1px 5px; }"));
    _cameraToggle = new TileToggle(_surface);
    _cameraToggle->setObjectName(QStringLiteral("multiviewCameraToggle"));
    _micToggle = new TileToggle(_surface);
    _micToggle->setObjectName(QStringLiteral("multiviewMicToggle"));
    // The camera toggle goes through _onCameraToggle, which may explain instead of emitting; the
    // mic toggle is forwarded as is.
    connect(_cameraToggle, &QAbstractButton::clicked, this, &MultiviewTile::_onCameraToggle);
    connect(_micToggle, &QAbstractButton::clicked, this, &MultiviewTile::micToggled);

    _more = new QToolButton(_surface);
    _more->setObjectName(QStringLiteral("multiviewMore"));
    _more->setIcon(GlyphIcon::icon(GlyphIcon::Kind::more, Qt::white));
    _more->setToolTip(AppLocalizations::copy(QStringLiteral("More"), QStringLiteral("เพิ่มเติม")));
    _more->setAccessibleName(_more->toolTip());
    _more->setCursor(Qt::PointingHandCursor);
    _more->setFixedSize(26, 26);
    _more->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,140); border: none; border-radius: 13px; }"));
    // A fresh menu is built on each click, with a single Disconnect entry that forwards to
    // unpairRequested.
    connect(_more, &QToolButton::clicked, this, [this]() {
        auto* menu = new PopupMenu(this);
        QAction* disconnect = menu->addDangerEntry(AppLocalizations::copy(QStringLiteral("Disconnect"),
                                                                          QStringLiteral("ตัดการเชื่อมต่อ")),
                                                   QStringLiteral("multiviewDisconnect"));
        disconnect->setData(QStringLiteral("unpair"));
        connect(disconnect, &QAction::triggered, this, &MultiviewTile::unpairRequested);
        // Deletion is posted through a queued connection, so the menu is not destroyed while it is
        // still closing and delivering the chosen action.
        connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater, Qt::QueuedConnection);
        menu->popupBelow(_more);
    });

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(4, 0, 4, 0);
    nameRow->setSpacing(6);
    _dot = new ColourDot(8, this);
    _dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameRow->addWidget(_dot);
    _name = tileCaption(this, kTileCaption, 12, true);
    _name->setObjectName(QStringLiteral("multiviewName"));
    nameRow->addWidget(_name, 1);
    column->addLayout(nameRow);
    _node = tileCaption(this, kTileNodeCaption, 11, false);
    _node->setObjectName(QStringLiteral("multiviewNode"));
    _node->setContentsMargins(4, 0, 4, 0);
    column->addWidget(_node);

    // The wall lies on the console's page.
    _dimming = new DimVeil(ConsolePalette::kPage, this);
    _opacityAnimation = new QVariantAnimation(this);
    _opacityAnimation->setDuration(kTileOpacityMs);
    connect(_opacityAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _setOpacity(value.toDouble()); });

    // Presses anywhere on the tile that no child takes arrive here. The model decides whether a
    // tap or hold becomes a request, and the signals carry nothing, so the owner reads model().
    connect(this, &TapTarget::tapped, this, [this]() {
        if (_model.canTap)
            emit previewRequested();
    });
    connect(this, &TapTarget::longPressed, this, [this]() {
        if (_model.canLongPress)
            emit liveRequested();
    });
}

void MultiviewTile::setModel(const Model& model)
{
    // This is read before _model is replaced, because the fade below runs only when dimming
    // actually changes between the old model and the new one.
    const bool wasDimmed = _hasModel && !_model.flags.canControl;
    _model = model;
    const MultiviewTileFlags& flags = model.flags;
    const QColor colour = flags.stateColour();
    VideoSurfaceInput input;
    input.source = model.camera;
    input.isLocal = flags.isLocal;
    input.active = flags.isActive();
    input.accent = colour;
    input.label = QString::fromStdString(model.camera.name);
    input.showText = true;
    input.showStatus = true;
    input.rounded = true;
    // setInput restarts the frame hold only when the source, locality or activity changes, so a
    // rename or recolour keeps the stream.
    _surface->setInput(input);

    _hotkeyBadge->setVisible(flags.hotkey.has_value());
    if (flags.hotkey)
        _hotkeyBadge->setText(QString::number(*flags.hotkey));
    // The badge is sized now because _placeOverlays anchors it by its height.
    _hotkeyBadge->adjustSize();

    const CameraToggleLook cameraLook = cameraToggleLook(model.node, flags.isLocal);
    _cameraToggle->setLook(cameraLook.icon, cameraLook.isOn, cameraLook.tooltip);
    const bool micOn = model.node.micEnabled;
    _micToggle->setLook(micOn ? GlyphIcon::Kind::mic : GlyphIcon::Kind::micOff, micOn,
                        micOn ? AppLocalizations::copy(QStringLiteral("Mute mic"), QStringLiteral("ปิดไมค์"))
                              : AppLocalizations::copy(QStringLiteral("Unmute mic"), QStringLiteral("เปิดไมค์")));
    // Both toggles hide on a node the operator cannot control; otherwise each one shows according
    // to its own model flag.
    const bool showsToggles = flags.canControl && (model.hasMicToggle || model.hasCameraToggle);
    _cameraToggle->setVisible(showsToggles && model.hasCameraToggle);
    _micToggle->setVisible(showsToggles && model.hasMicToggle);
    _more->setVisible(model.canUnpair);

    // The dot takes the state colour only when the camera is live, in preview or selected;
    // otherwise it takes the faint line.
    _dot->setColour(flags.isActive() || flags.isSelected ? colour : faintLine());
    _name->setFullText(QString::fromStdString(model.camera.name));
    _node->setFullText(nodeLine());
    // This runs after the visibility changes above, because _placeOverlays skips hidden toggles.
    _placeOverlays();

    const bool isDimmed = !flags.canControl;
    // The first model sets the veil directly, so a new tile appears at its level without a fade.
    if (!_hasModel) {
        _setOpacity(isDimmed ? kTileDimmedOpacity : 1.0);
    } else if (isDimmed != wasDimmed) {
        _opacityAnimation->stop();
        _opacityAnimation->setStartValue(_dimming->opacity());
        _opacityAnimation->setEndValue(targetOpacity());
        _opacityAnimation->start();
    }
    _hasModel = true;
    update();
}

// A remote node with a non-empty trimmed address gets " · " and the address's last segment after
// its name; the local node shows its name alone.
QString MultiviewTile::nodeLine() const
{
    QString line = isolatedText(_model.node.name);
    const QString address = QString::fromStdString(_model.node.address).trimmed();
    if (!_model.flags.isLocal && !address.isEmpty())
        line += QStringLiteral(" · ") + lastAddressSegment(address);
    return line;
}

double MultiviewTile::targetOpacity() const
{
    return _model.flags.canControl ? 1.0 : kTileDimmedOpacity;
}

void MultiviewTile::_setOpacity(double opacity)
{
    _dimming->setOpacity(opacity);
}

void MultiviewTile::_onCameraToggle()
{
    const CameraToggleLook look = cameraToggleLook(_model.node, _model.flags.isLocal);
    // The look is recomputed from the current model at click time. A camera switched off on the
    // device only gets a timed snack message and emits nothing.
    if (look.tap == CameraToggleLook::Tap::explainSwitchedOff) {
        SnackMessenger::of(this)->show(SnackMessage::timed(
            this, AppLocalizations::copy(QStringLiteral("Camera was switched off on the device — turn it back on there."),
                                         QStringLiteral("กล้องถูกปิดจากตัวเครื่อง — ต้องกดเปิดที่เครื่องกล้องเอง"))));
        return;
    }
    emit cameraToggled();
}

bool MultiviewTile::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the surface move the overlays; every event still goes on to TapTarget's
    // filter.
    if (watched == _surface && event->type() == QEvent::Resize)
        _placeOverlays();
    return TapTarget::eventFilter(watched, event);
}

void MultiviewTile::_placeOverlays()
{
    // Positions are in the surface's coordinates, since the overlays are its children.
    const QRect area = _surface->rect();
    _hotkeyBadge->move(area.left() + kTileOverlayInset, area.bottom() - kTileOverlayInset - _hotkeyBadge->height());
    const QSize toggle = _cameraToggle->sizeHint();
    // Small tiles shrink their toggles rather than cover the picture.
    const int side = std::min(toggle.width(), std::max(24, area.height() / 3));
    // Example: the toggle hint is 40 px. A 90 px tall surface gives side min(40, max(24, 30)) =
    // 30, a 60 px one floors at 24, and a 150 px one caps at 40.
    int right = area.right() - kTileOverlayInset;
    // The mic toggle is placed first, at the right edge, then the camera toggle to its left, with
    // 6 px between them. QRect::right() is one short of the edge, hence the +1.
    for (TileToggle* button : {_micToggle, _cameraToggle}) {
        if (!button->isVisibleTo(this))
            continue;
        button->setGeometry(right - side + 1, area.top() + kTileOverlayInset, side, side);
        right -= side + 6;
    }
    // The status pill keeps clear of the toggles: beside them when it fits, else under them when
    // the tile is tall enough to leave the hotkey badge its corner, else cut short beside them.
    const int reserved = area.right() - kTileOverlayInset - right;
    const int drop = side + 4;
    // This is the height left under a dropped pill row once both insets, the drop, the hotkey
    // badge and a 4 px gap are taken.
    const double roomBelow = area.height() - 2 * kTileOverlayInset - drop - _hotkeyBadge->height() - 4;
    _surface->keepPillRowClear(reserved, reserved > 0 && roomBelow >= statusPillHeight() ? drop : 0);
    // The More button sits in the bottom-right corner, opposite the hotkey badge at the bottom
    // left.
    _more->move(area.right() - kTileOverlayInset - _more->width() + 1, area.bottom() - kTileOverlayInset - _more->height() + 1);
}

void MultiviewTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const MultiviewTileFlags& flags = _model.flags;
    const qreal borderWidth = flags.isActive() ? 2.0 : 1.0;
    const QColor border = flags.isActive() || flags.isSelected ? flags.stateColour() : faintLine();
    // The card is inset by half the pen width, so the 1 or 2 px border stays inside the widget
    // instead of being clipped at its edges.
    const QRectF card = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(QColor::fromRgba(kMultiviewTileBackground));
    painter.drawRoundedRect(card, kTileCorner, kTileCorner);
}

}  // namespace vlm::app
