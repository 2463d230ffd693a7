/*
 * Draws a three-quarter arc whose start angle a timer advances by 30 degrees every 60 ms, so one
 * full turn takes 720 ms. The timer starts on show and stops on hide.
 */
#include "views/widgets/busy_spinner.h"

#include <QPainter>

namespace vlm::app {

BusySpinner::BusySpinner(int side, const QColor& color, QWidget* parent) : QWidget(parent), _color(color)
{
    setObjectName(QStringLiteral("busySpinner"));
    setFixedSize(side, side);
    _turn.setInterval(60);
    connect(&_turn, &QTimer::timeout, this, [this]() {
        _angle = (_angle + 30) % 360;
        update();
    });
}

void BusySpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _turn.start();
}

void BusySpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _turn.stop();
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is a ninth of the side but at least 2 px: an 18 px spinner gets 2 px and a 36 px
    // one gets 4 px.
    const qreal stroke = std::max(2.0, width() / 9.0);
    painter.setPen(QPen(_color, stroke, Qt::SolidLine, Qt::RoundCap));
    const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    painter.drawArc(ring, -_angle * 16, 270 * 16);
}

}  // namespace vlm::app
