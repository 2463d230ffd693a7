/*
 * Paints a destination glyph at a given top-left, then its marks. The overlay badge and the live
 * dot are both anchored to the glyph's top-right corner. The dot is drawn last, so it sits above
 * the badge when both show.
 */
#include "nav_destination_icon.h"

#include "theme/app_theme.h"

#include <QPainter>

namespace vlm::app {

namespace {

constexpr qreal kOverlayBadge = 14;
constexpr qreal kOverlayArrow = 8;
constexpr qreal kLiveDot = 6;

}  // namespace

void NavDestinationIcon::paint(QPainter& painter, const QPointF& topLeft) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int edge = static_cast<int>(size);
    painter.drawPixmap(topLeft, GlyphIcon::pixmap(icon, color, edge));
    const qreal right = topLeft.x() + size;
    painter.setPen(Qt::NoPen);
    if (showOverlayBadge) {
        // The 14-pixel badge reaches 5 pixels past the icon's right edge and starts 4 above its
        // top. For a 22-pixel icon at (0,0), it spans x 13 to 27 and y -4 to 10.
        const QRectF badge(right + 5 - kOverlayBadge, topLeft.y() - 4, kOverlayBadge, kOverlayBadge);
        painter.setBrush(QColor::fromRgba(AppTheme::kPrimary));
        painter.drawRoundedRect(badge, kOverlayBadge / 2, kOverlayBadge / 2);
        // The 8-pixel arrow is inset by 3, which leaves 3 on the far side as well, so it is
        // centred in the 14-pixel badge.
        painter.drawPixmap(badge.topLeft() + QPointF(3, 3),
                           GlyphIcon::pixmap(GlyphIcon::Kind::openInFull, Qt::white, static_cast<int>(kOverlayArrow)));
    }
    if (showLiveBadge) {
        painter.setBrush(QColor::fromRgba(AppTheme::kError));
        // The 6-pixel dot ends 1 pixel past the icon's right edge and starts 1 pixel above its
        // top.
        painter.drawEllipse(QRectF(right - kLiveDot + 1, topLeft.y() - 1, kLiveDot, kLiveDot));
    }
    painter.restore();
}

}  // namespace vlm::app
