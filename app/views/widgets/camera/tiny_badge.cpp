#include "views/widgets/camera/tiny_badge.h"

#include "theme/app_theme.h"

#include <QFontMetrics>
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
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TinyBadge::setText(QString text)
{
    if (text == _text)
        return;
    _text = std::move(text);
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

QSize TinyBadge::sizeHint() const
{
    const QFontMetrics metrics(badgeFont());
    return {metrics.horizontalAdvance(_text) + 2 * kPaddingX + 1, metrics.height() + 2 * kPaddingY};
}

void TinyBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = pill.height() / 2;
    QColor border = _color;
    border.setAlphaF(0.35f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(QColor(255, 255, 255, int(std::lround(0.92 * 255))));
    painter.drawRoundedRect(pill, radius, radius);
    painter.setFont(badgeFont());
    painter.setPen(_color);
    const QRect text = rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    painter.drawText(text, Qt::AlignCenter, QFontMetrics(badgeFont()).elidedText(_text, Qt::ElideRight, text.width()));
}

}  // namespace vlm::app
