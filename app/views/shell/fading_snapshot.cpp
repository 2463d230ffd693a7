/*
 * Fades a fixed picture from fully opaque to clear. The animation drives the opacity property
 * through setOpacity, and each step repaints the picture at that opacity. The constructor only
 * sets up the fade; nothing moves until start is called, and finished is passed on when the
 * animation ends.
 */
#include "fading_snapshot.h"

#include <QPainter>

namespace vlm::app {

FadingSnapshot::FadingSnapshot(QPixmap picture, int durationMs, QWidget* parent)
    : QWidget(parent), _picture(std::move(picture)), _fade(this, "opacity")
{
    setObjectName(QStringLiteral("fadingSnapshot"));
    // The incoming screen takes input at once.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _fade.setDuration(durationMs);
    _fade.setEasingCurve(QEasingCurve::OutCubic);
    _fade.setStartValue(1.0);
    _fade.setEndValue(0.0);
    connect(&_fade, &QPropertyAnimation::finished, this, &FadingSnapshot::finished);
}

void FadingSnapshot::start()
{
    _fade.start();
}

void FadingSnapshot::setOpacity(qreal opacity)
{
    _opacity = opacity;
    update();
}

void FadingSnapshot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(_opacity);
    painter.drawPixmap(rect(), _picture);
}

}  // namespace vlm::app
