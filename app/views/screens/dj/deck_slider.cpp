/*
 * Maps a real-valued range onto an integer QSlider running from 0 to kSteps, with a name and value
 * label above it. A drag turns the slider position back into a value and reports it through
 * _onChanged. setValue moves the thumb from model updates without echoing the value back, and
 * leaves the thumb alone during a drag. A double-click on the slider is caught by the event filter
 * and triggers _onReset instead.
 */
#include "views/screens/dj/deck_slider.h"

#include "theme/view_style.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

DeckSlider::DeckSlider(QString label, double min, double max, QColor accent, QWidget* parent)
    : QWidget(parent), _min(min), _max(max)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    auto* name = new QLabel(label, this);
    name->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.7); font-size: 12px;"));
    _valueLabel = new QLabel(this);
    _valueLabel->setObjectName(QStringLiteral("sliderValue"));
    _valueLabel->setFont(ViewStyle::monospace(0.9, QFont::DemiBold));
    _valueLabel->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(name);
    row->addStretch();
    row->addWidget(_valueLabel);
    column->addLayout(row);
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setRange(0, kSteps);
    _slider->setFocusPolicy(Qt::NoFocus);
    _slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 3px; background: rgba(255,255,255,0.12);"
                                          " border-radius: 1px; }"
                                          "QSlider::sub-page:horizontal { background: %1; border-radius: 1px; }"
                                          "QSlider::handle:horizontal { background: white; width: 12px; height: 12px;"
                                          " margin: -5px 0; border-radius: 6px; }")
                               .arg(ViewStyle::css(accent.rgba())));
    // The filter lets this widget see the slider's double-clicks before the slider handles them.
    _slider->installEventFilter(this);
    column->addWidget(_slider);
    connect(_slider, &QSlider::valueChanged, this, [this](int position) {
        // _settingValue suppresses the valueChanged signal that setValue itself causes, so a model
        // update isn't sent back to the model as a user change.
        if (!_settingValue && _onChanged)
            _onChanged(_toValue(position));
    });
}

double DeckSlider::_toValue(int position) const
{
    // Example: on the speed range 0.5–2.0, position kSteps / 2 gives 0.5 + 1.5 × 0.5 = 1.25.
    return _min + (_max - _min) * position / kSteps;
}

int DeckSlider::_toPosition(double value) const
{
    // Out-of-range values pin to the ends: a pitch of 15 on the −12..12 range clamps to 12 and
    // maps to kSteps, while 0 maps to kSteps / 2, rounded.
    return static_cast<int>(std::lround((std::clamp(value, _min, _max) - _min) / (_max - _min) * kSteps));
}

void DeckSlider::setValue(double value, const QString& valueLabel)
{
    _valueLabel->setText(valueLabel);
    // A drag in progress owns the thumb.
    if (_slider->isSliderDown())
        return;
    _settingValue = true;
    _slider->setValue(_toPosition(value));
    _settingValue = false;
}

QString DeckSlider::valueLabel() const
{
    return _valueLabel->text();
}

bool DeckSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _slider && event->type() == QEvent::MouseButtonDblClick) {
        if (_onReset)
            _onReset();
        // The double-click is consumed even when no reset is set, so the slider never handles it
        // itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlm::app
