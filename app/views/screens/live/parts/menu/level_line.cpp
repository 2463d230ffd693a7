/*
 * Paints a label and a horizontal level bar. setLevel clamps the value to 0..1 and repaints only
 * when the value changes.
 */
#include "views/screens/live/parts/menu/level_line.h"

#include "theme/view_style.h"

#include <QPainter>

#include <algorithm>

namespace vlm::app {

LevelLine::LevelLine(const QString& label, QWidget* parent) : QWidget(parent), _label(label)
{
    setAccessibleName(label);
}

void LevelLine::setLevel(double level)
{
    // For example, 1.4 becomes 1.0 and -0.2 becomes 0. An unchanged value skips the repaint.
    const double clamped = std::clamp(level, 0.0, 1.0);
    if (clamped == _level)
        return;
    _level = clamped;
    update();
}

QSize LevelLine::sizeHint() const
{
    return {200, 18};
}

void LevelLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    // The secondary text colour of the surface the meter sits on, light or dark.
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Fixed label column; the track takes the rest of the width, 6 px tall and centred vertically.
    const int labelWidth = 56;
    painter.drawText(QRectF(0, 0, labelWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, _label);
    const QRectF track(labelWidth, height() / 2.0 - 3, width() - labelWidth, 6);
    painter.setPen(Qt::NoPen);
    QColor trough = palette().color(QPalette::WindowText);
    trough.setAlpha(24);
    painter.setBrush(trough);
    painter.drawRoundedRect(track, 3, 3);
    // The thresholds are strict: 0.95 is red, 0.8 is orange, and exactly 0.7 is still green.
    const QRgb colour = _level > 0.9 ? ViewStyle::kRed : _level > 0.7 ? ViewStyle::kOrange : ViewStyle::kGreen;
    painter.setBrush(QColor::fromRgba(colour));
    // The fill is the track width times the level, so 0.5 on a 144 px track fills 72 px.
    painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * _level, track.height())), 3, 3);
}

}  // namespace vlm::app
