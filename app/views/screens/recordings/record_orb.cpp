/*
 * Draws a glow, a tinted disc and a symbol that morphs between a dot and a square, driven by two
 * animations. _pulse loops 0→1→0 over 2×kPulseMs and sets the glow's opacity while recording.
 * _shape carries the morph value, 0 for dot and 1 for square, over kShapeMs. setRecording restarts
 * _shape from wherever it is and starts or stops the pulse. paintEvent reads both on every frame.
 */
#include "record_orb.h"

#include "theme/view_style.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

RecordOrb::RecordOrb(bool isRecording, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recordOrb"));
    setFixedSize(56, 56);
    // Clicks pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Forward and back: one loop is there and back again.
    _pulse.setDuration(kPulseMs * 2);
    _pulse.setKeyValueAt(0.0, 0.0);
    _pulse.setKeyValueAt(0.5, 1.0);
    _pulse.setKeyValueAt(1.0, 0.0);
    // -1 loops until stopped.
    _pulse.setLoopCount(-1);
    connect(&_pulse, &QVariantAnimation::valueChanged, this, [this]() { update(); });
    _shape.setDuration(kShapeMs);
    connect(&_shape, &QVariantAnimation::valueChanged, this, [this]() { update(); });
    // Start and end equal the initial state, so the first run animates from that value to itself
    // with no visible morph.
    _shape.setStartValue(isRecording ? 1.0 : 0.0);
    _shape.setEndValue(isRecording ? 1.0 : 0.0);
    // Inverting the flag makes setRecording below take effect, so an orb created recording starts
    // pulsing.
    _isRecording = !isRecording;
    setRecording(isRecording);
}

void RecordOrb::setRecording(bool isRecording)
{
    if (isRecording == _isRecording)
        return;
    _isRecording = isRecording;
    // A toggle mid-morph starts from the current value, so reversing does not jump.
    const double from = _shape.state() == QAbstractAnimation::Running ? _shape.currentValue().toDouble()
                                                                      : _shape.endValue().toDouble();
    _shape.stop();
    _shape.setStartValue(from);
    _shape.setEndValue(isRecording ? 1.0 : 0.0);
    _shape.start();
    if (isRecording && !isPulsing()) {
        _pulse.start();
    } else if (!isRecording && isPulsing()) {
        _pulse.stop();
        // Rewound so the next recording starts from the dim end of the pulse.
        _pulse.setCurrentTime(0);
    }
    update();
}

double RecordOrb::glowOpacity() const
{
    if (!_isRecording)
        return 0.22;
    const double value = isPulsing() ? _pulse.currentValue().toDouble() : 0.0;
    // The pulse value 0..1 maps to 0.25..0.5; a stopped pulse gives 0.25.
    return 0.25 + 0.25 * value;
}

void RecordOrb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRgb stateColor = _isRecording ? ViewStyle::kRed : ViewStyle::kPurple;
    const QPointF centre = QRectF(rect()).center();
    // 28 reaches the edges of the 56 px widget; idle uses a smaller glow.
    const double glowRadius = _isRecording ? 28.0 : 24.0;
    QRadialGradient glow(centre, glowRadius);
    glow.setColorAt(0.55, ViewStyle::color(stateColor, glowOpacity()));
    glow.setColorAt(1.0, ViewStyle::color(stateColor, 0.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, glowRadius, glowRadius);
    painter.setBrush(ViewStyle::color(stateColor, 0.14));
    painter.drawEllipse(centre, 20.0, 20.0);
    // 0 = record dot, 1 = stop square.
    const double morph = _shape.state() == QAbstractAnimation::Running ? _shape.currentValue().toDouble()
                                                                       : _shape.endValue().toDouble();
    // Morph 0 gives side 18 with corner 9, a circle. Morph 1 gives side 14 with corner 3. Halfway
    // it is side 16 with corner 5.5.
    const double side = 18.0 - 4.0 * morph;
    const double corner = side / 2.0 - (side / 2.0 - 3.0) * morph;
    QPainterPath symbol;
    symbol.addRoundedRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), corner, corner);
    painter.fillPath(symbol, ViewStyle::color(stateColor));
}

}  // namespace vlm::app
