/*
 * Shows a titled value label above a slider that maps a double range onto 10000 integer steps.
 * Moving the slider emits valueMoved with the step turned back into the range. setValue moves the
 * thumb from outside without raising that signal, so the owner can push model values in and read
 * user drags out through the same widget.
 */
#include "views/screens/effects/effect_slider.h"

#include "theme/view_style.h"
#include "views/widgets/jump_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

EffectSlider::EffectSlider(const QString& title, double minimum, double maximum, QRgb color, Display display,
                           QWidget* parent)
    : QWidget(parent), _minimum(minimum), _maximum(maximum), _display(std::move(display))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout();
    header->addWidget(new QLabel(title, this), 1);
    _value = new QLabel(this);
    _value->setObjectName(QStringLiteral("effectValue"));
    _value->setFont(ViewStyle::monospace());
    header->addWidget(_value);
    layout->addLayout(header);
    _slider = new JumpSlider(this);
    _slider->setRange(0, kSteps);
    _slider->setAccessibleName(title);
    _slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %2; border-radius: 2px; }"
                                          "QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }"
                                          "QSlider::handle:horizontal { background: %1; width: 16px; height: 16px;"
                                          " margin: -6px 0; border-radius: 8px; }")
                               .arg(ViewStyle::css(color), ViewStyle::css(color, 0.2)));
    connect(_slider, &QSlider::valueChanged, this, [this](int step) {
        // Step back to value: with minimum -1 and maximum 1, step 7500 gives -1 + 2 × 7500 / 10000
        // = 0.5.
        emit valueMoved(_minimum + (_maximum - _minimum) * step / kSteps);
    });
    layout->addWidget(_slider);
}

void EffectSlider::setValue(double value)
{
    // The label shows the value as given, before any clamping, so an out-of-range value is still
    // written as it is.
    _value->setText(_display(value));
    const double clamped = std::isfinite(value) ? std::clamp(value, _minimum, _maximum) : _minimum;
    // Value to step: with range 0..1000, a value of 250 gives round(250 / 1000 × 10000) = 2500.
    // NaN or infinity rests at step 0.
    const int step = static_cast<int>(std::lround((clamped - _minimum) / (_maximum - _minimum) * kSteps));
    // The user's own drag is not sent back as a change.
    if (!_slider->isSliderDown() && _slider->value() != step) {
        // Blocking the slider's signals keeps this programmatic move from coming back out as
        // valueMoved.
        const QSignalBlocker blocker(_slider);
        _slider->setValue(step);
    }
}

QString EffectSlider::valueText() const
{
    return _value->text();
}

}  // namespace vlm::app
