/*
 * Paints one meter line directly: the label, a rounded track with its fill, and the value as a
 * percentage. setValues stores the values and asks for a repaint only when one of them changed.
 * position, barColor and valueText derive what is drawn from the stored level through the
 * meter-scale helpers, and paintEvent uses those same three, so the painted bar and the accessors
 * agree.
 */
#include "signal_meter_row.h"

#include "views/screens/radio/radio_style.h"
#include "views/widgets/meter_scale.h"

#include <QPainter>

#include <cmath>

namespace vlm::app {

SignalMeterRow::SignalMeterRow(QWidget* parent) : QWidget(parent)
{
    // The width stretches with the layout while the height stays at sizeHint's.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SignalMeterRow::setValues(const QString& label, double level, const QColor& color, bool off)
{
    // An exact comparison of all four values: repeated identical levels cause no repaint.
    if (label == _label && level == _level && color == _color && off == _off)
        return;
    _label = label;
    _level = level;
    _color = color;
    _off = off;
    update();
}

double SignalMeterRow::position() const
{
    // Off pins the bar to empty whatever the stored level.
    return _off ? 0.0 : meterVisualLevel(_level);
}

QColor SignalMeterRow::barColor() const
{
    return _off ? RadioStyle::color(RadioStyle::kGrey) : meterColor(_color, position());
}

QString SignalMeterRow::valueText() const
{
    if (_off)
        return QStringLiteral("OFF");
    // For example, a position of 0.456 rounds by lround(45.6) to "46%".
    return QString::number(static_cast<int>(std::lround(position() * 100))) + QStringLiteral("%");
}

QSize SignalMeterRow::sizeHint() const
{
    // One text line, but never less than 12 px, plus 4 px of room.
    return {280, std::max(fontMetrics().height(), 12) + 4};
}

QSize SignalMeterRow::minimumSizeHint() const
{
    // 92 + 42 + 40 = 174 px, which leaves a track of 174 − 92 − 42 − 6 = 34 px.
    return {kLabelWidth + kValueWidth + 40, sizeHint().height()};
}

void SignalMeterRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int h = height();
    painter.setPen(RadioStyle::color(RadioStyle::kText));
    painter.setFont(RadioStyle::scaled(font(), 0.85));
    const QRect labelRect(0, 0, kLabelWidth - 6, h);
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(_label, Qt::ElideRight, labelRect.width()));

    // A 10 px track centred vertically between the label and value columns; its width is clamped
    // at 0 when the row is narrower than those columns.
    const QRectF track(kLabelWidth, (h - 10) / 2.0, std::max(0, width() - kLabelWidth - kValueWidth - 6), 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RadioStyle::color(RadioStyle::kGrey, 0.12));
    painter.drawRoundedRect(track, 5, 5);
    const double filled = position();
    // At zero the fill is skipped, so only the grey track shows.
    if (filled > 0.0) {
        painter.setBrush(barColor());
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * filled, track.height()), 5, 5);
    }
    painter.setPen(RadioStyle::color(_off ? RadioStyle::kGrey : RadioStyle::kText));
    painter.setFont(RadioStyle::monospace(0.85));
    painter.drawText(QRect(width() - kValueWidth, 0, kValueWidth, h), Qt::AlignVCenter | Qt::AlignRight, valueText());
}

}  // namespace vlm::app
