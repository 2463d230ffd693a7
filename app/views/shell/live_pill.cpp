/*
 * Sizes and paints the red live pill. Both size and paint derive from text, so the box and its
 * words stay in step as the count changes.
 */
#include "live_pill.h"

#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vlm::app {

namespace {

QFont livePillFont()
{
    return AppTheme::font(TextRole::labelSmall, 900, 0.6);
}

}  // namespace

QString LivePill::text() const
{
    // Any count under two, zero included, reads just LIVE; a count of 3 reads LIVE 3.
    return count < 2 ? QStringLiteral("LIVE") : QStringLiteral("LIVE %1").arg(count);
}

QSizeF LivePill::size() const
{
    const QFontMetricsF metrics(livePillFont());
    // Adds 8 pixels of padding on each side and 2 above and below; paint's corner radius of half
    // the height turns the ends into semicircles.
    return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 4};
}

void LivePill::paint(QPainter& painter, const QRectF& box) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(AppTheme::kError));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(Qt::white);
    painter.setFont(livePillFont());
    painter.drawText(box, Qt::AlignCenter, text());
    painter.restore();
}

}  // namespace vlm::app
