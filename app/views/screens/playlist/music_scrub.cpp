/*
 * A vertical stack holding a jump slider over elapsed and total time labels. The slider counts
 * whole milliseconds, and seconds are converted on the way in and out. The host pushes position
 * and duration in through setPosition, and user changes to the slider go out through the seek
 * callback. The _applyingState flag keeps a pushed position from coming back out as a seek.
 */
#include "music_scrub.h"

#include "util/format_utils.h"
#include "views/widgets/jump_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// The slider works in whole milliseconds.
constexpr double kUnitsPerSecond = 1000.0;

}  // namespace

MusicScrub::MusicScrub(SeekCallback onSeek, QWidget* parent) : QWidget(parent), _onSeek(std::move(onSeek))
{
    setObjectName(QStringLiteral("musicScrub"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _slider = new JumpSlider(this);
    _slider->setObjectName(QStringLiteral("musicScrubSlider"));
    layout->addWidget(_slider);
    auto* times = new QHBoxLayout();
    _elapsed = new QLabel(this);
    _elapsed->setObjectName(QStringLiteral("musicScrubElapsed"));
    _total = new QLabel(this);
    _total->setObjectName(QStringLiteral("musicScrubTotal"));
    for (auto* label : {_elapsed, _total})
        label->setStyleSheet(QStringLiteral("color: #6B6F84; font-size: 11px;"));
    times->addWidget(_elapsed);
    times->addStretch();
    times->addWidget(_total);
    layout->addLayout(times);
    // This fires on every value change, however it was made, and dividing by kUnitsPerSecond turns
    // a value of 90500 into a seek to 90.5 seconds.
    connect(_slider, &QSlider::valueChanged, this, [this](int value) {
        if (_applyingState || !_onSeek)
            return;
        _onSeek(value / kUnitsPerSecond);
    });
    // Starts in the no-duration state: the range is 0 to 1000 units, the slider is disabled and
    // the total reads "--".
    setPosition(0.0, 0.0);
}

void MusicScrub::setPosition(double positionSec, double durationSec)
{
    // A NaN or non-positive duration fails this test and counts as no duration.
    const bool hasDuration = durationSec > 0.0;
    const double maximum = hasDuration ? durationSec : 1.0;
    // For example, a position of 130 with a duration of 120 clamps to 120 and gives a slider value
    // of 120000. A NaN position shows as 0.
    const double clamped = std::isnan(positionSec) ? 0.0 : std::clamp(positionSec, 0.0, maximum);
    // This is set before setRange as well, because shrinking the range can clamp the current value
    // and emit valueChanged, which must not seek.
    _applyingState = true;
    _slider->setRange(0, static_cast<int>(std::lround(maximum * kUnitsPerSecond)));
    // While the user holds the handle the host's positions lag behind the drag.
    if (!_slider->isSliderDown())
        _slider->setValue(static_cast<int>(std::lround(clamped * kUnitsPerSecond)));
    _applyingState = false;
    _slider->setEnabled(hasDuration);
    _elapsed->setText(FormatUtils::formatDuration(clamped));
    _total->setText(hasDuration ? FormatUtils::formatDuration(durationSec) : QStringLiteral("--"));
}

QString MusicScrub::elapsedText() const
{
    return _elapsed->text();
}

QString MusicScrub::totalText() const
{
    return _total->text();
}

double MusicScrub::maximumSeconds() const
{
    return _slider->maximum() / kUnitsPerSecond;
}

double MusicScrub::valueSeconds() const
{
    return _slider->value() / kUnitsPerSecond;
}

}  // namespace vlm::app
