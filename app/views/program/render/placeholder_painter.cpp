/*
 * Paints dark placeholder boxes. Both painters start from a surface-coloured fill with an optional
 * hairline border. paintPlaceholder then lays out an icon-and-caption column through
 * paintCaptionColumn, with the look's glyph drawn in the icon slot. paintIconBox instead centres
 * one small, faint white glyph.
 */
#include "views/program/render/placeholder_painter.h"

#include "views/program/render/program_palette.h"
#include "views/widgets/camera/signal_card_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

constexpr double kPlaceholderMargin = 8;
constexpr double kPlaceholderIcon = 34;
constexpr double kPlaceholderTitleGap = 8;
constexpr double kSmallIcon = 22;
constexpr double kSmallIconOpacity = 0.35;

void paintDarkBox(QPainter& painter, const QRectF& area, double borderOpacity)
{
    painter.fillRect(area, QColor::fromRgba(ProgramPalette::kSurface));
    // A border opacity of zero or below leaves just the fill.
    if (borderOpacity <= 0)
        return;
    painter.save();
    painter.setPen(QPen(QColor(255, 255, 255, int(std::lround(borderOpacity * 255))), 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a unit so the one-unit pen lies inside the area instead of straddling its
    // edge.
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

}  // namespace

void paintPlaceholder(QPainter& painter, const QRectF& area, const PlaceholderLook& look)
{
    // A placeholder always gets a faint border at 0.06 opacity. Its subtitle is drawn in white
    // with alpha lround(0.68 * 255) = 173.
    paintDarkBox(painter, area, 0.06);
    const CaptionColumn column{kPlaceholderMargin, kPlaceholderIcon, kPlaceholderTitleGap, look.showText, look.title,
                               look.subtitle, Qt::white, QColor(255, 255, 255, int(std::lround(0.68 * 255))),
                               look.maxScale};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintCaptionColumn(painter, area, column, [&](QPainter& head, const QRectF& icon) {
        GlyphIcon::paint(head, look.icon, look.color, icon);
    });
    painter.restore();
}

void paintIconBox(QPainter& painter, const QRectF& area, GlyphIcon::Kind icon, double borderOpacity)
{
    paintDarkBox(painter, area, borderOpacity);
    // The icon is at most 22 units and shrinks to the box's shorter side, so a 10x40 box gets a
    // 10-unit icon.
    const double size = std::min({kSmallIcon, area.width(), area.height()});
    painter.save();
    // Multiplied into the current opacity, so a picture already faded by its caller stays faded.
    painter.setOpacity(painter.opacity() * kSmallIconOpacity);
    GlyphIcon::paint(painter, icon, Qt::white,
                     QRectF(area.center().x() - size / 2, area.center().y() - size / 2, size, size));
    painter.restore();
}

}  // namespace vlm::app
