/*
 * Paints a tappable pill for a loaded pad, sized to its label within fixed bounds. setValues
 * stores the label and the playing and looping flags, ignores calls that change nothing, and
 * requests a new size and a repaint. sizeHint and paintEvent read those fields. A 3 px glow margin
 * on every side is counted in both the height and the width hint.
 */
#include "views/screens/sound_pads/deck_chip.h"

#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"

#include <QPainter>

#include <algorithm>

namespace vlm::app {

namespace {

constexpr int kChipIconSize = 16;
constexpr int kChipPadding = 12;
constexpr int kChipGap = 6;
constexpr int kChipGlow = 3;

}  // namespace

DeckChip::DeckChip(int index, QWidget* parent) : TapTarget(parent), _index(index)
{
    // Names are one-based: index 0 becomes deckChip1.
    setObjectName(QStringLiteral("deckChip%1").arg(index + 1));
    setFixedHeight(kHeight + 2 * kChipGlow);
}

void DeckChip::setValues(const QString& label, bool isPlaying, bool isLooping)
{
    if (label == _label && isPlaying == _isPlaying && isLooping == _isLooping)
        return;
    _label = label;
    _isPlaying = isPlaying;
    _isLooping = isLooping;
    setAccessibleName(label);
    setToolTip(label);
    // The width hint depends on the label, so the layout must be told before the repaint.
    updateGeometry();
    update();
}

QString DeckChip::iconName() const
{
    if (_isPlaying)
        return QStringLiteral("equalizer");
    return _isLooping ? QStringLiteral("repeatOne") : QStringLiteral("play");
}

QSize DeckChip::sizeHint() const
{
    // A few pixels spare: the painted advance can round above the measured one.
    const int text = fontMetrics().horizontalAdvance(_label) + 4;
    // For example, a label 60 px wide gives 24 + 16 + 6 + 64 = 110, which is inside 84..132; the
    // glow then makes the hint 116 x 42.
    const int width = std::clamp(2 * kChipPadding + kChipIconSize + kChipGap + text, kMinimumWidth, kMaximumWidth);
    return {width + 2 * kChipGlow, kHeight + 2 * kChipGlow};
}

void DeckChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kChipGlow, kChipGlow, -kChipGlow, -kChipGlow);
    const qreal radius = box.height() / 2;
    const QRgb accent = _isPlaying ? ViewStyle::kPurple : ViewStyle::kTeal;
    if (_isPlaying) {
        painter.setPen(Qt::NoPen);
        // Three rings are drawn widest first at 0.12 alpha, so the outer band is covered once and
        // the innermost three times; the glow darkens toward the pill, which is drawn over them.
        for (int ring = kChipGlow; ring > 0; --ring) {
            painter.setBrush(ViewStyle::color(ViewStyle::kPurple, 0.12));
            painter.drawRoundedRect(box.adjusted(-ring, -ring, ring, ring), radius + ring, radius + ring);
        }
    }
    painter.setBrush(ViewStyle::color(accent));
    painter.setPen(_isPlaying ? QPen(QColor(255, 255, 255, 190), 1.5) : Qt::NoPen);
    painter.drawRoundedRect(box, radius, radius);

    GlyphIcon::Kind kind = GlyphIcon::Kind::play;
    if (_isPlaying)
        kind = GlyphIcon::Kind::equalizer;
    else if (_isLooping)
        kind = GlyphIcon::Kind::repeatOne;
    const qreal iconTop = box.center().y() - kChipIconSize / 2.0;
    painter.drawPixmap(QPointF(box.left() + kChipPadding, iconTop), GlyphIcon::pixmap(kind, Qt::white, kChipIconSize));
    // The text gets the width left after padding, icon and gap: a 132 px pill leaves 132 − 46 = 86
    // px, and longer labels are elided to fit it.
    const QRectF textBox(box.left() + kChipPadding + kChipIconSize + kChipGap, box.top(),
                         box.width() - 2 * kChipPadding - kChipIconSize - kChipGap, box.height());
    painter.setPen(Qt::white);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(_label, Qt::ElideRight, static_cast<int>(textBox.width())));
}

}  // namespace vlm::app
