/*
 * Paints the camera placeholder card and the caption column that other placeholders share.
 * paintSignalCard fills the panel, draws the grid and border in the accent at a pulse-dependent
 * opacity, then has paintContent pass paintCaptionColumn a head made of a ring and a camera icon.
 * paintCaptionColumn measures the title and up to two body lines from elidedLines, then scales the
 * whole column about the area's centre so it fits inside the margins.
 */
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
    // Alpha is clamped to 0..1, so callers can pass raw products without checking them.
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

void paintContent(QPainter& painter, const QRectF& area, const SignalCardLook& look)
{
    // Margin 16, head 58 and gap 12, with the title and status colours. maxScale keeps its default
    // of 1, so the card's column is never enlarged.
    const CaptionColumn column{kMargin, kCircle, kTitleGap, look.showTitle, look.title, look.status,
                               QColor::fromRgba(kTitleColour), QColor::fromRgba(kStatusColour)};
    paintCaptionColumn(painter, area, column, [&](QPainter& head, const QRectF& circle) {
        head.setPen(QPen(withOpacity(look.accent, 0.24), 1));
        head.setBrush(withOpacity(look.accent, 0.1));
        // The half-pixel inset keeps the 1 px ring inside the head's square.
        head.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        const QRectF icon(circle.center().x() - kIcon / 2.0, circle.center().y() - kIcon / 2.0, kIcon, kIcon);
        GlyphIcon::paint(head, GlyphIcon::Kind::videocam, look.accent, icon);
    });
}

}  // namespace

void paintCaptionColumn(QPainter& painter, const QRectF& area, const CaptionColumn& column,
                        const std::function<void(QPainter&, const QRectF& head)>& paintHead)
{
    const QFont titleFont = AppTheme::font(TextRole::titleSmall, kTitleWeight);
    const QFont bodyFont = AppTheme::font(TextRole::bodySmall);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF bodyMetrics(bodyFont);

    // The column's natural size, then scaled down to fit inside the margins.
    double width = column.headSize;
    double height = column.headSize;
    QStringList body;
    if (column.showText) {
        // Width is the widest of the head, the title and the status on a single line, capped at
        // 220, so a 300 px status wraps into two lines of 220.
        width = std::max({width, std::ceil(titleMetrics.horizontalAdvance(column.title)),
                          std::ceil(bodyMetrics.horizontalAdvance(column.body.simplified()))});
        width = std::min<double>(width, kMaxContentWidth);
        body = elidedLines(column.body, bodyFont, width, kStatusLines);
        // Height adds the gap, one title line, 4 px and one line per body line kept; an empty body
        // adds nothing.
        height += column.titleGap + titleMetrics.height() + kStatusGap + body.size() * bodyMetrics.height();
    }
    const QRectF room = area.adjusted(column.margin, column.margin, -column.margin, -column.margin);
    // A tile smaller than twice the margin draws nothing.
    if (room.width() <= 0 || room.height() <= 0)
        return;
    // Scale is the least of maxScale and the two fits: a 220×150 column in a 110×300 room is drawn
    // at 0.5.
    const double scale = std::min({column.maxScale, room.width() / width, room.height() / height});
    painter.save();
    // The painter moves to the room's centre, scales, then shifts back by half the column, so the
    // column stays centred at any scale.
    painter.translate(room.center());
    painter.scale(scale, scale);
    painter.translate(-width / 2, -height / 2);
    paintHead(painter, QRectF((width - column.headSize) / 2, 0, column.headSize, column.headSize));
    if (column.showText) {
        double y = column.headSize + column.titleGap;
        painter.setFont(titleFont);
        painter.setPen(column.titleColour);
        painter.drawText(QRectF(0, y, width, titleMetrics.height()), Qt::AlignCenter,
                         titleMetrics.elidedText(column.title, Qt::ElideRight, width));
        y += titleMetrics.height() + kStatusGap;
        painter.setFont(bodyFont);
        painter.setPen(column.bodyColour);
        for (const QString& line : body) {
            painter.drawText(QRectF(0, y, width, bodyMetrics.height()), Qt::AlignCenter, line);
            y += bodyMetrics.height();
        }
    }
    painter.restore();
}

QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    QString rest = text.simplified();
    // Each round either ends with the rest elided, when it fits or the last allowed line is
    // reached, or splits off the first line QTextLayout wraps at width.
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
        // At least one character is taken per line, so a width too narrow for any glyph still
        // moves on instead of looping forever.
        const int length = std::max(1, line.textLength());
        lines << rest.left(length).trimmed();
        rest = rest.mid(length).trimmed();
    }
    return lines;
}

void SignalGridPainter::paint(QPainter& painter, const QRectF& area, const QColor& color, bool active, double progress)
{
    painter.save();
    // The clip keeps lines that start outside the area to their in-area part.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(QPen(color, 1));
    // The diagonals shift by progress × 36 px, so the pulse's 0 to 1 to 0 sweeps them one spacing
    // and back; an idle grid stays at offset 0.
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
    // Active opacity runs from 0.10 at pulse 0 to 0.22 at pulse 1, while an idle card stays at
    // 0.06.
    const double opacity = look.active ? pulse * 0.12 + 0.1 : 0.06;
    const QColor line = withOpacity(look.accent, opacity);
    // Layers go panel, grid, border, then content, so the caption sits above the lines.
    painter.fillRect(area, QColor::fromRgba(kPanelColour));
    SignalGridPainter::paint(painter, area, line, look.active, pulse);
    painter.setPen(QPen(line, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    paintContent(painter, area, look);
    painter.restore();
}

}  // namespace vlm::app
