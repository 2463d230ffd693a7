/*
 * Paints one navigation row by hand: a rounded tint for selection and for hover or press, then the
 * destination icon. When expanded it adds a selection bar, the label elided to fit and, while on
 * air, a live pill at the right. The setters store state and schedule a repaint. setOnAir also
 * refreshes the tooltip and accessible name, which carry the label plus a localized on-air suffix.
 */
#include "desktop_nav_item.h"

#include "l10n/app_localizations.h"
#include "live_pill.h"
#include "nav_destination_icon.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

// Sizes in pixels: the icon side, the width of the selection bar slot and the bar height. The slot
// width also offsets the icon in the expanded layout.
constexpr qreal kNavItemIcon = 22;
constexpr qreal kNavBarSlot = 4;
constexpr qreal kNavBarHeight = 24;

}  // namespace

DesktopNavItem::DesktopNavItem(GlyphIcon::Kind icon, const QString& label, std::function<void()> onTap,
                               QWidget* parent)
    : PressableSurface(std::move(onTap), parent), _icon(icon), _label(label)
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    _updateNames();
}

void DesktopNavItem::setSelected(bool selected)
{
    _selected = selected;
    update();
}

void DesktopNavItem::setExpanded(bool expanded)
{
    _expanded = expanded;
    update();
}

void DesktopNavItem::setOnAir(bool onAir, int liveCount)
{
    _onAir = onAir;
    _liveCount = liveCount;
    _updateNames();
    update();
}

void DesktopNavItem::setOpensOverlay(bool opensOverlay)
{
    _opensOverlay = opensOverlay;
    update();
}

const QString& DesktopNavItem::label() const
{
    return _label;
}

bool DesktopNavItem::isSelected() const
{
    return _selected;
}

bool DesktopNavItem::isOnAir() const
{
    return _onAir;
}

void DesktopNavItem::_updateNames()
{
    const QString name = _onAir ? _label + QStringLiteral(" · ") +
                                      AppLocalizations::copy(QStringLiteral("ON AIR"), QStringLiteral("ออกอากาศ"))
                                : _label;
    // The compact pane shows only the icon: the tooltip and the accessible name say where it leads.
    setToolTip(name);
    setAccessibleName(name);
}

void DesktopNavItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath row;
    row.addRoundedRect(QRectF(rect()), 8, 8);
    if (_selected)
        painter.fillPath(row, ViewStyle::color(AppTheme::kPrimary, 0.11));
    // No ripple on the desktop: a plain tint while hovered or pressed.
    if (isPressed() || isHovered())
        painter.fillPath(row, ViewStyle::color(AppTheme::kPrimary, isPressed() ? 0.10 : 0.05));

    const QColor iconColor = QColor::fromRgba(_selected ? AppTheme::kPrimary : AppTheme::kOnSurfaceVariant);
    const NavDestinationIcon icon{_icon, _onAir, _opensOverlay, kNavItemIcon, iconColor};
    // The icon is centred vertically: with the 44-pixel row and the 22-pixel icon, iconTop is 11.
    const qreal iconTop = (height() - kNavItemIcon) / 2;
    // In the compact layout only the icon is drawn, centred horizontally, with no bar, label or
    // pill.
    if (!_expanded) {
        icon.paint(painter, QPointF((width() - kNavItemIcon) / 2, iconTop));
        return;
    }
    if (_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(AppTheme::kPrimary));
        painter.drawRoundedRect(QRectF(0, (height() - kNavBarHeight) / 2, kNavBarSlot, kNavBarHeight), 2, 2);
    }
    // In the expanded layout, the 4-pixel bar slot plus an 8-pixel gap puts the icon at x = 12.
    // The label then starts at 12 + 22 + 12 = 46.
    qreal x = kNavBarSlot + 8;
    icon.paint(painter, QPointF(x, iconTop));
    x += kNavItemIcon + 12;
    qreal right = width() - 8;
    // The pill is right-aligned 8 pixels from the edge, and the label's right limit moves to 8
    // pixels left of the pill.
    if (_onAir) {
        const LivePill pill{_liveCount};
        const QSizeF pillSize = pill.size();
        const QRectF box(right - pillSize.width(), (height() - pillSize.height()) / 2, pillSize.width(),
                         pillSize.height());
        pill.paint(painter, box);
        right = box.left() - 8;
    }
    const QFont face = AppTheme::font(TextRole::labelLarge, _selected ? 800 : 600);
    const QFontMetricsF metrics(face);
    painter.setFont(face);
    painter.setPen(QColor::fromRgba(_selected ? AppTheme::kOnSurface : AppTheme::kOnSurfaceVariant));
    // The width is clamped at zero, so a pill that reaches past the label start gives an empty box
    // instead of a negative width.
    const QString shown = metrics.elidedText(_label, Qt::ElideRight, std::max<qreal>(0, right - x));
    painter.drawText(QRectF(x, 0, std::max<qreal>(0, right - x), height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace vlm::app
