/*
 * Paints the platform box: a rounded, outlined surface holding a desktop glyph. When expanded, the
 * platform name sits beside the glyph, and the pair is centred horizontally. setExpanded sets both
 * the height (40 expanded, 34 compact) and the flag that paintEvent reads.
 */
#include "platform_mode_badge.h"

#include "theme/app_theme.h"
#include "views/widgets/glyph_icon.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vlm::app {

namespace {

constexpr int kBadgeIcon = 18;

}  // namespace

const QString PlatformModeBadge::kPlatformName = QStringLiteral("Linux");

PlatformModeBadge::PlatformModeBadge(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("platformModeBadge"));
    setExpanded(true);
}

void PlatformModeBadge::setExpanded(bool expanded)
{
    _expanded = expanded;
    setFixedHeight(expanded ? 40 : 34);
    update();
}

void PlatformModeBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(AppTheme::kOutlineVariant), 1));
    painter.setBrush(QColor::fromRgba(AppTheme::kSurfaceContainerHighest));
    // The half-pixel inset puts the 1-pixel outline on whole pixels, inside the widget's bounds.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    const QColor grey = QColor::fromRgba(AppTheme::kOnSurfaceVariant);
    const QFont face = AppTheme::font(TextRole::labelMedium);
    const QFontMetricsF metrics(face);
    // Compact, the width is 0, so the icon alone is centred; expanded, it adds the 8-pixel gap and
    // the name's advance.
    const qreal textWidth = _expanded ? 8 + metrics.horizontalAdvance(kPlatformName) : 0;
    // Example: a 200-wide badge with a 50-pixel name gives a text width of 58 and left = (200 - 18
    // - 58) / 2 = 62.
    const qreal left = (width() - kBadgeIcon - textWidth) / 2;
    painter.drawPixmap(QPointF(left, (height() - kBadgeIcon) / 2.0), GlyphIcon::pixmap(GlyphIcon::Kind::desktop, grey, kBadgeIcon));
    if (!_expanded)
        return;
    painter.setFont(face);
    painter.setPen(grey);
    // The name starts after the icon and the 8-pixel gap and is centred vertically in the full
    // height.
    painter.drawText(QRectF(left + kBadgeIcon + 8, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, kPlatformName);
}

}  // namespace vlm::app
