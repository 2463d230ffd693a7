/*
 * Draws the placeholder for an empty quick slot and forwards taps to onAssign through
 * PressableSurface.
 */
#include "views/screens/live/parts/quick_switch/empty_slot_surface.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"

#include <QPainter>

namespace vlm::app {

EmptySlotSurface::EmptySlotSurface(std::function<void()> onAssign, QWidget* parent)
    : PressableSurface(std::move(onAssign), parent)
{
    setObjectName(QStringLiteral("emptySlotSurface"));
    setCursor(Qt::PointingHandCursor);
    // The accessible name is also the painted caption, so the two always read the same.
    setAccessibleName(AppLocalizations::copy(QStringLiteral("Tap to assign a camera"), QStringLiteral("แตะเพื่อเลือกกล้อง")));
}

void EmptySlotSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The base fill is slightly darker while pressed; the rounded rect uses a radius of 8.
    painter.setBrush(QColor(isPressed() ? 0xE9 : 0xF2, isPressed() ? 0xE5 : 0xF4, 0xFA));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    QColor disc = QColor::fromRgba(ViewStyle::kPurple);
    disc.setAlphaF(0.1);
    painter.setBrush(disc);
    // The icon centre sits 10 above the middle, and the caption box starts 26 below it, just under
    // the disc of radius 22.
    const QPointF centre(width() / 2.0, height() / 2.0 - 10);
    painter.drawEllipse(centre, 22, 22);
    GlyphIcon::paint(painter, GlyphIcon::Kind::plusCircle, QColor::fromRgba(ViewStyle::kPurple),
                     QRectF(centre - QPointF(12, 12), QSizeF(24, 24)));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(ViewStyle::kGrey));
    painter.drawText(QRectF(0, centre.y() + 26, width(), 18), Qt::AlignHCenter | Qt::AlignTop, accessibleName());
}

}  // namespace vlm::app
