#include "views/widgets/camera/signal_card_painter.h"

#include "theme/app_theme.h"
#include "views/widgets/glyph_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

constexpr QRgb kPanelColour = 0xFFF0F2FA;
constexpr int kMargin = 16;
constexpr int kMaxContentWidth = 220;
constexpr int kCircle = 58;
constexpr int kIcon = 30;
constexpr int kTitleGap = 12;
constexpr int kStatusGap = 4;
constexpr int kStatusLines = 2;
constexpr int kTitleWeight = 800;
constexpr QRgb kTitleColour = 0xFF1A1B2E;
constexpr QRgb kStatusColour = 0xFF6B6F84;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

void paintContent(QPainter& painter, const QRectF& area, const SignalCardLook& look)
{
    const QFont titleFont = AppTheme::font(TextRole::titleSmall, kTitleWeight);
    const QFont statusFont = AppTheme::font(TextRole::bodySmall);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF statusMetrics(statusFont);

    // The column's natural size, at most 220 wide, then scaled down to fit inside the margins.
    double width = kCircle;
    double height = kCircle;
    QStringList status;
    if (look.showTitle) {
        width = std::max({width, std::ceil(titleMetrics.horizontalAdvance(look.title)),
                          std::ceil(statusMetrics.horizontalAdvance(look.status.simplified()))});
        width = std::min<double>(width, kMaxContentWidth);
        status = elidedLines(look.status, statusFont, width, kStatusLines);
        height += kTitleGap + titleMetrics.height() + kStatusGap + status.size() * statusMetrics.height();
    }
    const QRectF room = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    const double scale = std::min({1.0, room.width() / width, room.height() / height});
    painter.save();
    painter.translate(room.center());
    painter.scale(scale, scale);
    painter.translate(-width / 2, -height / 2);

    const QRectF circle((width - kCircle) / 2, 0, kCircle, kCircle);
    painter.setPen(QPen(withOpacity(look.accent, 0.24), 1));
    painter.setBrush(withOpacity(look.accent, 0.1));
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF icon(circle.center().x() - kIcon / 2.0, circle.center().y() - kIcon / 2.0, kIcon, kIcon);
    GlyphIcon::paint(painter, GlyphIcon::Kind::videocam, look.accent, icon);

    if (look.showTitle) {
        double y = kCircle + kTitleGap;
        painter.setFont(titleFont);
        painter.setPen(QColor::fromRgba(kTitleColour));
        painter.drawText(QRectF(0, y, width, titleMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                         titleMetrics.elidedText(look.title, Qt::ElideRight, width));
        y += titleMetrics.height() + kStatusGap;
        painter.setFont(statusFont);
        painter.setPen(QColor::fromRgba(kStatusColour));
        for (const QString& text : status) {
            painter.drawText(QRectF(0, y, width, statusMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, text);
            y += statusMetrics.height();
        }
    }
    painter.restore();
}

}  // namespace

QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    QString rest = text.simplified();
    while (!rest.isEmpty() && lines.size() < maxLines) {
        if (lines.size() == maxLines - 1 || metrics.horizontalAdvance(rest) <= width) {
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        QTextLayout layout(rest, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        layout.endLayout();
        const int length = std::max(1, line.textLength());
        lines << rest.left(length).trimmed();
        rest = rest.mid(length).trimmed();
    }
    return lines;
}

void SignalGridPainter::paint(QPainter& painter, const QRectF& area, const QColor& color, bool active, double progress)
{
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(QPen(color, 1));
    const double offset = active ? progress * kSpacing : 0.0;
    for (double x = offset - kSpacing; x < area.width() + kSpacing; x += kSpacing)
        painter.drawLine(QPointF(area.left() + x, area.top()), QPointF(area.left() + x - kSlant, area.bottom()));
    for (double y = 0; y < area.height(); y += kSpacing)
        painter.drawLine(QPointF(area.left(), area.top() + y), QPointF(area.right(), area.top() + y));
    painter.restore();
}

void paintSignalCard(QPainter& painter, const QRectF& area, const SignalCardLook& look, double pulse)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double opacity = look.active ? pulse * 0.12 + 0.1 : 0.06;
    const QColor line = withOpacity(look.accent, opacity);
    painter.fillRect(area, QColor::fromRgba(kPanelColour));
    SignalGridPainter::paint(painter, area, line, look.active, pulse);
    painter.setPen(QPen(line, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    paintContent(painter, area, look);
    painter.restore();
}

}  // namespace vlm::app
