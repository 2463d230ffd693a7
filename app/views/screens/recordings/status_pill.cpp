/*
 * Implements the pill-shaped label: the constructor lays out the icon and bold text, with narrower
 * margins and a smaller font when compact. setValues stores the text and colour, and paintEvent
 * fills the rounded background with that colour at 10% strength. setValues ends with update(), so
 * the tint repaints in the new colour right away.
 */
#include "status_pill.h"

#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vlm::app {

StatusPill::StatusPill(bool isCompact, QWidget* parent) : QWidget(parent), _isCompact(isCompact)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(isCompact ? 8 : 10, isCompact ? 3 : 5, isCompact ? 10 : 12, isCompact ? 3 : 5);
    layout->setSpacing(5);
    _icon = new QLabel(this);
    layout->addWidget(_icon);
    _label = new QLabel(this);
    _label->setFont(ViewStyle::scaled(_label->font(), isCompact ? 0.85 : 0.95, QFont::Bold));
    layout->addWidget(_label);
    // A Maximum width keeps the pill no wider than its content.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void StatusPill::setValues(const QPixmap& icon, const QString& label, QRgb color)
{
    _icon->setPixmap(icon);
    _label->setText(label);
    _color = color;
    ViewStyle::setCss(_label, QStringLiteral("color: %1;").arg(ViewStyle::css(color)));
    update();
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased edge inside the widget, and a radius of half the
    // height gives fully round ends.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViewStyle::color(_color, 0.10));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

QString StatusPill::text() const
{
    return _label->text();
}

}  // namespace vlm::app
