/*
 * Pairs a JumpSlider in milliseconds with position and length labels. setPosition sets range and
 * value under a signal blocker, so every valueChanged that reaches seekRequested comes from the
 * user, converted back to seconds.
 */
#include "scrub_slider.h"

#include "theme/view_style.h"
#include "util/format_utils.h"
#include "views/widgets/jump_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// The slider works in whole milliseconds.
constexpr double kUnitsPerSecond = 1000.0;

}  // namespace

ScrubSlider::ScrubSlider(Look look, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _slider = new JumpSlider(this);
    _slider->setObjectName(QStringLiteral("scrubSlider"));
    // setPosition blocks the slider's signals, so every change seen here is the user's.
    connect(_slider, &QSlider::valueChanged, this, [this](int value) { emit seekRequested(value / kUnitsPerSecond); });
    layout->addWidget(_slider);
    auto* times = new QHBoxLayout();
    _position = new QLabel(this);
    _position->setObjectName(QStringLiteral("scrubPosition"));
    _length = new QLabel(this);
    _length->setObjectName(QStringLiteral("scrubLength"));
    for (QLabel* label : {_position, _length}) {
        if (look == Look::accent) {
            label->setFont(ViewStyle::monospace(0.8));
            label->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
        } else {
            label->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(ViewStyle::css(ViewStyle::kGrey)));
        }
    }
    if (look == Look::accent) {
        _slider->setStyleSheet(
            QStringLiteral("QSlider::groove:horizontal { height: 3px; background: %2; border-radius: 1px; }"
                           "QSlider::sub-page:horizontal { background: %1; border-radius: 1px; }"
                           "QSlider::handle:horizontal { background: %1; width: 12px; height: 12px;"
                           " margin: -5px 0; border-radius: 6px; }")
                .arg(ViewStyle::css(ViewStyle::kPurple), ViewStyle::css(ViewStyle::kPurple, 0.2)));
    }
    times->addWidget(_position);
    times->addStretch(1);
    times->addWidget(_length);
    layout->addLayout(times);
    // Starts at position 0 of an unknown length: range 0 to 1000, slider disabled, length shown as
    // "--".
    setPosition(0.0, 0.0);
}

void ScrubSlider::setPosition(double positionSec, double lengthSec, bool canSeek)
{
    // A length of zero or less counts as unknown; the range then spans one second so the slider
    // still has a span.
    const bool hasLength = lengthSec > 0.0;
    const double maximum = hasLength ? lengthSec : 1.0;
    // NaN shows as 0; otherwise the position is clamped into the range, so 95 seconds over a
    // length of 90 shows 90.
    const double clamped = std::isnan(positionSec) ? 0.0 : std::clamp(positionSec, 0.0, maximum);
    {
        // The blocker also covers setRange, which may move the value by clamping it.
        const QSignalBlocker blocker(_slider);
        // QSlider takes int, so milliseconds are rounded and capped at INT32_MAX; three hours
        // gives 10800000.
        _slider->setRange(0, static_cast<int>(std::lround(std::min(maximum * kUnitsPerSecond, double{INT32_MAX}))));
        // While the user holds the handle the player's positions lag behind the drag.
        if (!_slider->isSliderDown())
            _slider->setValue(static_cast<int>(std::lround(std::min(clamped * kUnitsPerSecond, double{INT32_MAX}))));
    }
    // Enabling follows both the caller's flag and a known length.
    _slider->setEnabled(canSeek && hasLength);
    _position->setText(FormatUtils::formatDuration(clamped));
    _length->setText(hasLength ? FormatUtils::formatDuration(lengthSec) : QStringLiteral("--"));
}

QString ScrubSlider::positionText() const
{
    return _position->text();
}

QString ScrubSlider::lengthText() const
{
    return _length->text();
}

double ScrubSlider::maximumSeconds() const
{
    return _slider->maximum() / kUnitsPerSecond;
}

double ScrubSlider::valueSeconds() const
{
    return _slider->value() / kUnitsPerSecond;
}

}  // namespace vlm::app
