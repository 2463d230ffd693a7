/*
 * Builds the preview's scrub bar: a thin purple JumpSlider above the position and length labels,
 * both in small grey monospace. setValues is the only place the code moves the slider, and it
 * blocks the slider's signals while doing so. As a result seekRequested, which turns the slider's
 * milliseconds into seconds, fires only for the user's changes. The constructor ends with
 * setValues(0, 0, false), so a new bar starts disabled and shows "--" for its length.
 */
#include "scrub_bar.h"

#include "theme/view_style.h"
#include "util/format_utils.h"
#include "views/widgets/jump_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

ScrubBar::ScrubBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scrubBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _slider = new JumpSlider(this);
    _slider->setObjectName(QStringLiteral("scrubSlider"));
    // %1 is the purple of the filled part and the handle, %2 the same purple at 0.2 for the
    // groove; the -5px margin centres the 12px handle on the 3px groove.
    _slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 3px; background: %2; border-radius: 1px; }"
                                          "QSlider::sub-page:horizontal { background: %1; border-radius: 1px; }"
                                          "QSlider::handle:horizontal { background: %1; width: 12px; height: 12px;"
                                          " margin: -5px 0; border-radius: 6px; }")
                               .arg(ViewStyle::css(ViewStyle::kPurple), ViewStyle::css(ViewStyle::kPurple, 0.2)));
    // setValues blocks the slider's signals, so every change seen here is the user's.
    connect(_slider, &QSlider::valueChanged, this, [this](int milliseconds) { emit seekRequested(milliseconds / 1000.0); });
    layout->addWidget(_slider);
    auto* times = new QHBoxLayout();
    _position = new QLabel(this);
    _position->setObjectName(QStringLiteral("scrubPosition"));
    _length = new QLabel(this);
    _length->setObjectName(QStringLiteral("scrubLength"));
    for (QLabel* label : {_position, _length}) {
        label->setFont(ViewStyle::monospace(0.8));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
    }
    times->addWidget(_position);
    times->addStretch(1);
    times->addWidget(_length);
    layout->addLayout(times);
    setValues(0, 0, false);
}

void ScrubBar::setValues(qint64 positionMs, qint64 lengthMs, bool canSeek)
{
    // An unknown length (0 or less) still gives the slider a range of 0 to 1000, so its handle
    // sits inside the groove; with a length of 60000 and a position of 2500 the range is 0 to
    // 60000 and the value is 2500.
    const qint64 maximum = lengthMs > 0 ? lengthMs : 1000;
    const qint64 value = std::clamp<qint64>(positionMs, 0, maximum);
    {
        const QSignalBlocker blocker(_slider);
        // The range and the value are capped at INT32_MAX because QSlider holds int values.
        _slider->setRange(0, static_cast<int>(std::min<qint64>(maximum, INT32_MAX)));
        // While the user holds the handle, only the range is updated, so a playback tick does not
        // pull the handle out from under the pointer.
        if (!_slider->isSliderDown())
            _slider->setValue(static_cast<int>(std::min<qint64>(value, INT32_MAX)));
    }
    // Dragging is allowed only when seeking is permitted and the length is known.
    _slider->setEnabled(canSeek && lengthMs > 0);
    _position->setText(FormatUtils::formatDuration(value / 1000.0));
    _length->setText(lengthMs > 0 ? FormatUtils::formatDuration(lengthMs / 1000.0) : QStringLiteral("--"));
}

QString ScrubBar::positionText() const
{
    return _position->text();
}

QString ScrubBar::lengthText() const
{
    return _length->text();
}

}  // namespace vlm::app
