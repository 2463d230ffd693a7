#include "views/program/render/placeholder_painter.h"

#include "views/program/render/program_palette.h"
#include "theme/app_theme.h"
#include "views/widgets/camera/signal_card_painter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

constexpr double kPlaceholderMargin = 8;
constexpr double kPlaceholderColumnWidth = 220;
constexpr double kPlaceholderIcon = 34;
constexpr double kPlaceholderTitleGap = 8;
constexpr double kPlaceholderSubtitleGap = 4;
constexpr int kPlaceholderSubtitleLines = 2;
constexpr int kPlaceholderTitleWeight = 800;
constexpr double kSmallIcon = 22;
constexpr double kSmallIconOpacity = 0.35;

void paintDarkBox(QPainter& painter, const QRectF& area, double borderOpacity)
{
    painter.fillRect(area, QColor::fromRgba(ProgramPalette::kSurface));
    if (borderOpacity <= 0)
        return;
    painter.save();
    painter.setPen(QPen(QColor(255, 255, 255, int(std::lround(borderOpacity * 255))), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

}  // namespace

void paintPlaceholder(QPainter& painter, const QRectF& area, const PlaceholderLook& look)
{
    paintDarkBox(painter, area, 0.06);
    const QFont titleFont = AppTheme::font(TextRole::titleSmall, kPlaceholderTitleWeight);
    const QFont subtitleFont = AppTheme::font(TextRole::bodySmall);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);

    double width = kPlaceholderIcon;
    double height = kPlaceholderIcon;
    QStringList subtitle;
    if (look.showText) {
        width = std::max({width, std::ceil(titleMetrics.horizontalAdvance(look.title)),
                          std::ceil(subtitleMetrics.horizontalAdvance(look.subtitle.simplified()))});
        width = std::min(width, kPlaceholderColumnWidth);
        subtitle = elidedLines(look.subtitle, subtitleFont, width, kPlaceholderSubtitleLines);
        height += kPlaceholderTitleGap + titleMetrics.height() + kPlaceholderSubtitleGap + subtitle.size() * subtitleMetrics.height();
    }
    const QRectF room = area.adjusted(kPlaceholderMargin, kPlaceholderMargin, -kPlaceholderMargin, -kPlaceholderMargin);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    const double scale = std::min({1.0, room.width() / width, room.height() / height});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(room.center());
    painter.scale(scale, scale);
    painter.translate(-width / 2, -height / 2);
    GlyphIcon::paint(painter, look.icon, look.color, QRectF((width - kPlaceholderIcon) / 2, 0, kPlaceholderIcon, kPlaceholderIcon));
    if (look.showText) {
        double y = kPlaceholderIcon + kPlaceholderTitleGap;
        painter.setFont(titleFont);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, y, width, titleMetrics.height()), Qt::AlignCenter,
                         titleMetrics.elidedText(look.title, Qt::ElideRight, width));
        y += titleMetrics.height() + kPlaceholderSubtitleGap;
        painter.setFont(subtitleFont);
        painter.setPen(QColor(255, 255, 255, int(std::lround(0.68 * 255))));
        for (const QString& line : subtitle) {
            painter.drawText(QRectF(0, y, width, subtitleMetrics.height()), Qt::AlignCenter, line);
            y += subtitleMetrics.height();
        }
    }
    painter.restore();
}

void paintIconBox(QPainter& painter, const QRectF& area, GlyphIcon::Kind icon, double borderOpacity)
{
    paintDarkBox(painter, area, borderOpacity);
    const double size = std::min({kSmallIcon, area.width(), area.height()});
    painter.save();
    painter.setOpacity(painter.opacity() * kSmallIconOpacity);
    GlyphIcon::paint(painter, icon, Qt::white,
                     QRectF(area.center().x() - size / 2, area.center().y() - size / 2, size, size));
    painter.restore();
}

}  // namespace vlm::app
