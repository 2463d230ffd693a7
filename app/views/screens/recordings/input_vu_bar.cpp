/*
 * Draws one channel's level as a labelled, thin rounded bar. Its fill width and colour both come
 * from meterVisualLevel(level). setLevel keeps two pieces of state. The fill fraction repaints at
 * once. The target colour, when it changes, restarts a 0-to-1 fade from the previous colour. While
 * that fade runs, paintEvent blends the two colours by its current value.
 */
#include "input_vu_bar.h"

#include "eq_bars.h"

#include "theme/view_style.h"
#include "views/widgets/meter_scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

// Width of the label column; the track starts 6 px to its right.
constexpr int kLabelWidth = 16;

// Thresholds apply to the visual level, not the raw one: 0.75 gives amber, exactly 0.9 gives red,
// 0.5 gives green.
QColor fillFor(double visual)
{
    if (visual >= 0.9)
        return ViewStyle::color(ViewStyle::kRed);
    if (visual >= 0.7)
        return ViewStyle::color(EqBars::kAmber);
    return ViewStyle::color(ViewStyle::kGreen);
}

}  // namespace

InputVuBar::InputVuBar(const QString& label, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(16);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _label = new QLabel(label, this);
    _label->setFixedWidth(kLabelWidth);
    _label->setFont(ViewStyle::monospace(0.85, QFont::Bold));
    _label->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
    layout->addWidget(_label);
    layout->addStretch(1);
    // Seeding the target with level zero's green means a first setLevel(0) finds no colour change
    // and starts no fade from an invalid colour.
    _target = fillFor(0.0);
    _from = _target;
    _fade.setDuration(150);
    _fade.setStartValue(0.0);
    _fade.setEndValue(1.0);
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this]() { update(); });
}

void InputVuBar::setLevel(double level)
{
    const double visual = meterVisualLevel(level);
    const QColor next = fillFor(visual);
    // The fade restarts only on a real colour change; stop() then start() resets it to 0 even
    // mid-fade.
    if (next != _target) {
        _from = _target;
        _target = next;
        _fade.stop();
        _fade.start();
    }
    // A colour-only change needs no update() here, because the fade's valueChanged repaints each
    // frame.
    if (visual != _fraction) {
        _fraction = visual;
        update();
    }
}

QRectF InputVuBar::_track() const
{
    // A 6 px track centred vertically, after label and gap: for a widget 200 wide it spans x 22,
    // width 178.
    return QRectF(kLabelWidth + 6, height() / 2.0 - 3, width() - kLabelWidth - 6, 6);
}

void InputVuBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = _track();
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, 3, 3);
    painter.fillPath(trackPath, Qt::white);
    painter.setPen(ViewStyle::color(ViewStyle::kGrey, 0.2));
    painter.drawPath(trackPath);
    // An empty level shows only the white outlined track.
    if (_fraction <= 0.0)
        return;
    QColor color = _target;
    // Once the fade has finished, the bar is painted in the plain target colour.
    if (_fade.state() == QAbstractAnimation::Running) {
        const double progress = _fade.currentValue().toDouble();
        color = QColor::fromRgbF(static_cast<float>(_from.redF() + (_target.redF() - _from.redF()) * progress),
                                 static_cast<float>(_from.greenF() + (_target.greenF() - _from.greenF()) * progress),
                                 static_cast<float>(_from.blueF() + (_target.blueF() - _from.blueF()) * progress));
    }
    QPainterPath fill;
    // The fill keeps the track's rounding and scales with the fraction: 0.5 of a 178 px track is
    // 89 px.
    fill.addRoundedRect(QRectF(track.left(), track.top(), track.width() * _fraction, track.height()), 3, 3);
    painter.fillPath(fill, color);
}

}  // namespace vlm::app
