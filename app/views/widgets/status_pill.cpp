/*
 * Draws a status badge: an icon label and a bold text label side by side, over a rounded tint that
 * the widget paints itself. The Size picks padding, spacing, text scale, minimum height and tint
 * strength from one table. That table is read once to build the layout and again on every paint.
 * setValues keeps the whole label, shows a copy elided to _maximumTextWidth, and colours both the
 * text and the background from one colour.
 */
#include "status_pill.h"

#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vlm::app {

namespace {

struct PillMetrics {
    QMargins padding;
    int spacing = 5;
    qreal textScale = 0.95;
    int minimumHeight = 0;
    qreal tint = 0.10;
};

// Only large sets a minimum height, 32, and a stronger tint, 0.12; compact differs from regular
// only in smaller margins and text.
PillMetrics metricsOf(StatusPill::Size size)
{
    switch (size) {
    case StatusPill::Size::compact:
        return {QMargins(8, 3, 10, 3), 5, 0.85, 0, 0.10};
    case StatusPill::Size::regular:
        return {QMargins(10, 5, 12, 5), 5, 0.95, 0, 0.10};
    case StatusPill::Size::large:
        // Tall enough to be a comfortable pointer target on its own.
        return {QMargins(10, 6, 12, 6), 6, 0.95, 32, 0.12};
    }
    // Reached only for a value outside the enum, which gets the struct's defaults with zero
    // padding.
    return {};
}

}  // namespace

StatusPill::StatusPill(Size size, QWidget* parent) : QWidget(parent), _size(size)
{
    const PillMetrics metrics = metricsOf(size);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(metrics.padding);
    layout->setSpacing(metrics.spacing);
    _icon = new QLabel(this);
    layout->addWidget(_icon);
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("statusPillLabel"));
    _label->setFont(ViewStyle::scaled(_label->font(), metrics.textScale, QFont::Bold));
    layout->addWidget(_label);
    setMinimumHeight(metrics.minimumHeight);
    // Maximum lets the pill shrink below its hint but never grow past it; the height is fixed.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void StatusPill::setValues(const QPixmap& icon, const QString& label, QRgb color)
{
    _icon->setPixmap(icon);
    _text = label;
    // Elision uses the width set at the time of this call, so call setMaximumTextWidth before
    // setValues. With the default QWIDGETSIZE_MAX nothing is cut.
    _label->setText(_label->fontMetrics().elidedText(label, Qt::ElideRight, _maximumTextWidth));
    _color = color;
    ViewStyle::setCss(_label, QStringLiteral("color: %1;").arg(ViewStyle::css(color)));
    update();
}

void StatusPill::setMaximumTextWidth(int width)
{
    _maximumTextWidth = width;
    _label->setMaximumWidth(width);
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps antialiased edges inside the widget, and a radius of half the
    // height gives round ends.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViewStyle::color(_color, metricsOf(_size).tint));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

}  // namespace vlm::app
