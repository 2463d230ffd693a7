/*
 * Draws the microphone level as a rounded chip with an icon and five bars of rising height. The
 * constructor binds it to the audio view model: the mic level is turned into a lit-bar count,
 * stored, and the chip is repainted.
 */
#include "views/screens/camera/node/mic_level_chip.h"

#include "util/state_slice.h"
#include "viewmodels/audio_view_model.h"
#include "views/screens/camera/node/node_camera_rules.h"
#include "views/widgets/glyph_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

constexpr int kMeterSegmentWidth = 4;
constexpr int kMeterSegmentGap = 2;
constexpr int kMicIconSize = 16;
constexpr int kMicChipHeight = 30;

}  // namespace

MicLevelChip::MicLevelChip(const AudioViewModel& audio, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("micLevelChip"));
    // The first lambda maps AudioState's micVu to 0..5 through litMeterSegments; the second stores
    // the count and schedules a repaint.
    bindSlice(
        this, audio, [](const AudioState& state) { return NodeCameraRules::litMeterSegments(state.micVu); },
        [this](int lit) {
            _lit = lit;
            update();
        });
}

QSize MicLevelChip::sizeHint() const
{
    const int bars = NodeCameraRules::kMeterSegments * (kMeterSegmentWidth + kMeterSegmentGap) - kMeterSegmentGap;
    // bars = 5 × 6 − 2 = 28, so the hint is 10 left + 16 icon + 6 gap + 28 + 12 right = 72 by 30.
    return {10 + kMicIconSize + 6 + bars + 12, kMicChipHeight};
}

QColor MicLevelChip::segmentColor(int index, bool isLit)
{
    // Unlit bars are white at alpha 56 of 255, about 22 %; index 3 uses the warning colour and any
    // higher index the live colour.
    if (!isLit)
        return QColor(255, 255, 255, 56);
    if (index <= 2)
        return QColor::fromRgba(0xFF2ED573);
    return QColor::fromRgba(index == 3 ? NodeCameraRules::kWarningColor : NodeCameraRules::kLiveColor);
}

void MicLevelChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor purple = QColor::fromRgba(NodeCameraRules::kPreviewColor);
    // Insetting by half a pixel keeps the 1 px border inside the widget, and a radius of half the
    // height gives fully round ends.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.fillPath(outline, QColor(0, 0, 0, 115));
    QColor border = purple;
    border.setAlphaF(0.7);
    painter.setPen(QPen(border, 1));
    painter.drawPath(outline);
    GlyphIcon::paint(painter, GlyphIcon::Kind::mic, purple, QRectF(10, (height() - kMicIconSize) / 2.0, kMicIconSize, kMicIconSize));
    painter.setPen(Qt::NoPen);
    const int left = 10 + kMicIconSize + 6;
    for (int index = 0; index < NodeCameraRules::kMeterSegments; ++index) {
        // Heights rise 8, 10, 12, 14, 16 px; bar i starts at x = 32 + 6i, is centred vertically,
        // and is lit when i is below _lit.
        const int barHeight = 8 + 2 * index;
        const QRectF bar(left + index * (kMeterSegmentWidth + kMeterSegmentGap), (height() - barHeight) / 2.0, kMeterSegmentWidth,
                         barHeight);
        painter.setBrush(segmentColor(index, index < _lit));
        painter.drawRoundedRect(bar, 1.5, 1.5);
    }
}

}  // namespace vlm::app
