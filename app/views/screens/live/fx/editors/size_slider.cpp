/*
 * Maps kSteps integer slider positions linearly onto kMinimum..kMaximum and shows the value in
 * percent in the heading, a side label and the slider's tooltip. The constructor puts the slider
 * on the nearest step but keeps the exact value it was given. Each slider move recomputes _value
 * from the step, updates the texts and then calls onChange.
 */
#include "size_slider.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace vlm::app {

namespace {

// (2.5 − 0.5) / 20 = 0.1 per step.
constexpr double kStep = (SizeSlider::kMaximum - SizeSlider::kMinimum) / SizeSlider::kSteps;

int stepOf(double value)
{
    // Nearest step: 1.23 gives (1.23 − 0.5) / 0.1 = 7.3, which rounds to 7.
    return static_cast<int>(std::lround((value - SizeSlider::kMinimum) / kStep));
}

QLabel* sizeMark(int pixelSize, QWidget* parent)
{
    auto* mark = new QLabel(QStringLiteral("A"), parent);
    QFont font = AppTheme::font(TextRole::bodyMedium, 700);
    font.setPixelSize(pixelSize);
    mark->setFont(font);
    mark->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOnSurfaceVariant)));
    return mark;
}

}  // namespace

QString SizeSlider::percent(double value)
{
    // 1.25 becomes "125%".
    return QString::number(std::lround(value * 100)) + QStringLiteral("%");
}

SizeSlider::SizeSlider(double value, std::function<void(double)> onChange, QWidget* parent)
    : QWidget(parent), _value(value), _onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("sizeSlider"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    _heading = new QLabel(this);
    _heading->setObjectName(QStringLiteral("sizeHeading"));
    _heading->setFont(AppTheme::font(TextRole::labelLarge, 700));
    column->addWidget(_heading);
    auto* row = new QHBoxLayout;
    row->addWidget(sizeMark(11, this));
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setObjectName(QStringLiteral("sizeSliderTrack"));
    _slider->setRange(0, kSteps);
    // A click on the track moves one step, as arrow keys do.
    _slider->setPageStep(1);
    _slider->setAccessibleName(AppLocalizations::copy(QStringLiteral("Size"), QStringLiteral("ขนาด")));
    // Set before the valueChanged connection, so building the widget neither fires onChange nor
    // replaces _value. An out-of-range value is only clamped on the slider.
    _slider->setValue(stepOf(value));
    row->addWidget(_slider, 1);
    row->addWidget(sizeMark(18, this));
    _valueLabel = new QLabel(this);
    _valueLabel->setObjectName(QStringLiteral("sizeValue"));
    _valueLabel->setMinimumWidth(44);
    _valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(_valueLabel);
    column->addLayout(row);
    connect(_slider, &QSlider::valueChanged, this, [this](int step) {
        // Step 7 gives 0.5 + 0.7; rounding to one decimal strips floating drift, so the value is
        // exactly 1.2 rather than slightly off.
        _value = std::round((kMinimum + step * kStep) * 10) / 10;
        _show();
        if (_onChange)
            _onChange(_value);
    });
    _show();
}

void SizeSlider::_show()
{
    _heading->setText(AppLocalizations::copy(QStringLiteral("Size"), QStringLiteral("ขนาด")) + QStringLiteral("  ") +
                      percent(_value));
    _valueLabel->setText(percent(_value));
    _slider->setToolTip(percent(_value));
}

}  // namespace vlm::app
