/*
 * Paints a row of rounded bars whose colours follow a level and cross-fade at each change.
 * setLevel maps the level through the meter scale to a target colour per bar. When any target
 * changes, it captures the colours being shown mid-fade and restarts the animation. paintEvent
 * blends each bar from _from toward _target by the animation's progress. The bar heights follow a
 * fixed pattern that repeats every six bars and does not depend on the level.
 */
#include "eq_bars.h"

#include "theme/view_style.h"
#include "views/widgets/meter_scale.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

QColor mix(const QColor& from, const QColor& to, double progress)
{
    // A linear blend of each channel, alpha included: progress 0 gives from, 1 gives to.
    const auto channel = [progress](double a, double b) { return a + (b - a) * progress; };
    return QColor::fromRgbF(static_cast<float>(channel(from.redF(), to.redF())),
                            static_cast<float>(channel(from.greenF(), to.greenF())),
                            static_cast<float>(channel(from.blueF(), to.blueF())),
                            static_cast<float>(channel(from.alphaF(), to.alphaF())));
}


}  // namespace

EqBars::EqBars(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("eqBars"));
    setFixedHeight(kHeight);
    setMinimumWidth(kBarCount * 4);
    for (int index = 0; index < kBarCount; ++index) {
        // Every bar starts unlit, with from equal to target, so the first paint has nothing to
        // blend.
        _target[static_cast<std::size_t>(index)] = colorFor(index, 0.0);
        _from[static_cast<std::size_t>(index)] = _target[static_cast<std::size_t>(index)];
    }
    _fade.setDuration(kFadeMs);
    _fade.setStartValue(0.0);
    _fade.setEndValue(1.0);
    // Each animation step schedules a repaint.
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this]() { update(); });
}

double EqBars::barHeight(int index)
{
    // Heights run 8.0, 13.6, 19.2, 24.8, 30.4 and 36.0 px, then start again at the seventh bar.
    return (index % 6) * 5.6 + 8.0;
}

QColor EqBars::colorFor(int index, double visual)
{
    // position is the bar's place in (0, 1]; a bar lights once visual reaches 0.72 × position. Its
    // colour band depends on position: above 0.82 red, above 0.58 amber, else green.
    const double position = (index + 1) / static_cast<double>(kBarCount);
    if (visual < 0.72 * position)
        return ViewStyle::color(ViewStyle::kGrey, 0.16);
    if (position > 0.82)
        return ViewStyle::color(ViewStyle::kRed);
    if (position > 0.58)
        return ViewStyle::color(EqBars::kAmber);
    return ViewStyle::color(ViewStyle::kGreen);
}

int EqBars::litCount() const
{
    int lit = 0;
    for (const QColor& color : _target) {
        // The unlit grey has 0.16 alpha, so only targets more opaque than half count as lit.
        if (color.alphaF() > 0.5f)
            ++lit;
    }
    return lit;
}

void EqBars::setLevel(double level)
{
    const double visual = meterVisualLevel(level);
    bool changed = false;
    // The progress of a fade still running, or 1 when none is.
    const double progress = _fade.state() == QAbstractAnimation::Running ? _fade.currentValue().toDouble() : 1.0;
    for (int index = 0; index < kBarCount; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        const QColor next = colorFor(index, visual);
        if (next == _target[slot])
            continue;
        // The start colour becomes what is on screen now, so a change in mid-fade continues from
        // there instead of jumping.
        _from[slot] = mix(_from[slot], _target[slot], progress);
        _target[slot] = next;
        changed = true;
    }
    if (!changed)
        return;
    // Stopping first makes start() run the fade again from 0.
    _fade.stop();
    _fade.start();
}

void EqBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double progress = _fade.state() == QAbstractAnimation::Running ? _fade.currentValue().toDouble() : 1.0;
    const double gap = 3.0;
    // The width is split evenly among the bars after the 3 px gaps between them.
    const double barWidth = (width() - gap * (kBarCount - 1)) / kBarCount;
    for (int index = 0; index < kBarCount; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        const double height = barHeight(index);
        // Bars stand on the widget's bottom edge, each at its fixed height.
        const QRectF bar(index * (barWidth + gap), kHeight - height, barWidth, height);
        QPainterPath path;
        path.addRoundedRect(bar, 2, 2);
        // Once the fade is done, the target colours are used directly.
        painter.fillPath(path, progress >= 1.0 ? _target[slot] : mix(_from[slot], _target[slot], progress));
    }
}

}  // namespace vlm::app
