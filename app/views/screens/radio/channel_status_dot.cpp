/*
 * Draws one channel's status as a 22 by 22 dot driven by two looping animations: a pulse that runs
 * only while live and a spinner that runs only while connecting. setFlags stores the five flags
 * and starts or stops each animation to match, and every animation tick repaints. paintEvent draws
 * the spinner ahead of everything else; otherwise it fills a dot in dotColor, growing it and
 * adding a glow while the pulse runs.
 */
#include "channel_status_dot.h"

#include "views/screens/radio/radio_style.h"

#include <QPainter>
#include <QRadialGradient>

namespace vlm::app {

ChannelStatusDot::ChannelStatusDot(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    // One pulse cycle lasts 2 × 1100 = 2200 ms: the value climbs from 0 to 1 in the first 1100 ms
    // and falls back to 0 in the next, and a loop count of -1 repeats it until stopped.
    _c.setDuration(2 * kPulseMs);
    _c.setKeyValueAt(0.0, 0.0);
    _c.setKeyValueAt(0.5, 1.0);
    _c.setKeyValueAt(1.0, 0.0);
    _c.setLoopCount(-1);
    connect(&_c, &QVariantAnimation::valueChanged, this, [this]() { update(); });
    _spin.setDuration(900);
    _spin.setStartValue(0.0);
    _spin.setEndValue(360.0);
    _spin.setLoopCount(-1);
    connect(&_spin, &QVariantAnimation::valueChanged, this, [this]() { update(); });
}

void ChannelStatusDot::setFlags(bool live, bool connecting, bool reconnecting, bool error, bool hasHint)
{
    // Returns early only when every flag is unchanged and the pulse's running state still agrees
    // with live, so a call with the same flags still starts or stops a pulse that is out of step.
    if (live == _live && connecting == _connecting && reconnecting == _reconnecting && error == _error &&
        hasHint == _hasHint && (live == isPulsing()))
        return;
    _live = live;
    _connecting = connecting;
    _reconnecting = reconnecting;
    _error = error;
    _hasHint = hasHint;
    if (_live && _c.state() != QAbstractAnimation::Running)
        _c.start();
    else if (!_live && _c.state() == QAbstractAnimation::Running)
        _c.stop();
    if (_connecting && _spin.state() != QAbstractAnimation::Running)
        _spin.start();
    else if (!_connecting && _spin.state() == QAbstractAnimation::Running)
        _spin.stop();
    update();
}

QColor ChannelStatusDot::dotColor() const
{
    // Checked in priority order, so live wins over reconnecting, error and hint.
    if (_live)
        return RadioStyle::color(RadioStyle::kRed);
    if (_reconnecting)
        return RadioStyle::color(RadioStyle::kOrange);
    if (_error)
        return RadioStyle::color(RadioStyle::kLightRed);
    if (_hasHint)
        return RadioStyle::color(RadioStyle::kLightRed, 0.6);
    return RadioStyle::color(RadioStyle::kGrey, 0.5);
}

bool ChannelStatusDot::isPulsing() const
{
    return _c.state() == QAbstractAnimation::Running;
}

bool ChannelStatusDot::isSpinning() const
{
    return _spin.state() == QAbstractAnimation::Running;
}

QSize ChannelStatusDot::sizeHint() const
{
    return {22, 22};
}

void ChannelStatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (_connecting) {
        painter.setPen(QPen(RadioStyle::color(RadioStyle::kOrange), 2.0, Qt::SolidLine, Qt::RoundCap));
        // QPainter arc angles are in sixteenths of a degree; the negative start turns the 270° arc
        // clockwise as the value grows, one turn per 900 ms.
        const int angle = static_cast<int>(_spin.currentValue().toDouble() * 16);
        painter.drawArc(QRectF(centre.x() - 6, centre.y() - 6, 12, 12), -angle, 270 * 16);
        return;
    }
    const QColor colour = dotColor();
    qreal scale = 1.0;
    if (isPulsing()) {
        const qreal t = _c.currentValue().toDouble();
        // With t running from 0 to 1, the dot's radius swings from 5 × 0.85 = 4.25 px to 5 px and
        // the glow's alpha from 0.25 to 0.70.
        scale = 0.85 + 0.15 * t;
        QColor glow = colour;
        glow.setAlphaF(0.25 + 0.45 * t);
        QRadialGradient gradient(centre, 11);
        gradient.setColorAt(0.4, glow);
        glow.setAlphaF(0.0);
        gradient.setColorAt(1.0, glow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, 11, 11);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, 5 * scale, 5 * scale);
}

}  // namespace vlm::app
