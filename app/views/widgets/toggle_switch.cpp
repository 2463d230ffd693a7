/*
 * Paints a checkable button as a switch: a track filled with the accent colour when on and grey
 * when off, and a white thumb. Clicking flips it through QAbstractButton; setCheckedQuietly
 * changes it without emitting signals.
 */
#include "toggle_switch.h"

#include "theme/view_style.h"

#include <QPainter>
#include <QSignalBlocker>

namespace vlm::app {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent), _accent(QColor::fromRgba(ViewStyle::kPurple))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a click does not give it the focus.
    setFocusPolicy(Qt::TabFocus);
}

void ToggleSwitch::setCheckedQuietly(bool checked)
{
    // The blocker silences all of this object's signals until it goes out of scope.
    const QSignalBlocker blocker(this);
    setChecked(checked);
}

void ToggleSwitch::setAccentColor(const QColor& color)
{
    _accent = color;
    update();
}

// The track is 20 px high; the switch takes clicks over a taller band around it.
QSize ToggleSwitch::sizeHint() const
{
    return {40, 32};
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track is 38 × 20 px from x = 1 and centred vertically: in a 32 px high widget its top is
    // at 6.
    const QRectF track(1, (height() - 20) / 2.0, 38, 20);
    QColor trackColor = isChecked() ? _accent : QColor(0xC8, 0xCA, 0xD6);
    if (!isEnabled())
        trackColor.setAlphaF(0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, 10, 10);
    // The thumb is 16 px with a 2 px gap: on, it starts at 39 − 18 = 21 and ends 2 px short of the
    // track's right edge; off, it starts at 3.
    const qreal thumbX = isChecked() ? track.right() - 18 : track.left() + 2;
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(QRectF(thumbX, track.top() + 2, 16, 16));
}

}  // namespace vlm::app
