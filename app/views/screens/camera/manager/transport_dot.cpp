/*
 * Paints the LAN transport indicator as a solid dot with a soft halo while the transport runs;
 * setValues picks the colour and the glow and schedules a repaint.
 */
#include "transport_dot.h"

#include "views/screens/camera/cards/camera_palette.h"

#include <QPainter>
#include <QRadialGradient>

namespace vlm::app {
namespace {

constexpr int kDotDiameter = 10;
constexpr int kDotGlow = 5;

}  // namespace

TransportDot::TransportDot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("transportDot"));
    // The widget is 20 by 20: the 10 px dot plus 5 px of glow room on each side, fixed so layouts
    // never stretch it.
    setFixedSize(sizeHint());
    setValues(false, 0);
}

void TransportDot::setValues(bool isRunning, std::int64_t reconnectInMs)
{
    _hasGlow = isRunning;
    // Running wins over a countdown and always gives green. Otherwise a delay of 1 ms or more
    // gives the warning colour, and 0 or a negative delay gives muted.
    _color = isRunning ? CameraPalette::kMicGreen : reconnectInMs >= 1 ? CameraPalette::kWarning : CameraPalette::kMuted;
    update();
}

QSize TransportDot::sizeHint() const
{
    return {kDotDiameter + 2 * kDotGlow, kDotDiameter + 2 * kDotGlow};
}

void TransportDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (_hasGlow) {
        // The halo has a 10 px radius and stays solid out to 0.4 of it (4 px, under the 5 px dot),
        // then fades to transparent at the edge; the dot is painted over it afterwards.
        QRadialGradient glow(centre, kDotDiameter / 2.0 + kDotGlow);
        glow.setColorAt(0.4, QColor::fromRgba(_color));
        QColor fade = QColor::fromRgba(_color);
        fade.setAlpha(0);
        glow.setColorAt(1.0, fade);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, kDotDiameter / 2.0 + kDotGlow, kDotDiameter / 2.0 + kDotGlow);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(_color));
    painter.drawEllipse(centre, kDotDiameter / 2.0, kDotDiameter / 2.0);
}

}  // namespace vlm::app
