/*
 * Draws a white pill with an accent-tinted border and centred extra-bold text. sizeFor and paint
 * are static so another renderer can match the widget, which only stores the text and colour.
 */
#include "views/widgets/camera/tiny_badge.h"

#include "theme/app_theme.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vlm::app {

namespace {

constexpr int kBadgeWeight = 800;

QFont badgeFont()
{
    return AppTheme::font(TextRole::labelSmall, kBadgeWeight);
}

}  // namespace

TinyBadge::TinyBadge(QString text, QColor color, QWidget* parent)
    : QWidget(parent), _text(std::move(text)), _color(std::move(color))
{
    // Clicks pass through to the preview beneath the badge.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TinyBadge::setText(QString text)
{
    if (text == _text)
        return;
    _text = std::move(text);
    // New text changes sizeFor, so the layout is told before the repaint.
    updateGeometry();
    update();
}

void TinyBadge::setColor(QColor color)
{
    if (color == _color)
        return;
    _color = std::move(color);
    update();
}

QSize TinyBadge::sizeFor(const QString& text)
{
    const QFontMetrics metrics(badgeFont());
    // Size is the text width plus 8 px on each side and one spare pixel, by the font height plus 5
    // px above and below.
    return {metrics.horizontalAdvance(text) + 2 * kPaddingX + 1, metrics.height() + 2 * kPaddingY};
}

QSize TinyBadge::sizeHint() const
{
    return sizeFor(_text);
}

void TinyBadge::paint(QPainter& painter, const QRectF& area, const QString& text, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = area.adjusted(0.5, 0.5, -0.5, -0.5);
    // A corner radius of half the height makes both ends fully round.
    const double radius = pill.height() / 2;
    QColor border = color;
    border.setAlphaF(0.35f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(QColor(255, 255, 255, int(std::lround(0.92 * 255))));
    painter.drawRoundedRect(pill, radius, radius);
    painter.setFont(badgeFont());
    painter.setPen(color);
    const QRectF room = area.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    // Text wider than the padded room is cut with an ellipsis instead of overflowing the pill.
    painter.drawText(room, Qt::AlignCenter, QFontMetricsF(badgeFont()).elidedText(text, Qt::ElideRight, room.width()));
    painter.restore();
}

void TinyBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), _text, _color);
}

}  // namespace vlm::app
