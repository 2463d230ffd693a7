/*
 * Draws a segmented level meter with an optional label on the left and keeps a falling peak.
 * setLevel clamps each value, advances the held peak with nextPeak and records the peak to show.
 * Painting asks segmentOf for each segment's lighting and colour. Both static helpers depend only
 * on their arguments.
 */
#include "mini_meter.h"

#include "console_palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

constexpr double kSegmentHeight = 10;
constexpr double kSegmentMargin = 0.6;
constexpr double kSegmentRadius = 2;
// These thresholds are fractions of the segment count. With 18 segments, indices 15 to 17 are red
// (15/18 ≈ 0.833) and 11 to 14 are orange (11/18 ≈ 0.611). The rest are green.
constexpr double kRedFrom = 0.83;
constexpr double kOrangeFrom = 0.61;
constexpr double kPeakOpacity = 0.85;
constexpr double kDimOpacity = 0.10;

double clampLevel(double level)
{
    // NaN and infinities count as silence; only finite values are clamped into 0..1.
    return std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
}

}  // namespace

MiniMeter::MiniMeter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("miniMeter"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MiniMeter::setLabel(const QString& label)
{
    _label = label;
    update();
}

void MiniMeter::setLevel(double level)
{
    const double previousLevel = _level;
    const double previousPeak = _shownPeak;
    _level = clampLevel(level);
    // The peak shown is the one held before this level, as a rebuild draws its state first.
    _shownPeak = _hasLevel ? nextPeak(_level, _peak) : 0.0;
    _peak = nextPeak(_level, _peak);
    _hasLevel = true;
    // A silent input sends the same zero again and again: nothing to draw then.
    if (_level != previousLevel || _shownPeak != previousPeak)
        update();
}

double MiniMeter::nextPeak(double level, double peak)
{
    const double clamped = clampLevel(level);
    if (clamped >= peak)
        return clamped;
    // Worked: level 0.2 with peak 0.5 gives 0.482. With peak 0.21 the fall would reach 0.192, so
    // the clamp stops it at the level, 0.2.
    return std::clamp(peak - kPeakFall, clamped, 1.0);
}

MiniMeter::Segment MiniMeter::segmentOf(int index, double level, double peak)
{
    const double clamped = clampLevel(level);
    // Rounded to nearest: level 0.5 lights 9 of 18 segments, and 0.03 lights 1, since 0.54 rounds
    // up.
    const int lit = static_cast<int>(std::lround(clamped * kSegments));
    // ceil puts the peak in the segment it falls within. Peak 0.482 × 18 = 8.68 ceils to 9, so
    // segment 8 shows it, but only when that segment is not already lit.
    const int peakIndex = std::clamp(static_cast<int>(std::ceil(peak * kSegments)), 0, kSegments);
    const double position = double(index) / kSegments;
    QColor color = QColor::fromRgba(position >= kRedFrom      ? ConsolePalette::kRed
                                    : position >= kOrangeFrom ? ConsolePalette::kOrange
                                                              : ConsolePalette::kGreen);
    Segment segment;
    if (index < lit) {
        segment.lighting = Lighting::lit;
    } else if (peak > 0 && peakIndex == index + 1) {
        segment.lighting = Lighting::peak;
        color.setAlphaF(float(kPeakOpacity));
    } else {
        color.setAlphaF(float(kDimOpacity));
    }
    segment.color = color;
    return segment;
}

MiniMeter::Segment MiniMeter::segment(int index) const
{
    return segmentOf(index, _level, _shownPeak);
}

QSize MiniMeter::sizeHint() const
{
    // Eight pixels per segment, plus the label column when there is one: 144 by 14 without a
    // label.
    return {(_label.isEmpty() ? 0 : kLabelWidth) + kSegments * 8, 14};
}

void MiniMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double left = 0;
    if (!_label.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(ConsolePalette::kMutedText));
        painter.drawText(QRectF(0, 0, kLabelWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, _label);
        left = kLabelWidth;
    }
    // Segments share the width left after the label. Each is inset by the margin on both sides, so
    // neighbours leave a gap.
    const double width = (this->width() - left) / kSegments;
    const double top = (height() - kSegmentHeight) / 2;
    painter.setPen(Qt::NoPen);
    for (int index = 0; index < kSegments; ++index) {
        painter.setBrush(segment(index).color);
        painter.drawRoundedRect(QRectF(left + index * width + kSegmentMargin, top, width - 2 * kSegmentMargin, kSegmentHeight),
                                kSegmentRadius, kSegmentRadius);
    }
}

}  // namespace vlm::app
