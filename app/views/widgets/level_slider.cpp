/*
 * Lays a header row of optional icon, label and value text over a JumpSlider, with an optional
 * wrapped caption below. The slider works in integer steps 0..kSteps. Moving it maps the step back
 * into the range and emits valueMoved. setValue maps a value forward to a step and sets the value
 * text through the Display function.
 */
#include "level_slider.h"

#include "theme/view_style.h"
#include "views/widgets/jump_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

// The icon form uses a thin track: 3 px thick, with a 14 px thumb.
LevelSlider::LevelSlider(const QString& label, GlyphIcon::Kind icon, double minimum, double maximum, QRgb color,
                         Display display, const QString& caption, QWidget* parent)
    : LevelSlider(label, std::optional(icon), Track{3, 14}, minimum, maximum, color, std::move(display), caption, parent)
{
}

// The iconless form uses a 4 px track and a 16 px thumb, with no caption.
LevelSlider::LevelSlider(const QString& label, double minimum, double maximum, QRgb color, Display display,
                         QWidget* parent)
    : LevelSlider(label, std::nullopt, Track{4, 16}, minimum, maximum, color, std::move(display), {}, parent)
{
}

LevelSlider::LevelSlider(const QString& label, std::optional<GlyphIcon::Kind> icon, Track track, double minimum,
                         double maximum, QRgb color, Display display, const QString& caption, QWidget* parent)
    : QWidget(parent), _minimum(minimum), _maximum(maximum), _display(std::move(display))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout();
    if (icon) {
        auto* iconLabel = new QLabel(this);
        iconLabel->setPixmap(GlyphIcon::pixmap(*icon, ViewStyle::color(color), 18));
        header->addWidget(iconLabel);
    }
    header->addWidget(new QLabel(label, this), 1);
    _value = new QLabel(this);
    _value->setObjectName(QStringLiteral("sliderValue"));
    _value->setFont(ViewStyle::monospace());
    header->addWidget(_value);
    layout->addLayout(header);
    _slider = new JumpSlider(this);
    _slider->setRange(0, kSteps);
    _slider->setAccessibleName(label);
    // The first arg fills %1 and %2 with the full and the faded colour. The next four fill %3 to
    // %6 in order: thickness, half of it as radius, thumb size, half of it as radius. A 14 px
    // thumb thus gets radius 7, a round handle.
    _slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: %3px; background: %2; border-radius: %4px; }"
                                          "QSlider::sub-page:horizontal { background: %1; border-radius: %4px; }"
                                          "QSlider::handle:horizontal { background: %1; width: %5px; height: %5px;"
                                          " margin: -6px 0; border-radius: %6px; }")
                               .arg(ViewStyle::css(color), ViewStyle::css(color, 0.2))
                               .arg(track.thickness)
                               .arg(track.thickness / 2)
                               .arg(track.thumb)
                               .arg(track.thumb / 2));
    connect(_slider, &QSlider::valueChanged, this, [this](int step) {
        // Step 2500 over a range of -60..0 gives -60 + 60 * 2500 / 10000 = -45.
        emit valueMoved(_minimum + (_maximum - _minimum) * step / kSteps);
    });
    layout->addWidget(_slider);
    if (!caption.isEmpty()) {
        auto* captionLabel = ViewStyle::caption(caption, this);
        captionLabel->setWordWrap(true);
        layout->addWidget(captionLabel);
    }
}

void LevelSlider::setValue(double value)
{
    _value->setText(_display(value));
    // NaN and infinities put the thumb at the minimum. A value of 1.5 over 0..1 shows its own text
    // but rests the thumb at the top.
    const double clamped = std::isfinite(value) ? std::clamp(value, _minimum, _maximum) : _minimum;
    // The fraction of the range is rounded to a step: 0.25 over 0..1 gives step 2500.
    const int step = static_cast<int>(std::lround((clamped - _minimum) / (_maximum - _minimum) * kSteps));
    // The user's own drag is not sent back as a change.
    if (!_slider->isSliderDown() && _slider->value() != step) {
        // Blocked so that this forward mapping does not come back out as valueMoved.
        const QSignalBlocker blocker(_slider);
        _slider->setValue(step);
    }
}

QString LevelSlider::valueText() const
{
    // This is the last Display text, which shows the value unclamped even when the thumb is
    // clamped.
    return _value->text();
}

}  // namespace vlm::app
