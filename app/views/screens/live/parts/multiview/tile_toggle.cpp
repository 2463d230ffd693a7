/*
 * A round on/off button drawn by hand. setLook stores the icon, state and tooltip, and paintEvent
 * draws a disc sized to the widget with the icon scaled in proportion.
 */
#include "views/screens/live/parts/multiview/tile_toggle.h"

#include "theme/view_style.h"

#include <QPainter>

namespace vlm::app {
namespace {

constexpr int kToggleIconSize = 20;
constexpr int kTogglePadding = 10;

}  // namespace

TileToggle::TileToggle(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void TileToggle::setLook(GlyphIcon::Kind icon, bool isOn, const QString& tooltip)
{
    // An unchanged look returns early, so applying the same model to a tile again causes no
    // repaint.
    if (_icon == icon && _isOn == isOn && toolTip() == tooltip)
        return;
    _icon = icon;
    _isOn = isOn;
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    update();
}

QSize TileToggle::sizeHint() const
{
    // 40 x 40: the 20 px icon plus 10 px of padding on each side.
    return {kToggleIconSize + 2 * kTogglePadding, kToggleIconSize + 2 * kTogglePadding};
}

void TileToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.55 * 255)));
    const qreal side = std::min(width(), height());
    const QRectF disc((width() - side) / 2, (height() - side) / 2, side, side);
    painter.drawEllipse(disc);
    // The icon keeps its 20:40 ratio to the disc, so a 24 px disc gets a 12 px icon.
    const qreal icon = side * kToggleIconSize / (kToggleIconSize + 2 * kTogglePadding);
    const QColor colour = _isOn ? QColor::fromRgba(ViewStyle::kGreen) : QColor(255, 255, 255, int(0.7 * 255));
    GlyphIcon::paint(painter, _icon, colour, QRectF(disc.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)));
}

}  // namespace vlm::app
